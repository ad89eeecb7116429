// What the person asks of the window, from the keyboard, the mouse or the
// panel's widgets alike; the play loop acts on it every frame.
#pragma once

#include "host/play/door_control.h"

namespace demon::play {

inline constexpr int MinFps = 1;
inline constexpr int MaxFps = 120;

struct PlayControls {
  DoorControl door;      // the person's door
  int fps = 30;          // calls per second while running, MinFps..MaxFps
  bool paused = false;   // no calls until unpaused, except single steps
  bool started = false;  // the run has gone on unpaused since it began (a person's starts with P)
  bool eye = false;      // the demon's eye: mark the atoms about to reach the partition (E)
  // Requests, cleared once the loop has acted on them.
  int queuedSteps = 0;           // single calls asked for while paused (N), one per press
  bool restart = false;          // a new run (R)
  bool nextPlayer = false;       // hand the door to the next demon (A)
  bool plannerTakeOver = false;  // the planning demon plays from this call on (B)
  bool saveRun = false;          // write the run's record and table (S)
  bool screenshot = false;       // write the window's picture (F12)
  bool quit = false;             // close the window (Esc, or the window's close button)
};

}  // namespace demon::play
