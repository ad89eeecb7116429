#include "host/play/demons_eye.h"

#include "simulation/atom_rules.h"

namespace demon::play {
namespace {

// One step of an atom that does not reach the partition: the outer walls
// only, by the chamber's own rules.
void MoveClearOfThePartition(TAtom& atom) {
  const B_DEMON::rules::WallStep moved =
      B_DEMON::rules::OffTheWalls(atom.X, atom.Y, atom.VX, atom.VY);
  atom = {static_cast<float>(moved.x), static_cast<float>(moved.y), static_cast<float>(moved.vx),
          static_cast<float>(moved.vy)};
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
