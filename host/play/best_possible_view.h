// The window's "best possible" rows: what the planning demon found each goal
// could reach from the start of the run (or from the call where it took
// over), beside the bound, with a progress bar while it plans.
#pragma once

#include "host/planner/background.h"

namespace demon::play {

// Draws the section into the current Dear ImGui window (the panel or the
// scoreboard). Call between ImGui::NewFrame and ImGui::Render.
void DrawBestPossible(const BackgroundPlanner& best, bool takeOverPending);

}  // namespace demon::play
