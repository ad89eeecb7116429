/*
 * Moves point atoms through a 200 by 100 box, split at x = 100 by a wall with a door centred on y
 * = 50. Layout seeds positions and speeds, Call spends one step through Step, and ReportFor
 * reduces the snapshot to two differences.
 */
#include "tests/reference/reference_chamber.h"

#include <cmath>

namespace reference {

uint32_t Chamber::NextState() {
  // The 64-bit product cannot overflow; seed 1314 gives 1001759147, so Layout puts the first atom
  // at x = 47.
  seed_ =
      static_cast<uint32_t>((static_cast<uint64_t>(seed_) * 134775813ull + 1ull) % 4294967296ull);
  return seed_;
}

void Chamber::Begin() { Layout(1314); }

void Chamber::Layout(uint32_t seed) {
  seed_ = seed;
  if (atomCount < 1) atomCount = 1;
  if (atomCount > 1000) atomCount = 1000;
  snapshot.stepsLeft = 1000;
  for (int i = 0; i < atomCount; i++) {
    Atom& a = snapshot.atoms[i];
    // The draw order x, y, vx, vy fixes the layout for a seed; x falls in 1..200 and y in 1..100.
    a.x = static_cast<float>(((static_cast<uint64_t>(NextState()) * 200ull) >> 32) + 1);
    a.y = static_cast<float>(((static_cast<uint64_t>(NextState()) * 100ull) >> 32) + 1);
    double r = NextState() / 4294967296.0;
    a.vx = static_cast<float>(r * 5.0 + 0.1);
    r = NextState() / 4294967296.0;
    a.vy = static_cast<float>(r * 5.0 + 0.1);
  }
}

bool Chamber::Call(uint8_t door) {
  if (snapshot.stepsLeft == 0) return false;
  Step(door);
  return true;
}

void Chamber::Step(uint8_t door) {
  int d = door;
  if (d > 25) d = 25;
  snapshot.stepsLeft--;
  // The step that reaches zero moves nothing, so 1000 steps give 999 movements.
  if (snapshot.stepsLeft <= 0) return;

  int left = 0, right = 0;
  float leftSum = 0, rightSum = 0;
  for (int i = 0; i < atomCount; i++) {
    Atom& a = snapshot.atoms[i];
    double oldX = a.x, oldY = a.y;
    double vx = a.vx, vy = a.vy;
    // Rounded to float before the wall tests, which then run in double.
    double nx = static_cast<float>(oldX + vx);
    double ny = static_cast<float>(oldY + vy);

    if (nx < 0) {
      nx = -nx;
      vx = -vx;
    }
    if (nx > 200) {
      nx = static_cast<float>(200 - (nx - 200));
      vx = -vx;
    }
    if (ny < 0) {
      ny = -ny;
      vy = -vy;
    }
    if (ny > 100) {
      ny = static_cast<float>(100 - (ny - 100));
      vy = -vy;
    }

    // An atom exactly at x = 100 is on neither side here, yet is counted left below.
    bool leftToRight = oldX < 100 && nx > 100;
    bool rightToLeft = oldX > 100 && nx < 100;
    if (leftToRight || rightToLeft) {
      double low = 50 - d, high = 50 + d;
      bool through = false;
      if (d > 0) {
        // Either test suffices: with d = 10, y from 62 to 58 passes by the second, while 30 to 35
        // fails both and bounces.
        if (oldY < high && ny > low) through = true;
        if (oldY > low && ny < high) through = true;
      }
      if (!through) {
        if (nx > 100)
          nx = static_cast<float>(100 - (nx - 100));
        else
          nx = static_cast<float>(100 + (100 - nx));
        vx = -vx;
      }
    }

    if (nx > 100) {
      right++;
      // Rounding after each atom makes the sum depend on atom order.
      rightSum = static_cast<float>((rightSum + std::abs(vx)) + std::abs(vy));
    } else {
      left++;
      leftSum = static_cast<float>((leftSum + std::abs(vx)) + std::abs(vy));
    }
    a.x = static_cast<float>(nx);
    a.y = static_cast<float>(ny);
    a.vx = static_cast<float>(vx);
    a.vy = static_cast<float>(vy);
  }
  snapshot.leftAtoms = left;
  snapshot.rightAtoms = right;
  snapshot.leftTemperature =
      left > 0 ? static_cast<float>(static_cast<double>(leftSum) / left) : 0.0f;
  snapshot.rightTemperature =
      right > 0 ? static_cast<float>(static_cast<double>(rightSum) / right) : 0.0f;
}

ReportNumbers ReportFor(const Snapshot& s) {
  return {s.rightAtoms - s.leftAtoms,
          std::abs(static_cast<double>(s.rightTemperature) - s.leftTemperature) * 1000.0};
}

}  // namespace reference
