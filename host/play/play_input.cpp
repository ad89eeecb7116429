#include "host/play/play_input.h"

#include <algorithm>

namespace demon::play {
namespace {

bool InsideChamber(const WindowLayout& layout, int x, int y) {
  const PixelRect& box = layout.chamber;
  return x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
}

void ChangeFps(PlayControls& controls, int delta) {
  controls.fps = std::clamp(controls.fps + delta, MinFps, MaxFps);
}

void KeyDown(const SDL_KeyboardEvent& key, PlayControls& controls) {
  switch (key.keysym.sym) {
    case SDLK_SPACE:
      controls.door.SetKeyHeld(true);
      break;
    case SDLK_UP:
      controls.door.Adjust(+1);
      break;
    case SDLK_DOWN:
      controls.door.Adjust(-1);
      break;
    case SDLK_PAGEUP:
      controls.door.Adjust(+5);
      break;
    case SDLK_PAGEDOWN:
      controls.door.Adjust(-5);
      break;
    case SDLK_PLUS:
    case SDLK_EQUALS:  // + without Shift on most layouts
    case SDLK_KP_PLUS:
      ChangeFps(controls, +5);
      break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      ChangeFps(controls, -5);
      break;
    default:
      break;
  }
  // The rest act once per press, not again while the key repeats.
  if (key.repeat != 0) return;
  switch (key.keysym.sym) {
    case SDLK_p:
      controls.paused = !controls.paused;
      break;
    case SDLK_n:
      // Each press is a call of its own, however fast they come.
      if (controls.paused) ++controls.queuedSteps;
      break;
    case SDLK_r:
      controls.restart = true;
      break;
    case SDLK_b:
      controls.plannerTakeOver = true;
      break;
    case SDLK_a:
      controls.nextPlayer = true;
      break;
    case SDLK_e:
      controls.eye = !controls.eye;
      break;
    case SDLK_s:
      controls.saveRun = true;
      break;
    case SDLK_F12:
    case SDLK_PRINTSCREEN:
      controls.screenshot = true;
      break;
    case SDLK_ESCAPE:
      controls.quit = true;
      break;
    default:
      break;
  }
}

}  // namespace

void HandleEvent(const SDL_Event& event, const WindowLayout& layout, bool imguiMouse,
                 bool imguiKeyboard, PlayControls& controls) {
  switch (event.type) {
    case SDL_QUIT:
      controls.quit = true;
      break;
    case SDL_KEYDOWN:
      if (!imguiKeyboard) KeyDown(event.key, controls);
      break;
    case SDL_KEYUP:
      // A release always counts, so the door never sticks open.
      if (event.key.keysym.sym == SDLK_SPACE) controls.door.SetKeyHeld(false);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && !imguiMouse &&
          InsideChamber(layout, event.button.x, event.button.y))
        controls.door.SetButtonHeld(true);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) controls.door.SetButtonHeld(false);
      break;
    case SDL_MOUSEWHEEL:
      if (!imguiMouse) controls.door.Adjust(event.wheel.y);
      break;
    case SDL_WINDOWEVENT:
      // The key-up or button-up of a hold may go to another window.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        controls.door.Release();
      }
      break;
    default:
      break;
  }
}

}  // namespace demon::play
