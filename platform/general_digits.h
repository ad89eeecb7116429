// The digits of a number in general format with at most 15 significant
// digits and '.' as the separator, whatever the locale. Each build has the
// one way its C++ library offers; number_text.cpp puts the user's
// separator in.
#pragma once

#include <cstddef>

namespace platform {

// At most 22 characters ("-1.23456789012345e-308"): writes them into
// digits, which holds capacity bytes, and returns how many (no NUL).
std::size_t GeneralDigits(double value, char* digits, std::size_t capacity);

}  // namespace platform
