// The atoms' colours as demon's window draws them (host/play/colour_scale),
// so the page draws with the window's colours rather than a copy of its
// scale: the range of speeds, the shades' colours, and each atom's shade.
#include <cmath>
#include <cstdint>

#include "host/play/colour_scale.h"
#include "library/B_KORDUN.h"

extern "C" {

// The slowest and the fastest speed |VX| + |VY| the scale spans.
const double* kordun_speed_range() {
  static const double range[] = {demon::play::SlowestSpeed, demon::play::FastestSpeed};
  return range;
}

// The number of shades, then red, green and blue of each, slowest first.
const uint8_t* kordun_shade_colours() {
  static uint8_t colours[1 + 3 * demon::play::SpeedShades];
  colours[0] = demon::play::SpeedShades;
  for (int shade = 0; shade < demon::play::SpeedShades; ++shade) {
    const demon::play::Rgb colour = demon::play::ShadeColour(shade);
    colours[1 + 3 * shade] = colour.r;
    colours[2 + 3 * shade] = colour.g;
    colours[3 + 3 * shade] = colour.b;
  }
  return colours;
}

// The shade of an atom of the given |VX| + |VY|.
int32_t kordun_speed_shade(double speed) { return demon::play::SpeedShade(speed); }

// The shade of every atom in the block, in the block's order. Valid until
// the next call.
const uint8_t* kordun_atom_shades(const TStatusBlock* block) {
  static uint8_t shades[KORDUN_ATOM_COUNT];
  for (int i = 0; i < KORDUN_ATOM_COUNT; ++i) {
    const TAtom& atom = block->Atoms[i];
    const double speed = std::fabs(static_cast<double>(atom.VX)) + std::fabs(atom.VY);
    shades[i] = static_cast<uint8_t>(demon::play::SpeedShade(speed));
  }
  return shades;
}

}  // extern "C"
