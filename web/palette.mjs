// The page's fixed colours, the window's palette (host/play/palette.h), and
// CSS for a colour. The atoms' colours come from the window's own scale in
// the module (Kordun's speedScale).

/** A CSS colour from [r, g, b]. */
export const css = ([r, g, b]) => `rgb(${r} ${g} ${b})`;

/** The window's palette; series from the Okabe-Ito set. */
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
