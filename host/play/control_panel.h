// The panel down the right of the window, drawn with Dear ImGui: who plays,
// the door as a number, the rate, the figures of both chambers, the entropy
// ledger, the colour scale and the keys.
#pragma once

#include <string>
#include <vector>

#include "host/planner/background.h"
#include "host/play/play_controls.h"
#include "host/play/play_game.h"
#include "host/play/window_layout.h"
#include "host/session/run_summary.h"

namespace demon::play {

// What the loop has to tell beside the game's own figures.
struct PanelNotes {
  int sightings = 0;    // atoms the demon's eye marks, while it is on
  std::string message;  // the last save or screenshot, or why it failed
};

// Whether the panel shows the start hint: a person's run, paused. It stays
// while the person steps with N, so the buttons under it do not move.
bool ShowsStartHint(const PlayGame& game, const PlayControls& controls);

// Draws the panel filling layout.panel; its widgets change controls.
// references are the scoreboard's other runs, shown as the marks to beat.
// Call between ImGui::NewFrame and ImGui::Render.
void DrawControlPanel(const WindowLayout& layout, const PlayGame& game,
                      const std::vector<RunSummary>& references, const PanelNotes& notes,
                      PlayControls& controls, const BackgroundPlanner* best = nullptr,
                      bool takeOverPending = false);

}  // namespace demon::play
