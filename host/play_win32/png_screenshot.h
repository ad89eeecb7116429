// The window's picture as a PNG file, encoded by the Windows Imaging
// Component that every Windows since XP SP3 carries: the back buffer as
// last painted, written whole or not at all.
#pragma once

#include <windows.h>

#include <string>

#include "host/output/atomic_file.h"

namespace demon::win32 {

// The bitmap selected into dc (width x height) as PNG into file. On failure
// returns false with error set.
bool SavePng(HDC dc, int width, int height, AtomicFile& file, std::string& error);

}  // namespace demon::win32
