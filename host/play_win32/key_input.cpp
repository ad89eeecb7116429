#include "host/play_win32/key_input.h"

#include <windows.h>

#include <algorithm>

namespace demon::win32 {
namespace {

void ChangeFps(play::PlayControls& controls, int delta) {
  controls.fps = std::clamp(controls.fps + delta, play::MinFps, play::MaxFps);
}

}  // namespace

void KeyPressed(unsigned key, bool repeated, play::PlayControls& controls) {
  switch (key) {
    case VK_SPACE:
      controls.door.SetKeyHeld(true);
      return;
    case VK_UP:
      controls.door.Adjust(+1);
      return;
    case VK_DOWN:
      controls.door.Adjust(-1);
      return;
    case VK_PRIOR:
      controls.door.Adjust(+5);
      return;
    case VK_NEXT:
      controls.door.Adjust(-5);
      return;
    case VK_OEM_PLUS:  // the = + key, with or without Shift
    case VK_ADD:
      ChangeFps(controls, +5);
      return;
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
      ChangeFps(controls, -5);
      return;
    default:
      break;
  }
  // The rest act once per press, not again while the key repeats.
  if (repeated) return;
  switch (key) {
    case 'P':
      controls.paused = !controls.paused;
      break;
    case 'N':
      // Each press is a call of its own, however fast they come.
      if (controls.paused) ++controls.queuedSteps;
      break;
    case 'R':
      controls.restart = true;
      break;
    case 'A':
      controls.nextPlayer = true;
      break;
    case 'B':
      controls.plannerTakeOver = true;
      break;
    case 'E':
      controls.eye = !controls.eye;
      break;
    case 'S':
      controls.saveRun = true;
      break;
    case VK_F12:
      controls.screenshot = true;
      break;
    case VK_ESCAPE:
      controls.quit = true;
      break;
    default:
      break;
  }
}

void KeyReleased(unsigned key, play::PlayControls& controls) {
  if (key == VK_SPACE) controls.door.SetKeyHeld(false);
  // Windows hands programs Print Screen's release only.
  if (key == VK_SNAPSHOT) controls.screenshot = true;
}

void ButtonPressed(const play::WindowLayout& layout, int x, int y, play::PlayControls& controls) {
  const play::PixelRect& box = layout.chamber;
  if (x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h)
    controls.door.SetButtonHeld(true);
}

void ButtonReleased(play::PlayControls& controls) { controls.door.SetButtonHeld(false); }

void WheelTurned(int notches, play::PlayControls& controls) { controls.door.Adjust(notches); }

}  // namespace demon::win32
