// Conversion of the library's code page 1251 texts for systems that speak UTF-8.
#pragma once

#include <cstddef>

namespace platform {

// Converts NUL-terminated 1251 text to NUL-terminated UTF-8 in out (cap
// bytes, at least 1). Every 1251 character has a UTF-8 form, so this fails
// only when out is too small; then it returns false and out holds "".
bool CodePage1251ToUtf8(const char* text, char* out, std::size_t cap);

}  // namespace platform
