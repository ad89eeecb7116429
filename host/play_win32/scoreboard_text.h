// The scoreboard of the Windows window as text: a title, the ranking's
// rule, and one row per run in columns for a fixed-pitch font. The window
// shows it in a static control, which screen readers and other programs
// read as text (WM_GETTEXT).
#pragma once

#include <string>
#include <vector>

#include "host/play/scoreboard.h"

namespace demon::win32 {

// rows as RankRuns orders them; thisRunPlayers names who played this run.
// Lines end in CR LF, as Windows' controls break them.
std::string ScoreboardText(const std::vector<play::ScoreRow>& rows,
                           const std::string& thisRunPlayers);

}  // namespace demon::win32
