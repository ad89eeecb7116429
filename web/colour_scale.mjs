// The colour of an atom, as the window draws it (host/play/colour_scale.*):
// its speed |VX| + |VY| on viridis, a continuous scale that reads the same to
// the common forms of colour blindness and grows steadily lighter.

/** The speeds a run can hold: VX and VY start in [0.1, 5.1) and only change sign. */
export const SlowestSpeed = 0.2;
export const FastestSpeed = 10.2;

// The darkest stretch of viridis, left out so slow atoms do not vanish into
// the dark chamber.
const DarkestUsed = 0.15;

// Sixth-order least-squares fit of matplotlib's viridis, one row per channel.
const Red = [0.2777273272234177, 0.1050930431085774, -0.3308618287255563, -4.634230498983486,
  6.228269936347081, 4.776384997670288, -5.435455855934631];
const Green = [0.005407344544966578, 1.404613529898575, 0.214847559468213, -5.799100973351585,
  14.17993336680509, -13.74514537774601, 4.645852612178535];
const Blue = [0.3340998053353061, 1.384590162594685, 0.09509516302823659, -19.33244095627987,
  56.69055260068105, -65.35303263337234, 26.3124352495832];

const clamp = (value, low, high) => Math.min(Math.max(value, low), high);

function polynomial(c, t) {
  let value = c[6];
  for (let i = 5; i >= 0; --i) value = value * t + c[i];
  return value;
}

// std::lround rounds halves away from zero; the channel is never negative.
const channel = (value) => Math.floor(clamp(value, 0, 1) * 255 + 0.5);

/** Viridis at t in [0, 1] (clamped), as [r, g, b] in 0..255. */
export function viridis(t) {
  t = clamp(t, 0, 1);
  return [channel(polynomial(Red, t)), channel(polynomial(Green, t)), channel(polynomial(Blue, t))];
}

/** Where a speed sits on the scale, 0 at SlowestSpeed and 1 at FastestSpeed. */
export function speedFraction(speed) {
  return clamp((speed - SlowestSpeed) / (FastestSpeed - SlowestSpeed), 0, 1);
}

/** The colour of an atom of the given |VX| + |VY|, as [r, g, b]. */
export function speedColour(speed) {
  return viridis(DarkestUsed + (1 - DarkestUsed) * speedFraction(speed));
}

/** A CSS colour from [r, g, b]. */
export const css = ([r, g, b]) => `rgb(${r} ${g} ${b})`;

/** The page's fixed colours, the window's palette (host/play/palette.h); series from the Okabe-Ito set. */
export const Palette = {
  chamber: [10, 11, 15],
  wall: [222, 222, 222],
  doorLeaf: [150, 150, 168],
  jamb: [230, 159, 0],
  left: [86, 180, 233],
  right: [230, 159, 0],
  entropy: [0, 158, 115],
  door: [204, 121, 167],
  start: [240, 240, 240],
};
