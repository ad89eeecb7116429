// The door as the person at the window sets it: a half-width chosen with the
// wheel or Up/Down, and the door open only while Space or the left mouse
// button is held, so letting go always closes it. A press shorter than the
// time between two calls still opens the door for the next call: every
// press counts.
#pragma once

#include <cstdint>

#include "library/B_KORDUN.h"

namespace demon::play {

class DoorControl {
 public:
  // The half-width the library opens fully; wider acts the same.
  static constexpr int MaxWidth = KORDUN_WIDEST_DOOR;
  static constexpr int StartWidth = 10;

  void SetKeyHeld(bool held) {
    pressed_ = pressed_ || held;
    keyHeld_ = held;
  }
  void SetButtonHeld(bool held) {
    pressed_ = pressed_ || held;
    buttonHeld_ = held;
  }
  // Lets go of both without counting as a press (focus lost, a modal box).
  void Release() { keyHeld_ = buttonHeld_ = false; }

  // Widens (positive) or narrows the opening, kept within 0..MaxWidth.
  void Adjust(int delta);
  void SetWidth(int width);

  int Width() const { return width_; }
  bool Held() const { return keyHeld_ || buttonHeld_; }

  // The door as it is now: the width while held, else 0 (closed).
  uint8_t Door() const { return Held() ? static_cast<uint8_t>(width_) : 0; }

  // What the next M_RAB gets: open while held or when pressed since the
  // last call, however briefly.
  uint8_t NextCallDoor() const { return Held() || pressed_ ? static_cast<uint8_t>(width_) : 0; }
  // A call was made with NextCallDoor: the next counts only presses from now.
  void CallMade() { pressed_ = false; }

 private:
  int width_ = StartWidth;   // the opening while held, 0..MaxWidth
  bool keyHeld_ = false;     // Space is down
  bool buttonHeld_ = false;  // the left button went down over the chamber and is still down
  bool pressed_ = false;     // Space or the button went down since the last call
};

}  // namespace demon::play
