#include "simulation/B_DEMON.h"

#include <cmath>

#include "platform/random.h"

// Every value is worked out in double precision and rounded to single only
// where it is stored. The build compiles this file with -ffp-contract=off so
// that no fused multiply-add merges one of those roundings away.

namespace B_DEMON {

TAtom Atoms[AtomCapacity];
int32_t AtomCount = AtomCapacity;
int32_t StepsLeft = 0;
int32_t LeftAtoms = 0;
int32_t RightAtoms = 0;
float LeftTemperature = 0.0f;
float RightTemperature = 0.0f;

namespace {

constexpr double Width = ChamberWidth;
constexpr double Height = ChamberHeight;
constexpr double Partition = PartitionX;
constexpr double DoorCentre = DoorCentreY;

float Stored(double value) { return static_cast<float>(value); }

// A mean over an empty chamber would be 0 / 0; the chamber then reads 0.
float Mean(float sum, int32_t count) {
  return count == 0 ? 0.0f : Stored(static_cast<double>(sum) / count);
}

}  // namespace

void InitChamber() {
  if (AtomCount < 1) AtomCount = 1;
  if (AtomCount > AtomCapacity) AtomCount = AtomCapacity;
  StepsLeft = StepsPerRun;
  for (int32_t i = 0; i < AtomCount; ++i) {
    TAtom& atom = Atoms[i];
    // Four draws per atom, always in this order: the layout depends on it.
    atom.X = Stored(platform::RandomBelow(ChamberWidth) + 1);
    atom.Y = Stored(platform::RandomBelow(ChamberHeight) + 1);
    // draw * 5 + 0.1 in single precision step by step would differ in the
    // last place for about half of the atoms.
    atom.VX = Stored(platform::RandomReal() * 5.0 + 0.1);
    atom.VY = Stored(platform::RandomReal() * 5.0 + 0.1);
  }
}

void StepChamber(uint8_t Door) {
  const double d = Door > MaxDoorHalfWidth ? MaxDoorHalfWidth : Door;

  StepsLeft = StepsLeft - 1;
  // The call that counts the last step down moves nothing: a run of 1000
  // calls makes 999 movements and keeps the 999th movement's figures.
  if (StepsLeft <= 0) return;

  LeftAtoms = 0;
  RightAtoms = 0;
  // The sums live in the temperatures until the means replace them.
  LeftTemperature = 0.0f;
  RightTemperature = 0.0f;

  for (int32_t i = 0; i < AtomCount; ++i) {
    TAtom& atom = Atoms[i];
    const double x = atom.X;
    const double y = atom.Y;
    double vx = atom.VX;
    double vy = atom.VY;

    double nx = Stored(x + vx);
    double ny = Stored(y + vy);

    // Each wall test sees the result of the one before. Speeds stay below
    // 5.1, so one reflection per wall always lands back inside the box.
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

    // An atom that starts or lands exactly on the partition is not stopped.
    const bool crossing = (x < Partition && nx > Partition) || (x > Partition && nx < Partition);
    if (crossing) {
      // The door looks only at the y-range of the step (after any bounce off
      // the floor or ceiling), not at the height where the path meets the
      // partition; its limits are exclusive.
      const bool passes = d > 0.0 && ((y < DoorCentre + d && ny > DoorCentre - d) ||
                                      (y > DoorCentre - d && ny < DoorCentre + d));
      if (!passes) {
        nx = nx > Partition ? Stored(Partition - std::fabs(nx - Partition))
                            : Stored(Partition + std::fabs(nx - Partition));
        vx = -vx;
      }
    }

    // Both additions of one atom happen before the one rounding to single:
    // rounding after each would change the temperatures in every step.
    const double speed = std::fabs(vx);
    const double lift = std::fabs(vy);
    if (nx > Partition) {
      RightAtoms = RightAtoms + 1;
      RightTemperature = Stored((static_cast<double>(RightTemperature) + speed) + lift);
    } else {
      LeftAtoms = LeftAtoms + 1;
      LeftTemperature = Stored((static_cast<double>(LeftTemperature) + speed) + lift);
    }

    atom.X = Stored(nx);
    atom.Y = Stored(ny);
    atom.VX = Stored(vx);
    atom.VY = Stored(vy);
  }

  LeftTemperature = Mean(LeftTemperature, LeftAtoms);
  RightTemperature = Mean(RightTemperature, RightAtoms);
}

}  // namespace B_DEMON
