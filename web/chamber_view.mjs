// Draws the chamber to scale: the 200 x 100 box, the partition at x = 100
// with the door open around y = 50 at its current half-width, and every atom
// as a small square coloured by its speed on the window's scale. y grows
// upwards, as in the library.
import { FastestSpeed, Palette, SlowestSpeed, css, speedColour, speedFraction } from './colour_scale.mjs';
import { ChamberHeight, ChamberWidth, DoorCentreY, PartitionX, WidestDoor } from './kordun.mjs';

/** Colours the atoms are sorted into before drawing: one fill per shade. */
export const Shades = 32;

/** The shade of an atom of the given |VX| + |VY|, 0..Shades - 1. */
export const shadeOf = (speed) => Math.min(Shades - 1, Math.floor(speedFraction(speed) * Shades));

/** The open stretch of the partition for a door half-width: [low, high] in y, empty when shut. */
export function doorOpening(door) {
  const d = Math.min(Math.max(door, 0), WidestDoor);
  return [DoorCentreY - d, DoorCentreY + d];
}

const ShadeColours = Array.from({ length: Shades }, (_, shade) =>
  css(speedColour(SlowestSpeed + ((shade + 0.5) / Shades) * (FastestSpeed - SlowestSpeed))));

export class ChamberView {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false });
    this.byShade = Array.from({ length: Shades }, () => []);
    this.ratio = 1;
    this.emphasis = 1;  // 2 in projector mode: atoms and the partition drawn larger
  }

  /** Sizes the drawing surface to the canvas's size on screen; true when it changed. */
  fit(devicePixelRatio = 1) {
    this.ratio = devicePixelRatio;
    const width = Math.max(200, Math.round(this.canvas.clientWidth * devicePixelRatio));
    const height = Math.round((width * ChamberHeight) / ChamberWidth);
    if (this.canvas.width === width && this.canvas.height === height) return false;
    this.canvas.width = width;
    this.canvas.height = height;
    return true;
  }

  /** Draws atoms (X, Y, VX, VY each) with the door at half-width door. */
  draw(atoms, door) {
    const { canvas, context } = this;
    const wall = Math.max(2, Math.round(canvas.width / 160));
    const scale = (canvas.width - 2 * wall) / ChamberWidth;
    const x = (value) => wall + value * scale;
    const y = (value) => canvas.height - wall - value * scale;

    context.fillStyle = css(Palette.wall);
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = css(Palette.chamber);
    context.fillRect(wall, wall, canvas.width - 2 * wall, canvas.height - 2 * wall);

    // A square a little smaller than one chamber unit, so neighbours one unit apart stay apart.
    const side = Math.max(2, scale * 0.9) * this.emphasis;
    for (const list of this.byShade) list.length = 0;
    for (let i = 0; i < atoms.length; i += 4)
      this.byShade[shadeOf(Math.abs(atoms[i + 2]) + Math.abs(atoms[i + 3]))].push(i);
    context.save();
    context.beginPath();
    context.rect(wall, wall, canvas.width - 2 * wall, canvas.height - 2 * wall);
    context.clip();
    for (let shade = 0; shade < Shades; ++shade) {
      if (this.byShade[shade].length === 0) continue;
      context.fillStyle = ShadeColours[shade];
      for (const i of this.byShade[shade]) context.fillRect(x(atoms[i]) - side / 2, y(atoms[i + 1]) - side / 2, side, side);
    }
    context.restore();

    // The partition over the atoms, so an atom passing the door shows in the
    // opening; on a phone's narrow chamber it keeps five CSS pixels, to be seen.
    const thickness = Math.max(Math.round(5 * this.ratio), Math.round(scale * 1.2)) * this.emphasis;
    const jamb = Math.max(3, Math.round(3 * this.ratio));
    const band = (colour, low, high) => {
      context.fillStyle = css(colour);
      context.fillRect(x(PartitionX) - thickness / 2, y(high), thickness, y(low) - y(high));
    };
    // The wall below and above the widest door; the door's leaves within it.
    const [open, close] = doorOpening(door);
    const [widestLow, widestHigh] = doorOpening(WidestDoor);
    band(Palette.wall, 0, widestLow);
    band(Palette.wall, widestHigh, ChamberHeight);
    if (open > widestLow) {
      band(Palette.doorLeaf, widestLow, open);
      band(Palette.doorLeaf, close, widestHigh);
    }
    if (close > open) {
      context.fillStyle = css(Palette.jamb);
      for (const edge of [open, close])
        context.fillRect(x(PartitionX) - thickness / 2 - jamb, y(edge) - jamb / 3, thickness + 2 * jamb, (2 * jamb) / 3);
    }
  }
}
