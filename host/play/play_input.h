// The keyboard and mouse: SDL events turned into PlayControls. Keys work
// without the mouse; Dear ImGui gets first claim on the mouse over the panel
// and on the keyboard while one of its text fields is active.
#pragma once

#include <SDL.h>

#include "host/play/play_controls.h"
#include "host/play/window_layout.h"

namespace demon::play {

// imguiMouse / imguiKeyboard: Dear ImGui's WantCaptureMouse and
// WantCaptureKeyboard for this frame.
void HandleEvent(const SDL_Event& event, const WindowLayout& layout, bool imguiMouse,
                 bool imguiKeyboard, PlayControls& controls);

}  // namespace demon::play
