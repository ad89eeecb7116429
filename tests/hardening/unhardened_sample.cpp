// A library built without any of the hardening: the checks of
// elf_hardening_test.cpp must find every property missing here.
#include <cstring>

extern "C" {

__attribute__((visibility("default"))) char* STRUK = nullptr;

// A local array gives the stack protector something to guard, were it on.
__attribute__((visibility("default"))) void M_BEGIN(char** out) {
  char buffer[64];
  std::strcpy(buffer, "sample");
  if (out != nullptr) *out = STRUK;
  STRUK = buffer[0] == 's' ? STRUK : nullptr;
}

__attribute__((visibility("default"))) void M_RAB(unsigned char) {}

// One export too many.
__attribute__((visibility("default"))) void M_EXTRA() {}

}  // extern "C"
