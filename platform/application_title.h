// The platform's default application title: the host executable's file name
// without its extension.
#pragma once

#include <cstddef>

namespace platform {

inline constexpr std::size_t ApplicationTitleCapacity = 256;

// The title's characters: UTF-16 on Windows, where the wide calls take it
// as it is and no name is lost to a code page; the system's own multibyte
// encoding elsewhere.
#if defined(_WIN32)
using TitleChar = wchar_t;
#else
using TitleChar = char;
#endif

// Writes the title, NUL-terminated and cut to fit, into out, at least
// ApplicationTitleCapacity characters.
void ApplicationTitle(TitleChar* out);

// The title for a program at path: its last component without the
// extension (what follows the last dot, unless that dot starts the name).
void ApplicationTitleFromPath(const TitleChar* path, TitleChar* out);

}  // namespace platform
