#include "host/policies/crossing_forecast.h"

#include <algorithm>
#include <cmath>

#include "simulation/atom_rules.h"

namespace demon {
namespace {

constexpr double Partition = KORDUN_PARTITION_X;
constexpr double DoorCentre = KORDUN_DOOR_CENTRE_Y;

}  // namespace

Crossing ForecastCrossing(const TAtom& atom) {
  const double x = atom.X;
  const double y = atom.Y;
  // The chamber's own rules for the outer walls, with its roundings: an
  // atom grazing a wall or the partition is judged as the chamber moves it.
  // The door judges the y-range after a bounce off the floor or the ceiling.
  const B_DEMON::rules::WallStep moved = B_DEMON::rules::OffTheWalls(x, y, atom.VX, atom.VY);
  const double nx = moved.x;
  const double ny = moved.y;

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
