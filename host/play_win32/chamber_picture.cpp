#include "host/play_win32/chamber_picture.h"

#include <algorithm>
#include <cmath>

#include "host/play/palette.h"

namespace demon::win32 {
namespace {

using play::PixelRect;
using play::PixelX;
using play::PixelY;
using play::Rgb;

// Speeds in shades, as the SDL window draws them.
Rgb AtomColour(const TAtom& atom) {
  const double speed = std::fabs(static_cast<double>(atom.VX)) + std::fabs(atom.VY);
  return play::ShadeColour(play::SpeedShade(speed));
}

// The part of rect inside box; empty (w or h 0) when they do not meet.
PixelRect Within(const PixelRect& rect, const PixelRect& box) {
  const int left = std::max(rect.x, box.x);
  const int top = std::max(rect.y, box.y);
  const int right = std::min(rect.x + rect.w, box.x + box.w);
  const int bottom = std::min(rect.y + rect.h, box.y + box.h);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

std::vector<FilledRect> ChamberPicture(const play::WindowLayout& layout, const TStatusBlock& block,
                                       int doorHalfWidth) {
  std::vector<FilledRect> picture;
  picture.reserve(std::size(block.Atoms) + 12);
  const PixelRect& box = layout.chamber;
  picture.push_back({box, play::ChamberColour});

  // A square a little smaller than one unit, centred on the atom, so
  // neighbours one unit apart stay apart.
  const int side = std::max(2, layout.scale - 1);
  for (const TAtom& atom : block.Atoms) {
    const PixelRect square{PixelX(layout, atom.X) - side / 2, PixelY(layout, atom.Y) - side / 2,
                           side, side};
    const PixelRect inside = Within(square, box);
    if (inside.w > 0 && inside.h > 0) picture.push_back({inside, AtomColour(atom)});
  }

  // The partition over the atoms, so one passing the door shows in the
  // opening and one beside the wall does not hide it.
  const int left = PixelX(layout, KORDUN_PARTITION_X) - play::PartitionThickness / 2;
  const auto band = [&](Rgb colour, double y0, double y1) {
    const int top = PixelY(layout, y1);
    picture.push_back({{left, top, play::PartitionThickness, PixelY(layout, y0) - top}, colour});
  };
  const double d = std::clamp(doorHalfWidth, 0, KORDUN_WIDEST_DOOR);
  // The wall below and above the widest door; the door's leaves within it.
  constexpr double Centre = KORDUN_DOOR_CENTRE_Y;
  constexpr double WidestLow = Centre - KORDUN_WIDEST_DOOR;
  constexpr double WidestHigh = Centre + KORDUN_WIDEST_DOOR;
  band(play::WallColour, 0.0, WidestLow);
  band(play::WallColour, WidestHigh, KORDUN_CHAMBER_HEIGHT);
  if (d < KORDUN_WIDEST_DOOR) {
    band(play::DoorLeafColour, WidestLow, Centre - d);
    band(play::DoorLeafColour, Centre + d, WidestHigh);
  }
  if (d > 0.0) {
    // The jambs: short bars across the partition at the opening's edges.
    for (const double y : {Centre - d, Centre + d})
      picture.push_back(
          {{left - 3, PixelY(layout, y) - 1, play::PartitionThickness + 6, 2}, play::JambColour});
  }

  const int t = play::WallThickness;
  for (const PixelRect& wall :
       {PixelRect{box.x - t, box.y - t, box.w + 2 * t, t},
        PixelRect{box.x - t, box.y + box.h, box.w + 2 * t, t},
        PixelRect{box.x - t, box.y, t, box.h}, PixelRect{box.x + box.w, box.y, t, box.h}})
    picture.push_back({wall, play::WallColour});
  return picture;
}

}  // namespace demon::win32
