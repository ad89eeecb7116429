// Every word the window shows, in the chosen language (host/language/text.h);
// policy names stay as they are written on the command line, since they are
// what one types. Texts with a figure in them are Format patterns, filled in
// with the figures in the language's own decimal separator
// (host/output/local_figures.h); the others' "%d" and "%s" take printf's.
#pragma once

#include <string>

namespace demon::play {

struct WindowText {
  const char* windowTitle;
  const char* panelTitle;
  // Who plays and the state of the run.
  const char* demon;  // "%s": the player now setting the door
  const char* nextButton;
  const char* callOf;  // "%d of %d, %s"
  const char* running;
  const char* paused;
  const char* runOver;
  const char* startHint;  // a person's paused run, before the first call
  // The door.
  const char* doorHeading;
  const char* halfWidth;
  const char* open;
  const char* shut;
  const char* whileHeld;
  const char* setsTheDoor;  // "%s": the automatic demon
  const char* lastDoor;     // "%d, %s": the last call's door and who set it
  // Pace.
  const char* paceHeading;
  const char* callsPerSecond;
  const char* pauseBox;
  const char* stepButton;
  const char* restartButton;
  // The chambers.
  const char* chambersHeading;
  const char* left;
  const char* right;
  const char* atoms;
  const char* temperature;
  const char* report;         // "{atoms} ... {heat}"
  const char* entropyChange;  // "{change}"
  const char* leastBits;      // "{bits}"
  const char* temperatureNote;
  // The colour scale and the demon's eye.
  const char* scaleHeading;
  const char* slow;  // "{slowest}": fill in with WithSpeeds
  const char* fast;  // "{fastest}"
  const char* eyeOff;
  const char* eyeOn;  // "%d ... %d": atoms, steps
  // The marks to beat.
  const char* marksHeading;
  const char* demonColumn;
  const char* thisRunSoFar;
  // Keys and saving.
  const char* keysHeading;
  const char* keyLines[5];
  const char* saved;     // "%s": what was written
  const char* notSaved;  // "%s": why
  // The scoreboard.
  const char* scoreboardTitle;
  const char* scoreboardIntro;
  const char* atomsColumn;
  const char* heatColumn;
  const char* bitsColumn;
  const char* thisRun;  // "%s": who played
  const char* closedNote;
  // The plots.
  const char* plotsWindow;
  const char* plotAtoms;
  const char* plotTemperature;
  const char* plotEntropy;
  const char* plotLeftSpeeds;   // "{slowest}..{fastest}"
  const char* plotRightSpeeds;  // "{slowest}..{fastest}"
  const char* plotDoor;
  const char* legendNow;
  const char* legendStart;
  const char* legendDoor;
};

// The words in the language chosen now.
const WindowText& Text();

// A text of the colour scale or the speeds' plots with the range of speeds
// an atom can have (colour_scale.h) in it.
std::string WithSpeeds(const char* pattern);

}  // namespace demon::play
