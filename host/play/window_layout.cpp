#include "host/play/window_layout.h"

#include <algorithm>
#include <cmath>

#include "library/B_KORDUN.h"

namespace demon::play {
namespace {

constexpr int Margin = 16;
// The plots need this much height under the chamber to stay readable.
constexpr int PlotsMinHeight = 260;
// Three plots side by side need this much width each; narrower, two.
constexpr int ThreeColumnPlotWidth = 200;
constexpr int PlotSpacing = 8;
// Pixels per unit from which the chamber beside the panel is big enough.
constexpr int ReadableScale = 3;

// A whole number of pixels per unit keeps the walls and atoms crisp.
int ScaleFor(int width, int height) {
  return std::max(1, std::min(width / KORDUN_CHAMBER_WIDTH, height / KORDUN_CHAMBER_HEIGHT));
}

int PlotColumns(int plotsWidth) {
  // Dear ImGui pads the plots' window by one spacing on each side.
  return (plotsWidth - 4 * PlotSpacing) / 3 >= ThreeColumnPlotWidth ? 3 : 2;
}

}  // namespace

WindowLayout LayOutWindow(int width, int height) {
  width = std::max(width, MinWindowWidth);
  height = std::max(height, MinWindowHeight);
  WindowLayout layout;
  const int chamberHeightBudget = height - PlotsMinHeight - 3 * Margin;

  // Beside: the panel down the right, the chamber and plots to its left.
  const int sidePanelWidth = std::clamp(width * 3 / 10, 340, 440);
  const int sideArea = width - sidePanelWidth - 2 * Margin;
  const int sideScale = ScaleFor(sideArea, chamberHeightBudget);
  // Below: the chamber across the whole width, the panel under it.
  const int fullArea = width - 2 * Margin;
  const int belowScale = ScaleFor(fullArea, chamberHeightBudget);
  // Below only where beside it the chamber would be drawn too small to
  // watch: otherwise the panel keeps the window's whole height.
  layout.panelBelow = belowScale > sideScale && sideScale < ReadableScale;
  layout.scale = layout.panelBelow ? belowScale : sideScale;

  const int chamberWidth = KORDUN_CHAMBER_WIDTH * layout.scale;
  const int chamberHeight = KORDUN_CHAMBER_HEIGHT * layout.scale;
  const int area = layout.panelBelow ? fullArea : sideArea;
  layout.chamber = {Margin + (area - chamberWidth) / 2, Margin, chamberWidth, chamberHeight};
  const int plotsTop = layout.chamber.y + chamberHeight + Margin;
  const int plotsHeight = height - plotsTop - Margin;

  if (layout.panelBelow) {
    const int panelWidth = std::clamp(width * 45 / 100, 280, 440);
    layout.panel = {width - panelWidth, plotsTop - Margin / 2, panelWidth,
                    height - plotsTop + Margin / 2};
    layout.plots = {Margin, plotsTop, width - panelWidth - 2 * Margin, plotsHeight};
  } else {
    layout.panel = {width - sidePanelWidth, 0, sidePanelWidth, height};
    layout.plots = {Margin, plotsTop, sideArea, plotsHeight};
  }
  layout.plotColumns = PlotColumns(layout.plots.w);
  return layout;
}

int PixelX(const WindowLayout& layout, double x) {
  return layout.chamber.x + static_cast<int>(std::lround(x * layout.scale));
}

int PixelY(const WindowLayout& layout, double y) {
  return layout.chamber.y + layout.chamber.h - static_cast<int>(std::lround(y * layout.scale));
}

}  // namespace demon::play
