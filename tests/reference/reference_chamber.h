// A plain model of the chamber and of what a host sees in the status block,
// written for clarity, not speed, and kept apart from the library's code so
// that the two can be compared bit for bit.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace reference {

struct Atom {
  float x, y, vx, vy;
};

// What the host reads in the block, field for field.
struct Snapshot {
  int32_t stepsLeft = 0;
  int32_t leftAtoms = 0;
  int32_t rightAtoms = 0;
  float leftTemperature = 0;
  float rightTemperature = 0;
  std::array<Atom, 1000> atoms{};
};

class Chamber {
 public:
  // The state right after the library is loaded.
  Chamber() = default;

  // A new run: seed 1314, a fresh layout of atomCount (clamped to 1..1000)
  // atoms; the counts and temperatures of the last movement stay.
  void Begin();

  // The layout alone, from the generator seeded with seed: what Begin does
  // with 1314, for any seed. Only the first atomCount atoms and stepsLeft
  // change.
  void Layout(uint32_t seed);

  // One host call with the given door: a step while the run lasts; returns
  // false (and changes nothing) when the call would show the report.
  bool Call(uint8_t door);

  // One step with a door of half-width door, for planted states.
  void Step(uint8_t door);

  Snapshot snapshot;  // the block as the host would read it after the last call
  int32_t atomCount = 1000;

 private:
  uint32_t seed_ = 0;
  uint32_t NextState();
};

// The report's two numbers as the library writes them under a '.' locale.
struct ReportNumbers {
  int32_t atomDifference;
  double temperatureDifference;
};
ReportNumbers ReportFor(const Snapshot& s);

}  // namespace reference
