// The rules of one step for one atom, written the way they are stated:
// every value in double precision, rounded to single only where it is
// stored. The fast step (B_DEMON.cpp) falls back to these for atoms outside
// the range where its single-precision form is proven exact, and the
// straightforward step (scalar_step.cpp) is built from them.
#pragma once

#include <cmath>
#include <cstdint>

#include "simulation/B_DEMON.h"

namespace B_DEMON::rules {

inline float Stored(double value) { return static_cast<float>(value); }

// The half-width the door acts with: anything above MaxDoorHalfWidth is as wide.
inline int32_t CappedDoor(uint8_t door) {
  return door > MaxDoorHalfWidth ? MaxDoorHalfWidth : door;
}

// Where one step takes an atom off the outer walls alone, before the
// partition has its say: the new position (each stored in single precision)
// and the velocity. Each wall test sees the result of the one before.
// Speeds stay below 5.1, so one reflection per wall always lands back
// inside the box. Hosts that foresee an atom's path use it too.
struct WallStep {
  double x;
  double y;
  double vx;
  double vy;
};

inline WallStep OffTheWalls(double x, double y, double vx, double vy) {
  constexpr double Width = ChamberWidth;
  constexpr double Height = ChamberHeight;
  double nx = Stored(x + vx);
  double ny = Stored(y + vy);
  if (nx < 0.0) {
    nx = std::fabs(nx);
    vx = -vx;
  }
  if (nx > Width) {
    nx = Stored(Width - std::fabs(nx - Width));
    vx = -vx;
  }
  if (ny < 0.0) {
    ny = std::fabs(ny);
    vy = -vy;
  }
  if (ny > Height) {
    ny = Stored(Height - std::fabs(ny - Height));
    vy = -vy;
  }
  return {nx, ny, vx, vy};
}

// Moves one atom by one step with a door of half-width d (already capped),
// reflecting it off the walls and the partition, and stores its new position
// and velocity. Returns whether it ends in the right chamber (x > 100).
inline bool MoveAtom(TAtom& atom, int32_t d) {
  constexpr double Partition = PartitionX;
  constexpr double DoorCentre = DoorCentreY;
  const double halfWidth = d;

  const double x = atom.X;
  const double y = atom.Y;
  const WallStep moved = OffTheWalls(x, y, atom.VX, atom.VY);
  double nx = moved.x;
  const double ny = moved.y;
  double vx = moved.vx;
  const double vy = moved.vy;

  // An atom that starts or lands exactly on the partition is not stopped.
  const bool crossing = (x < Partition && nx > Partition) || (x > Partition && nx < Partition);
  if (crossing) {
    // The door looks only at the y-range of the step (after any bounce off
    // the floor or ceiling), not at the height where the path meets the
    // partition; its limits are exclusive.
    const double low = DoorCentre - halfWidth;
    const double high = DoorCentre + halfWidth;
    const bool passes = d > 0 && ((y < high && ny > low) || (y > low && ny < high));
    if (!passes) {
      nx = nx > Partition ? Stored(Partition - std::fabs(nx - Partition))
                          : Stored(Partition + std::fabs(nx - Partition));
      vx = -vx;
    }
  }

  atom.X = Stored(nx);
  atom.Y = Stored(ny);
  atom.VX = Stored(vx);
  atom.VY = Stored(vy);
  return nx > Partition;
}

// One atom's share of its chamber's speed sum: both additions happen before
// the one rounding to single. Rounding after each would change the
// temperatures in every step, and the sum of two atoms cannot be formed
// before either is added, so the sums are a serial chain, atom after atom.
inline float AddToSpeedSum(float sum, float vx, float vy) {
  return Stored((static_cast<double>(sum) + std::fabs(double{vx})) + std::fabs(double{vy}));
}

// A mean over an empty chamber would be 0 / 0; the chamber then reads 0.
inline float Mean(float sum, int32_t count) {
  return count == 0 ? 0.0f : Stored(static_cast<double>(sum) / count);
}

}  // namespace B_DEMON::rules
