// The panel down the right of the window, drawn with Dear ImGui: who plays,
// the door as a number, the rate, the figures of both chambers, the entropy
// ledger, the colour scale and the keys.
#pragma once

#include <vector>

#include "host/play/play_controls.h"
#include "host/play/play_game.h"
#include "host/play/window_layout.h"
#include "host/session/run_summary.h"

namespace demon::play {

// Draws the panel filling layout.panel; its widgets change controls.
// references are the scoreboard's other runs, shown as the marks to beat.
// Call between ImGui::NewFrame and ImGui::Render.
void DrawControlPanel(const WindowLayout& layout, const PlayGame& game,
                      const std::vector<RunSummary>& references, PlayControls& controls);

}  // namespace demon::play
