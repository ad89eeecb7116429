// What one frame of either window does with the run before it draws: the
// calls that are due, and the save that S asked for. Shared by the SDL window
// and demon.exe's, which keep time on clocks of their own (any tick unit).
#pragma once

#include <optional>
#include <string>

#include "host/play/play_controls.h"
#include "host/play/play_game.h"
#include "host/play/run_saving.h"

namespace demon::play {

// Whether a call is still to be made: the run goes on and, where the window
// was asked for `frames` calls (0: all), fewer have been made.
inline bool CallsLeft(const PlayGame& game, int frames) {
  return !game.Finished() && (frames == 0 || game.Calls() < frames);
}

// Makes this frame's calls, at `now` on a clock where calls come `interval`
// ticks apart and the last came at `lastCall`. While not `playing`, every
// press of N is a call, however fast they came, but none while `holdSteps`
// (the planner plans for the chamber as it is). While playing, the calls due
// since the last one; after a stall (a dragged window, a slow frame) the
// calls go on from now instead of racing to catch up. Returns whether any
// call was made.
template <typename Tick>
bool MakeFrameCalls(PlayGame& game, PlayControls& controls, int frames, bool playing,
                    bool holdSteps, Tick now, Tick interval, Tick& lastCall) {
  bool called = false;
  const auto step = [&] {
    game.Step(controls.door.NextCallDoor());
    controls.door.CallMade();
    called = true;
  };
  if (!playing) {
    for (; controls.queuedSteps > 0 && CallsLeft(game, frames) && !holdSteps;
         --controls.queuedSteps)
      step();
    controls.queuedSteps = 0;
    lastCall = now;
  } else {
    controls.queuedSteps = 0;
    if (now - lastCall > 4 * interval) lastCall = now - interval;
    for (; now - lastCall >= interval && CallsLeft(game, frames); lastCall += interval) step();
  }
  return called;
}

// Saves the run if S asked for it, after the frame's calls (N N N S pressed
// faster than a frame saves the three calls it asked for): to the files the
// run is kept in, or else to new ones, which then keep the rest of the run.
// nullopt where S was not pressed; else whether it was saved, with `detail`
// saying what was written or what went wrong.
inline std::optional<bool> SaveRunIfAsked(PlayGame& game, PlayControls& controls,
                                          SaveTargets& keptTo, std::string& detail) {
  if (!controls.saveRun) return std::nullopt;
  controls.saveRun = false;
  const SaveTargets targets = SaveRunTargets(keptTo, TimeStamp());
  const bool saved = SaveRun(game.Session(), game.Players(), targets, detail);
  if (saved) keptTo = targets;  // and the rest of the run, as it goes on
  return saved;
}

}  // namespace demon::play
