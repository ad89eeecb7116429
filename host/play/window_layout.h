// Where everything goes in the window: the chamber drawn to scale at the top
// left, the plots under it, the panel down the right side; in a window too
// narrow for the panel beside a readable chamber, the panel goes below the
// chamber, beside the plots. Pure arithmetic on the window's size, so the
// screenshot test finds the door where it is drawn.
#pragma once

namespace demon::play {

struct PixelRect {
  int x = 0;  // left edge, pixels from the window's left
  int y = 0;  // top edge, pixels from the window's top
  int w = 0;
  int h = 0;
};

struct WindowLayout {
  PixelRect chamber;        // the inside of the 200 x 100 box
  int scale = 1;            // pixels per chamber unit, the same across and up
  PixelRect plots;          // the live plots and histograms
  int plotColumns = 3;      // the six plots in this many columns (3 or 2)
  PixelRect panel;          // figures, controls, notes and the scoreboard
  bool panelBelow = false;  // the narrow form: the panel under the chamber, beside the plots
};

// The window size demon asks for; the layout follows any other size down to
// the least the window may be made.
inline constexpr int DefaultWindowWidth = 1280;
inline constexpr int DefaultWindowHeight = 720;
inline constexpr int MinWindowWidth = 640;
inline constexpr int MinWindowHeight = 600;

// The narrowest a plot may be drawn: its title and legend still fit, on two
// lines if need be.
inline constexpr int MinPlotWidth = 140;

// Thickness in pixels of the outer walls (drawn outside the chamber) and of
// the partition (centred on x = 100).
inline constexpr int WallThickness = 3;
inline constexpr int PartitionThickness = 4;

// Sizes below the minimum are laid out as the minimum (a window manager may
// still hand out less for a moment).
WindowLayout LayOutWindow(int width, int height);

// A chamber point's pixel. The chamber's y grows upwards, the window's
// downwards, so y = 0 is the bottom wall.
int PixelX(const WindowLayout& layout, double x);
int PixelY(const WindowLayout& layout, double y);

}  // namespace demon::play
