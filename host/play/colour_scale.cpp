#include "host/play/colour_scale.h"

#include <algorithm>
#include <cmath>

namespace demon::play {
namespace {

// The darkest stretch of viridis left out for atoms, see SpeedColour.
constexpr double DarkestUsed = 0.15;

uint8_t Channel(double value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// c0 + t (c1 + t (c2 + ...)), evaluated by Horner's rule.
double Polynomial(const double (&c)[7], double t) {
  double value = c[6];
  for (int i = 5; i >= 0; --i) value = value * t + c[i];
  return value;
}

}  // namespace

Rgb Viridis(double t) {
  t = std::clamp(t, 0.0, 1.0);
  // Sixth-order least-squares fit of matplotlib's viridis, one row per channel.
  static constexpr double Red[7] = {0.2777273272234177, 0.1050930431085774, -0.3308618287255563,
                                    -4.634230498983486, 6.228269936347081,  4.776384997670288,
                                    -5.435455855934631};
  static constexpr double Green[7] = {0.005407344544966578, 1.404613529898575, 0.214847559468213,
                                      -5.799100973351585,   14.17993336680509, -13.74514537774601,
                                      4.645852612178535};
  static constexpr double Blue[7] = {0.3340998053353061, 1.384590162594685, 0.09509516302823659,
                                     -19.33244095627987, 56.69055260068105, -65.35303263337234,
                                     26.3124352495832};
  return {Channel(Polynomial(Red, t)), Channel(Polynomial(Green, t)), Channel(Polynomial(Blue, t))};
}

double SpeedFraction(double speed) {
  return std::clamp((speed - SlowestSpeed) / (FastestSpeed - SlowestSpeed), 0.0, 1.0);
}

Rgb SpeedColour(double speed) {
  return Viridis(DarkestUsed + (1.0 - DarkestUsed) * SpeedFraction(speed));
}

int SpeedShade(double speed) {
  return std::min(SpeedShades - 1, static_cast<int>(SpeedFraction(speed) * SpeedShades));
}

Rgb ShadeColour(int shade) {
  const double middle = (static_cast<double>(shade) + 0.5) / SpeedShades;
  return SpeedColour(SlowestSpeed + middle * (FastestSpeed - SlowestSpeed));
}

}  // namespace demon::play
