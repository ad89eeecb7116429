// Keeping a run played in the window: its door record (which `--policy
// script:FILE` replays bit for bit) and its table, written with the same
// writers as `demon run`, and screenshots. What --record and --csv name, or
// else files named for the moment in the current folder.
#pragma once

#include <string>

#include "host/session/run_session.h"

namespace demon::play {

struct SaveTargets {
  std::string record;  // --record; empty: none
  std::string csv;     // --csv; empty: none
};

// The paths S writes to: the ones given, or where none was given both a
// record and a table named demon-run-<stamp> in the current folder.
SaveTargets SaveRunTargets(const SaveTargets& given, const std::string& stamp);

// The name F12 writes the window's picture to.
std::string ScreenshotName(const std::string& stamp);

// The local time as 20261223-174501, to name files by.
std::string TimeStamp();

// Writes the run's record and table to every path of targets, each whole or
// not at all. players names who set the door (the record's comment). On
// success message lists what was written; on failure it says what went
// wrong and false is returned.
bool SaveRun(const RunSession& session, const std::string& players, const SaveTargets& targets,
             std::string& message);

}  // namespace demon::play
