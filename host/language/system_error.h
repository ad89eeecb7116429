// The system's own words for an error, in the chosen language where the
// system has them in it, as other programs on the same machine print them.
#pragma once

#include <string>

namespace demon {

// The C library's message for an errno value.
std::string SystemErrorText(int error);

// demon's own words for the errno values its files meet most, or null.
const char* CommonErrorText(int error);

#if defined(_WIN32)
// The system's message for a GetLastError value (FormatMessageW).
std::string WindowsErrorText(unsigned long error);
#endif

}  // namespace demon
