// The scoreboard as a window over the chamber once a run is over: this run
// among the closed door, the open door and the automatic demons.
#pragma once

#include <vector>

#include "host/planner/background.h"
#include "host/play/scoreboard.h"
#include "host/play/window_layout.h"

namespace demon::play {

// The note a row's tooltip explains it with, or null: the closed door's run
// (why it is not 0).
const char* RowNote(const ScoreRow& row);

// Draws the ranked rows; `open` turns false when the person closes it. Call
// between ImGui::NewFrame and ImGui::Render.
void DrawScoreboard(const WindowLayout& layout, const std::vector<ScoreRow>& rows,
                    const std::string& thisRunPlayers, bool& open,
                    const BackgroundPlanner* best = nullptr);

}  // namespace demon::play
