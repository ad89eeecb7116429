// The keys and the mouse of the Windows window, mapped onto the controls
// the loop acts on: the same keys as the SDL window (docs/play.md), as
// Windows names them (virtual-key codes).
#pragma once

#include "host/play/play_controls.h"
#include "host/play/window_layout.h"

namespace demon::win32 {

// WM_KEYDOWN: key is the virtual-key code; repeated when the key was
// already down (bit 30 of the message's lParam), which only the keys that
// adjust a value act on.
void KeyPressed(unsigned key, bool repeated, play::PlayControls& controls);
// WM_KEYUP. A release always counts, so the door never sticks open.
void KeyReleased(unsigned key, play::PlayControls& controls);

// The left button, at a point of the window's client area: over the
// chamber it holds the door open until released anywhere.
void ButtonPressed(const play::WindowLayout& layout, int x, int y, play::PlayControls& controls);
void ButtonReleased(play::PlayControls& controls);

// WM_MOUSEWHEEL, in notches (the message's delta over WHEEL_DELTA).
void WheelTurned(int notches, play::PlayControls& controls);

}  // namespace demon::win32
