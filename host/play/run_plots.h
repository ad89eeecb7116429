// The live plots under the chamber, drawn with Dear ImGui: counts and
// temperatures of both chambers, the gas's entropy change and the door over
// the run, and each chamber's speed histogram against the whole gas's at the
// start of the run.
#pragma once

#include "host/play/speed_histogram.h"
#include "host/play/window_layout.h"
#include "host/session/run_session.h"

namespace demon::play {

// What the plots show for one frame.
struct PlotData {
  const RunSession* session = nullptr;  // its trace gives the series
  SpeedHistogram left;                  // the chambers' speeds now
  SpeedHistogram right;
  SpeedHistogram start;  // the whole gas as the run began
};

// Draws the plots as one ImGui window filling layout.plots. Call between
// ImGui::NewFrame and ImGui::Render.
void DrawRunPlots(const WindowLayout& layout, const PlotData& data);

}  // namespace demon::play
