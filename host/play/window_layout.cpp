#include "host/play/window_layout.h"

#include <algorithm>
#include <cmath>

namespace demon::play {
namespace {

constexpr int Margin = 16;
// The plots need this much height under the chamber to stay readable.
constexpr int PlotsMinHeight = 260;

}  // namespace

WindowLayout LayOutWindow(int width, int height) {
  WindowLayout layout;
  const int panelWidth = std::clamp(width * 3 / 10, 340, 440);
  layout.panel = {width - panelWidth, 0, panelWidth, height};

  const int areaWidth = std::max(width - panelWidth - 2 * Margin, 200);
  const int chamberHeightBudget = std::max(height - PlotsMinHeight - 3 * Margin, 100);
  // A whole number of pixels per unit keeps the walls and atoms crisp.
  layout.scale = std::max(1, std::min(areaWidth / 200, chamberHeightBudget / 100));
  const int chamberWidth = 200 * layout.scale;
  const int chamberHeight = 100 * layout.scale;
  layout.chamber = {Margin + (areaWidth - chamberWidth) / 2, Margin, chamberWidth, chamberHeight};

  const int plotsTop = layout.chamber.y + chamberHeight + Margin;
  layout.plots = {Margin, plotsTop, areaWidth, std::max(height - plotsTop - Margin, 0)};
  return layout;
}

int PixelX(const WindowLayout& layout, double x) {
  return layout.chamber.x + static_cast<int>(std::lround(x * layout.scale));
}

int PixelY(const WindowLayout& layout, double y) {
  return layout.chamber.y + layout.chamber.h - static_cast<int>(std::lround(y * layout.scale));
}

}  // namespace demon::play
