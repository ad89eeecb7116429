// Draws the chamber to scale: the 200 x 100 box, the partition at x = 100
// with the door open around y = 50 at its current half-width, and every atom
// as a small square coloured by its speed in the window's shades, which the
// module gives (Kordun's speedScale, StatusBlock's atomShades). y grows
// upwards, as in the library.
import { ChamberHeight, ChamberWidth, DoorCentreY, PartitionX, WidestDoor } from './kordun.mjs';
import { Palette, css } from './palette.mjs';

/** The open stretch of the partition for a door half-width: [low, high] in y, empty when shut. */
export function doorOpening(door) {
  const d = Math.min(Math.max(door, 0), WidestDoor);
  return [DoorCentreY - d, DoorCentreY + d];
}

export class ChamberView {
  /** @param {object} speedScale the window's scale of atom colours (Kordun's speedScale) */
  constructor(canvas, speedScale) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false });
    // One fill per shade, the atoms sorted into them before drawing.
    this.shadeColours = speedScale.colours.map(css);
    this.byShade = this.shadeColours.map(() => []);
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

  /** Draws atoms (X, Y, VX, VY each), in their shades (one per atom), with the door at half-width door. */
  draw(atoms, shades, door) {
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
    for (let i = 0; i < atoms.length; i += 4) this.byShade[shades[i / 4]].push(i);
    context.save();
    context.beginPath();
    context.rect(wall, wall, canvas.width - 2 * wall, canvas.height - 2 * wall);
    context.clip();
    for (let shade = 0; shade < this.byShade.length; ++shade) {
      if (this.byShade[shade].length === 0) continue;
      context.fillStyle = this.shadeColours[shade];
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
