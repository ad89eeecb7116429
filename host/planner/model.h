// The planning demon's picture of the rest of a run, worked out from one
// block. The door flips only an atom's VX, and |X - 100| moves the same way
// on both sides of the partition, so the run with the door shut all the time
// already tells every step at which each atom meets the partition and the
// least door that would let it through there. An atom then ends on its
// closed-door side, switched once for every meeting that the doors let pass.
//
// The picture is a forecast: the float grid is finer left of x = 64 than
// right of x = 136, so an atom mirrored across the partition rounds a little
// differently, and after a pass its meetings may in rare cases fall one step
// apart. Every plan is therefore replayed with the chamber's own step rules
// (exact_replay.h) before it is played, and repaired where the two disagree.
//
// The stages of the planner, each calling only those above it in this list:
// this model, the bounds (bounds.h), the search strategies (annealing.h,
// exact_solver.h), the exact verification (exact_replay.h), and the search
// that runs them in turn (search.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "library/B_KORDUN.h"

namespace demon::planner {

inline constexpr int AtomCount = KORDUN_ATOM_COUNT;
// The report's temperature figure is the difference times this.
inline constexpr double ReportScale = KORDUN_REPORT_SCALE;

// What the planner can aim for.
enum class Objective : uint8_t {
  Pressure,     // right minus left atoms
  Temperature,  // (right - left temperature) x 1000: the right chamber hot
  Report,       // |right - left temperature| x 1000, as the library's report
};

// One meeting with the partition that some door lets through.
struct Meeting {
  int32_t atom = 0;
  uint8_t leastDoor = 0;  // 1..25: this door and every wider one lets it through
};

// The meetings of one step, narrowest least door first: a door of half-width
// d passes a prefix of them.
struct StepMeetings {
  std::vector<Meeting> meetings;
};

struct EventModel {
  int calls = 0;                    // the calls the block has left (its StepsLeft)
  int movements = 0;                // the calls among them that move atoms
  std::vector<StepMeetings> steps;  // one per movement
  // Per atom: where the closed-door run leaves it, whether some meeting can
  // pass at all, and its speed |VX| + |VY| (it never changes).
  std::array<bool, AtomCount> endsRightClosed{};
  std::array<bool, AtomCount> endsOnPartition{};  // final X exactly 100: left whatever passed
  std::array<bool, AtomCount> free{};
  std::array<double, AtomCount> speed{};
  std::array<float, AtomCount> speedX{};  // |VX| and |VY| as stored, for the library's sums
  std::array<float, AtomCount> speedY{};
  // The block's own figures, for a block with no movement left.
  TStatusBlock header{};
};

// Forecasts the rest of the run from a block.
EventModel BuildModel(const TStatusBlock& block);

// Where each atom ends (true: right) under the given doors, one per call
// (doors past the movements are ignored), as the model sees it.
std::array<bool, AtomCount> ModelSides(const EventModel& model, std::span<const uint8_t> doors);

// The model of the same chamber in which the doors of the steps that
// `kept` marks are those of `doors`: their meetings gone, and each atom's
// closed side switched by those of them that pass. Only the other steps'
// doors are still to choose, and under any of them every atom ends where
// the whole model has it under the kept doors and those.
EventModel WithDoorsKept(const EventModel& model, std::span<const uint8_t> doors,
                         const std::vector<bool>& kept);

// The final figures of a run from its atoms' sides, with the library's own
// sums in the library's order: they depend on nothing else.
struct Figures {
  int32_t leftAtoms = 0;
  int32_t rightAtoms = 0;
  float leftTemperature = 0.0f;
  float rightTemperature = 0.0f;
};
Figures FiguresOfSides(const EventModel& model, const std::array<bool, AtomCount>& right);

// The objective's value of the figures, in the units the host prints.
double Score(Objective objective, const Figures& figures);

// The figures of a block's header.
Figures FiguresOfBlock(const TStatusBlock& block);

// What one stage of the search maximises: Report is planned as the better
// of its two hot sides, each an aim of its own.
enum class Aim : uint8_t { Pressure, RightHot, LeftHot };

// The aim's value of the figures: Pressure's and Temperature's score, and
// for LeftHot the temperature difference with its sign turned.
double AimScore(Aim aim, const Figures& figures);

// Where an atom ends if no meeting of it passes: an atom that ends exactly
// on the partition counts as left.
inline bool ClosedSide(const EventModel& model, int atom) {
  return !model.endsOnPartition[atom] && model.endsRightClosed[atom];
}

}  // namespace demon::planner
