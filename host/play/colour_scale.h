// The colour of an atom: its speed |VX| + |VY| (the quantity the library's
// temperature averages) on viridis, a continuous scale that reads the same
// to the common forms of colour blindness and grows steadily lighter.
#pragma once

#include <cstdint>

namespace demon::play {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

// Viridis at t in [0, 1] (clamped), from dark violet through teal to yellow,
// by a polynomial fit to the published table (within about 1/255).
Rgb Viridis(double t);

// The speeds a run can hold: VX and VY start in [0.1, 5.1) and only ever
// change sign, so |VX| + |VY| lies in [0.2, 10.2).
inline constexpr double SlowestSpeed = 0.2;
inline constexpr double FastestSpeed = 10.2;

// Where a speed sits on the scale, 0 at SlowestSpeed and 1 at FastestSpeed.
double SpeedFraction(double speed);

// The colour of an atom of the given |VX| + |VY|. The scale starts above
// viridis's darkest violet, which would vanish into the dark chamber.
Rgb SpeedColour(double speed);

// Atoms are drawn in this many shades of the scale: the eye cannot tell more
// apart on a square of a few pixels, and one fill per shade draws them fast.
inline constexpr int SpeedShades = 64;

// The shade of an atom of the given |VX| + |VY|, 0..SpeedShades - 1.
int SpeedShade(double speed);

// The colour of a shade: the scale at the middle of its speeds.
Rgb ShadeColour(int shade);

}  // namespace demon::play
