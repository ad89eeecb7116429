// Where everything goes in the window: the chamber drawn to scale at the top
// left, the plots under it, the panel down the right side. Pure arithmetic on
// the window's size, so the screenshot test finds the door where it is drawn.
#pragma once

namespace demon::play {

struct PixelRect {
  int x = 0;  // left edge, pixels from the window's left
  int y = 0;  // top edge, pixels from the window's top
  int w = 0;
  int h = 0;
};

struct WindowLayout {
  PixelRect chamber;  // the inside of the 200 x 100 box
  int scale = 1;      // pixels per chamber unit, the same across and up
  PixelRect plots;    // the live plots and histograms
  PixelRect panel;    // figures, controls, notes and the scoreboard
};

// The window size demon asks for; the layout follows any other size.
inline constexpr int DefaultWindowWidth = 1280;
inline constexpr int DefaultWindowHeight = 720;

// Thickness in pixels of the outer walls (drawn outside the chamber) and of
// the partition (centred on x = 100).
inline constexpr int WallThickness = 3;
inline constexpr int PartitionThickness = 4;

WindowLayout LayOutWindow(int width, int height);

// A chamber point's pixel. The chamber's y grows upwards, the window's
// downwards, so y = 0 is the bottom wall.
int PixelX(const WindowLayout& layout, double x);
int PixelY(const WindowLayout& layout, double y);

}  // namespace demon::play
