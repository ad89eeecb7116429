// `demon play`: the chamber in a window, where a person plays the demon or
// watches one. Built on Linux with SDL2 and Dear ImGui (host/play/), on
// Windows on the Win32 API (host/play_win32/); a Linux build without SDL2
// links a stand-in that says the window is missing.
#pragma once

#include "host/command_line.h"

namespace demon {

// Whether `demon play` can open a window here: the window was built in and
// a display is present (DISPLAY or WAYLAND_DISPLAY set; on Windows, a
// desktop the user sees).
bool WindowAvailable();

// Opens the window and plays until the user quits, the frames asked for are
// done, or the screenshot is written. Returns the exit code.
int RunPlay(const PlayOptions& options);

}  // namespace demon
