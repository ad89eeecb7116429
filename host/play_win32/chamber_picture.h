// The chamber as the Windows window paints it, as data: filled rectangles
// in the order they are painted, made from the block and the door alone.
// The window puts them on the screen with GDI; its test paints the same
// list from a block it replays itself and holds the screenshot against it.
#pragma once

#include <vector>

#include "host/play/colour_scale.h"
#include "host/play/window_layout.h"
#include "library/B_KORDUN.h"

namespace demon::win32 {

struct FilledRect {
  play::PixelRect rect;
  play::Rgb colour;
};

// The box, the atoms (each a square coloured by its speed, cut to the box),
// the partition with the door open to doorHalfWidth (0..25) over them, and
// the outer walls outside the box.
std::vector<FilledRect> ChamberPicture(const play::WindowLayout& layout, const TStatusBlock& block,
                                       int doorHalfWidth);

}  // namespace demon::win32
