// The whole runs every build must reproduce: the door of each call, the
// figures a user sees at the end, and the final block's fingerprint.
#pragma once

#include <cstdint>
#include <ostream>

namespace kordun_test {

struct WholeRun {
  const char* name;
  uint8_t (*door)(int call);  // door for call 1..1000
  int32_t leftAtoms;
  int32_t rightAtoms;
  const char* atomDifference;         // as the report writes it
  const char* temperatureDifference;  // as the report writes it under a '.' locale
  uint64_t finalBlockHash;            // Fnv1a of the 16,020 bytes after call 1000
};

// Names the run in test output instead of dumping its bytes.
inline void PrintTo(const WholeRun& run, std::ostream* out) { *out << run.name; }

inline uint8_t Closed(int) { return 0; }
inline uint8_t Open(int) { return 25; }
inline uint8_t ClosedThenTen(int call) { return call % 2 == 1 ? 0 : 10; }

inline constexpr WholeRun WholeRuns[] = {
    {"door 0", Closed, 508, 492, "-16", "35.0236892700195", 0x1802ac1c59063d05},
    {"door 25", Open, 487, 513, "26", "8.14437866210938", 0x8b608d8e6cbcba41},
    {"doors 0 and 10", ClosedThenTen, 491, 509, "18", "20.0624465942383", 0x8069c4fafd412895},
};

}  // namespace kordun_test
