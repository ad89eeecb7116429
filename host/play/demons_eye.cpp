#include "host/play/demons_eye.h"

#include <cmath>

namespace demon::play {
namespace {

// One step of an atom that does not reach the partition: the outer walls
// only, in the chamber's order and with its roundings (the same as
// ForecastCrossing's).
void MoveClearOfThePartition(TAtom& atom) {
  const auto stored = [](double value) { return static_cast<double>(static_cast<float>(value)); };
  double nx = stored(static_cast<double>(atom.X) + atom.VX);
  double ny = stored(static_cast<double>(atom.Y) + atom.VY);
  double vx = atom.VX;
  double vy = atom.VY;
  if (nx < 0.0) {
    nx = std::fabs(nx);
    vx = -vx;
  }
  if (nx > 200.0) {
    nx = stored(200.0 - std::fabs(nx - 200.0));
    vx = -vx;
  }
  if (ny < 0.0) {
    ny = std::fabs(ny);
    vy = -vy;
  }
  if (ny > 100.0) {
    ny = stored(100.0 - std::fabs(ny - 100.0));
    vy = -vy;
  }
  atom = {static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(vx),
          static_cast<float>(vy)};
}

}  // namespace

std::vector<Sighting> ForeseeCrossings(const TStatusBlock& block, int steps) {
  std::vector<Sighting> sightings;
  for (int i = 0; i < static_cast<int>(std::size(block.Atoms)); ++i) {
    TAtom atom = block.Atoms[i];
    for (int step = 1; step <= steps; ++step) {
      const Crossing crossing = ForecastCrossing(atom);
      if (crossing.approach != Approach::Stays) {
        // Past the partition the path depends on the door: the eye stops.
        if (crossing.leastDoor <= WidestDoor)
          sightings.push_back({i, step, crossing.approach, crossing.leastDoor});
        break;
      }
      MoveClearOfThePartition(atom);
    }
  }
  return sightings;
}

}  // namespace demon::play
