#include "host/policies/crossing_forecast.h"

#include <algorithm>
#include <cmath>

namespace demon {
namespace {

constexpr double Width = KORDUN_CHAMBER_WIDTH;
constexpr double Height = KORDUN_CHAMBER_HEIGHT;
constexpr double Partition = KORDUN_PARTITION_X;
constexpr double DoorCentre = KORDUN_DOOR_CENTRE_Y;

// The chamber stores every new position in single precision; the forecast
// must round in the same places or an atom grazing a wall or the partition
// would be misjudged.
double Stored(double value) { return static_cast<float>(value); }

}  // namespace

Crossing ForecastCrossing(const TAtom& atom) {
  const double x = atom.X;
  const double y = atom.Y;
  double nx = Stored(x + static_cast<double>(atom.VX));
  double ny = Stored(y + static_cast<double>(atom.VY));
  // The outer walls first, in the chamber's order; the door judges the
  // y-range after a bounce off the floor or the ceiling.
  if (nx < 0.0) nx = std::fabs(nx);
  if (nx > Width) nx = Stored(Width - std::fabs(nx - Width));
  if (ny < 0.0) ny = std::fabs(ny);
  if (ny > Height) ny = Stored(Height - std::fabs(ny - Height));

  Crossing crossing;
  if (x < Partition && nx > Partition) {
    crossing.approach = Approach::LeftToRight;
    crossing.endsRight = false;
  } else if (x > Partition && nx < Partition) {
    crossing.approach = Approach::RightToLeft;
    crossing.endsRight = true;
  } else {
    crossing.endsRight = nx > Partition;
    return crossing;
  }

  // A door of half-width d lets the atom through when the closed y-range of
  // its step meets the open opening (50 - d, 50 + d): d > low - 50 and
  // d > 50 - high. The least whole d above both bounds is where every wider
  // door starts to pass it too.
  const double low = std::min(y, ny);
  const double high = std::max(y, ny);
  // Below the widest door, truncation serves for the floor: a negative bound
  // (the range covers the centre) gives 1 either way. A NaN passes no door.
  const double bound = std::max(low - DoorCentre, DoorCentre - high);
  if (!(bound < WidestDoor)) {
    crossing.leastDoor = NeverPasses;
  } else {
    crossing.leastDoor = static_cast<uint8_t>(bound < 0.0 ? 1 : static_cast<int>(bound) + 1);
  }
  return crossing;
}

}  // namespace demon
