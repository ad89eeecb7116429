// Simulated annealing over the doors of the event model: a door is a level
// among the distinct least doors of its step's meetings, and moving it flips
// the atoms of the meetings between the old and the new level.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "host/planner/budget.h"
#include "host/planner/model.h"

namespace demon::planner {

// The model cut down to what the annealer touches.
class DoorProblem {
 public:
  DoorProblem(const EventModel& model, Aim aim, const std::array<bool, AtomCount>& target);

  // The doors of the model's movements (then 0 for the last call) for
  // levels, one per active step.
  std::vector<uint8_t> Doors(const std::vector<uint8_t>& levels) const;

  struct Group {
    uint8_t door;        // the least door of its meetings
    int32_t begin, end;  // its atoms in atoms_
  };
  const EventModel& model;
  Aim aim;
  std::array<bool, AtomCount> target;
  std::vector<int32_t> stepOf;      // movement index of each active step
  std::vector<int32_t> firstGroup;  // per active step, then one past the last
  std::vector<Group> groups;
  std::vector<int32_t> atoms;
  std::array<bool, AtomCount> movable{};  // false: its side cannot change
  // Per atom, its meetings as (active step, group) pairs, in atomMeetings_
  // from meetingsBegin[atom] to meetingsBegin[atom + 1].
  std::vector<int32_t> meetingsBegin;
  std::vector<std::pair<int32_t, int32_t>> atomMeetings;
};

struct Anneal {
  std::vector<uint8_t> levels;  // one per active step
  double value = -1e300;        // the model's value of the aim, in the host's units
  bool reachedTarget = false;   // every atom ends on its target side
};

// One annealing run of `moves` moves, seeded, from all doors shut or from
// the levels `from`. Ends early at the target, or when `cancel` reads true
// (checked now and then), or, where `limit` is given, when it is over.
Anneal RunAnnealing(const DoorProblem& problem, uint64_t seed, int64_t moves,
                    const std::atomic<bool>& cancel, const std::vector<uint8_t>* from = nullptr,
                    const Budget* limit = nullptr);

}  // namespace demon::planner
