// The window's atom colours (host/play/colour_scale.cpp), one line per
// speed from 0 to 11 in steps of 0.05: "speed shade r g b", the shade the
// window sorts an atom of that |VX| + |VY| into and the colour it draws the
// shade in. The page's, from the module, are checked against these.
#include <cstdio>

#include "host/play/colour_scale.h"

int main() {
  for (int step = 0; step <= 220; ++step) {
    const double speed = step * 0.05;
    const int shade = demon::play::SpeedShade(speed);
    const demon::play::Rgb colour = demon::play::ShadeColour(shade);
    std::printf("%.2f %d %d %d %d\n", speed, shade, colour.r, colour.g, colour.b);
  }
  return 0;
}
