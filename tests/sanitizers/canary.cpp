// Faults the sanitizer build must catch and fail on: each mode commits one.
// If one of them ran to the end unreported, a sanitizer or an option that
// makes a report fatal would be missing from the build or the test run.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Keeps the compiler from proving the faults away.
volatile int Opaque = 1;

int HeapOverflow() {
  char* bytes = static_cast<char*>(std::malloc(16));
  const int index = 16 * Opaque;
  bytes[index] = 1;
  const int value = bytes[0];
  std::free(bytes);
  return value;
}

// Read back through a volatile pointer, which the compiler cannot follow.
int* volatile Dangling = nullptr;

int UseAfterFree() {
  Dangling = static_cast<int*>(std::malloc(sizeof(int)));
  *Dangling = Opaque;
  std::free(Dangling);
  return *Dangling;
}

int SignedOverflow() {
  int value = INT_MAX - 1 + Opaque;
  value += Opaque;
  return value;
}

int MisalignedRead() {
  alignas(8) char bytes[16] = {};
  const int* misaligned = reinterpret_cast<const int*>(bytes + Opaque);
  return *misaligned;
}

// Holds the only pointer to a block, then forgets it; being volatile, the
// allocation cannot be optimised away.
void* volatile Forgotten = nullptr;

int Leak() {
  // Allocated the way the library allocates its blocks, then forgotten.
  Forgotten = std::malloc(16020);
  std::memset(Forgotten, Opaque, 16020);
  Forgotten = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string mode = argv[1];
  int result = 0;
  if (mode == "heap-buffer-overflow")
    result = HeapOverflow();
  else if (mode == "heap-use-after-free")
    result = UseAfterFree();
  else if (mode == "signed-integer-overflow")
    result = SignedOverflow();
  else if (mode == "misaligned")
    result = MisalignedRead();
  else if (mode == "leak")
    result = Leak();
  else
    return 2;
  std::printf("%s ran to the end (%d)\n", mode.c_str(), result);
  return 0;
}
