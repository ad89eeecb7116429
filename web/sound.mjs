// A tick for each atom that passes the door, pitched by its speed (Web
// Audio): slow atoms low, fast ones high. Off until asked for; the choice is
// remembered. The audio context is made on the first tick after the toggle,
// which browsers allow only after a person's gesture (the toggle is one).

/**
 * The pitch of a tick for an atom of speed |VX| + |VY|: two octaves, 220 to
 * 880 Hz, over the speeds of the window's colour scale ({slowest, fastest}).
 */
export function tickPitch(speed, { slowest, fastest }) {
  const t = Math.min(Math.max((speed - slowest) / (fastest - slowest), 0), 1);
  return 220 * 2 ** (2 * t);
}

/** At most this many ticks a call: at full pace a wide door lets dozens through. */
export const TicksPerCall = 6;

/** The atoms (their indices) that changed sides between sides (1 right, 0 left) and atoms, and records the new sides. */
export function passedAtoms(sides, atoms) {
  const passed = [];
  for (let i = 0, atom = 0; i < atoms.length; i += 4, ++atom) {
    const side = atoms[i] > 100 ? 1 : 0;
    if (sides[atom] !== side) passed.push(atom);
    sides[atom] = side;
  }
  return passed;
}

export class DoorSound {
  /** @param {object} speedScale the speeds the pitches span (Kordun's speedScale) */
  constructor(speedScale, AudioContextClass = globalThis.AudioContext ?? globalThis.webkitAudioContext) {
    this.speedScale = speedScale;
    this.AudioContextClass = AudioContextClass;
    this.context = null;
    this.on = false;
    this.sides = null;
    this.ticks = 0;   // ticks played, so a test can hear them
  }

  /** Starts a run's bookkeeping from its layout. */
  start(atoms) {
    this.sides = new Uint8Array(atoms.length / 4);
    for (let i = 0; i < atoms.length; i += 4) this.sides[i / 4] = atoms[i] > 100 ? 1 : 0;
  }

  /** After a call: a tick for each atom (up to TicksPerCall) that went through the door. */
  afterCall(atoms) {
    if (this.sides === null) this.start(atoms);
    const passed = passedAtoms(this.sides, atoms);
    if (!this.on || passed.length === 0 || !this.AudioContextClass) return;
    this.context ??= new this.AudioContextClass();
    const now = this.context.currentTime;
    passed.slice(0, TicksPerCall).forEach((atom, n) => {
      const speed = Math.abs(atoms[4 * atom + 2]) + Math.abs(atoms[4 * atom + 3]);
      this.tick(tickPitch(speed, this.speedScale), now + n * 0.012);
    });
  }

  tick(pitch, when) {
    const { context } = this;
    const oscillator = context.createOscillator();
    const gain = context.createGain();
    oscillator.frequency.value = pitch;
    gain.gain.setValueAtTime(0.0001, when);
    gain.gain.exponentialRampToValueAtTime(0.15, when + 0.003);
    gain.gain.exponentialRampToValueAtTime(0.0001, when + 0.04);
    oscillator.connect(gain).connect(context.destination);
    oscillator.start(when);
    oscillator.stop(when + 0.05);
    this.ticks += 1;
  }

  setOn(on) {
    this.on = on;
    if (on) this.context?.resume?.();
  }
}
