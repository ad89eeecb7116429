// For tests only, not exported from the library: which groups the fast step
// moves its atoms in. By default it moves eight at a time where the CPU has
// AVX2 (eight_atoms_avx2.h) and four at a time with SSE2 elsewhere; a test
// forces the four-atom groups to check both on a machine that has both.
#pragma once

namespace B_DEMON::internal {

// Whether this build and this CPU can move eight atoms at a time.
bool EightAtomGroupsAvailable();

// Moves eight at a time from now on if use and available, else four.
void UseEightAtomGroups(bool use);

}  // namespace B_DEMON::internal
