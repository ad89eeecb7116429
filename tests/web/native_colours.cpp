// The window's speed colours (host/play/colour_scale.cpp), one line per
// speed from 0 to 11 in steps of 0.05: "speed r g b". The page's port is
// checked against these.
#include <cstdio>

#include "host/play/colour_scale.h"

int main() {
  for (int step = 0; step <= 220; ++step) {
    const double speed = step * 0.05;
    const demon::play::Rgb colour = demon::play::SpeedColour(speed);
    std::printf("%.2f %d %d %d\n", speed, colour.r, colour.g, colour.b);
  }
  return 0;
}
