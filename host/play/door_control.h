// The door as the person at the window sets it: a half-width chosen with the
// wheel or Up/Down, and the door open only while Space or the left mouse
// button is held, so letting go always closes it.
#pragma once

#include <cstdint>

namespace demon::play {

class DoorControl {
 public:
  // The half-width the library opens fully; wider acts the same.
  static constexpr int MaxWidth = 25;
  static constexpr int StartWidth = 10;

  void SetKeyHeld(bool held) { keyHeld_ = held; }
  void SetButtonHeld(bool held) { buttonHeld_ = held; }

  // Widens (positive) or narrows the opening, kept within 0..MaxWidth.
  void Adjust(int delta);
  void SetWidth(int width);

  int Width() const { return width_; }
  bool Held() const { return keyHeld_ || buttonHeld_; }

  // What the next M_RAB gets: the width while held, else 0 (closed).
  uint8_t Door() const { return Held() ? static_cast<uint8_t>(width_) : 0; }

 private:
  int width_ = StartWidth;   // the opening while held, 0..MaxWidth
  bool keyHeld_ = false;     // Space is down
  bool buttonHeld_ = false;  // the left button went down over the chamber and is still down
};

}  // namespace demon::play
