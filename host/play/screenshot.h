// The window's picture as a PNG file: what the renderer last drew, read
// back before it is shown, written whole or not at all.
#pragma once

#include <SDL.h>

#include <string>

#include "host/output/atomic_file.h"

namespace demon::play {

// Reads the renderer's whole output and commits it to file as PNG. Call
// after drawing a frame and before SDL_RenderPresent, which may leave the
// back buffer undefined. On failure returns false with error set.
bool SaveScreenshot(SDL_Renderer* renderer, AtomicFile& file, std::string& error);

}  // namespace demon::play
