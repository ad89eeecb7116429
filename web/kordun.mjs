// The library in the browser and under node, for JavaScript hosts: the
// module's three exports behind begin() and step(door), and the status block
// read in place through views of the module's memory.
//
//   import factory from './B_KORDUN.mjs';
//   const kordun = await loadKordun(factory);
//   const block = kordun.begin();
//   while (block.stepsLeft > 0) kordun.step(0);
//
// Each begin() hands out a new block; the old one is never written again
// nor freed, so a host may keep reading it.

import Chamber from 'kordun-chamber';

// The chamber's numbers, as B_KORDUN.h defines them (the build reads them
// from it): the page declares none of its own.
/** Bytes in a status block. */
export const BlockSize = Chamber.KORDUN_BLOCK_SIZE;
/** Atoms in a block; each is X, Y, VX, VY as 32-bit floats. */
export const AtomCount = Chamber.KORDUN_ATOM_COUNT;
/** M_RAB calls in a run: 1..999 move the atoms, the last only ends the run. */
export const CallsPerRun = Chamber.KORDUN_CALLS_PER_RUN;
/** The door's widest half-width; the library treats wider as this. */
export const WidestDoor = Chamber.KORDUN_WIDEST_DOOR;
/** The box, in chamber units: outer walls at 0 and these. */
export const ChamberWidth = Chamber.KORDUN_CHAMBER_WIDTH;
export const ChamberHeight = Chamber.KORDUN_CHAMBER_HEIGHT;
/** The partition's X (an atom at it counts as left), and the Y the door opens around. */
export const PartitionX = Chamber.KORDUN_PARTITION_X;
export const DoorCentreY = Chamber.KORDUN_DOOR_CENTRE_Y;
/** The report shows |ΔT| times this. */
export const ReportScale = Chamber.KORDUN_REPORT_SCALE;

/** The block's field offsets as the module's compiler laid them out (block_bridge.cpp). */
function blockLayout(module) {
  const view = new Int32Array(module.HEAPU8.buffer, module._kordun_block_layout(), 7);
  const [stepsLeft, leftAtoms, rightAtoms, leftTemperature, rightTemperature, atoms, size] = view;
  if (size !== BlockSize) throw new Error(`the module's block is ${size} bytes, B_KORDUN.h says ${BlockSize}`);
  return { stepsLeft, leftAtoms, rightAtoms, leftTemperature, rightTemperature, atoms };
}

/**
 * One status block, read in place: every getter reads the block as it is
 * now. The module's memory grows when the blocks, which are never freed,
 * fill it; its old buffer is then detached, so the views are made anew
 * from the current one whenever it has changed.
 */
export class StatusBlock {
  /** @param {object} module the resolved module  @param {number} address the block's */
  constructor(module, address, layout = blockLayout(module)) {
    this.module = module;
    this.address = address;
    this.layout = layout;
    this.buffer = null;
    this.refresh();
  }

  refresh() {
    const buffer = this.module.HEAPU8.buffer;
    if (buffer === this.buffer) return;
    this.buffer = buffer;
    this.fields = new DataView(buffer, this.address, BlockSize);
    this.byteView = new Uint8Array(buffer, this.address, BlockSize);
    this.atomView = new Float32Array(buffer, this.address + this.layout.atoms, AtomCount * 4);
  }

  /** The block's 16,020 bytes, a view. */
  get bytes() { this.refresh(); return this.byteView; }
  /** X, Y, VX, VY of atom i at 4 i .. 4 i + 3, a view. */
  get atoms() { this.refresh(); return this.atomView; }
  /** 1000 after begin(), 0 once the run is over. */
  get stepsLeft() { this.refresh(); return this.fields.getInt32(this.layout.stepsLeft, true); }
  /** Atoms with X <= 100 (right after begin(), still the previous run's count). */
  get leftAtoms() { this.refresh(); return this.fields.getInt32(this.layout.leftAtoms, true); }
  /** Atoms with X > 100. */
  get rightAtoms() { this.refresh(); return this.fields.getInt32(this.layout.rightAtoms, true); }
  /** The left chamber's mean of |VX| + |VY|, a single widened to a double. */
  get leftTemperature() { this.refresh(); return this.fields.getFloat32(this.layout.leftTemperature, true); }
  /** The right chamber's mean of |VX| + |VY|. */
  get rightTemperature() { this.refresh(); return this.fields.getFloat32(this.layout.rightTemperature, true); }
  /** The report's temperature figure, |right − left| × 1000, as demon computes it (in the module). */
  get reportTemperatureDifference() { return this.module._kordun_report_temperature_difference(this.address); }
  /** S/k of the gas as it is now, as demon's entropy ledger computes it (in the module). */
  get gasEntropy() { return this.module._kordun_gas_entropy(this.address); }
  /** One chamber ('left' or 'right') as the ledger takes it: { atoms, energy, entropy (S/k) }. */
  chamberEntropy(chamber) {
    const address = this.module._kordun_chamber_entropy(this.address, ['left', 'right'].indexOf(chamber));
    const [atoms, energy, entropy] = new Float64Array(this.module.HEAPU8.buffer, address, 3);
    return { atoms, energy, entropy };
  }
  /** S/k by which the gas falls short of itself mixed at equilibrium (never above 0), in the module. */
  get equilibriumDeficit() { return this.module._kordun_equilibrium_deficit(this.address); }

  /** Each atom's shade on the window's speed scale (speedScale), in the block's order: a view, valid until the next call. */
  get atomShades() {
    return new Uint8Array(this.module.HEAPU8.buffer, this.module._kordun_atom_shades(this.address), AtomCount);
  }

  /**
   * How the speeds |VX| + |VY| of chamber ('left', 'right' or 'whole') spread
   * now, as the window counts them (in the module): { counts, atoms }, counts
   * per bin of 0.5 from 0.2 to 10.2.
   */
  speedHistogram(chamber) {
    const address = this.module._kordun_speed_histogram(this.address, ['left', 'right', 'whole'].indexOf(chamber));
    const view = new Int32Array(this.module.HEAPU8.buffer, address);
    return { counts: Array.from(view.subarray(2, 2 + view[0])), atoms: view[1] };
  }

}

/** The library's module, as a host uses it. */
export class Kordun {
  /** @param {object} module the resolved module of B_KORDUN.mjs's factory */
  constructor(module) {
    this.module = module;
    this.pointer = module._malloc(4);  // the host's TStatusBlock* variable
    this.layout = blockLayout(module);
    /** The current block, null before the first begin(). */
    this.block = null;
    this.scale = null;
  }

  /** M_BEGIN: starts a run in a new block and returns it (null if none could be had). */
  begin() {
    this.module._M_BEGIN(this.pointer);
    const address = new DataView(this.module.HEAPU8.buffer).getUint32(this.pointer, true);
    this.block = address === 0 ? null : new StatusBlock(this.module, address, this.layout);
    return this.block;
  }

  /** M_RAB: one call with the door at half-width door (0..255); after the run, the report. */
  step(door) { this.module._M_RAB(door & 0xff); }

  /**
   * Who sees the library's report: a function given each text (UTF-8, LF
   * breaks) in turn, or null for the platform's own (window.alert in a
   * browser, standard error under node).
   */
  set showMessage(handler) { this.module.kordunShowMessage = handler ?? undefined; }

  /**
   * Chooses one of demon's policies by its written form ("temperature",
   * "alternate:0,10"). Returns "" or the reason it was refused.
   */
  choosePolicy(text) {
    return this.withText(text, (address) => this.module._kordun_policy_choose(address));
  }

  /** Chooses a script policy from a file's name and text; "" or the reason. */
  choosePolicyScript(name, text) {
    return this.withText(name, (nameAddress) =>
      this.withText(text, (textAddress) => this.module._kordun_policy_choose_script(nameAddress, textAddress)));
  }

  /**
   * What the last accepted choice will likely not do as meant, as demon run
   * warns of it (a door record with no door, or more doors than calls); "" when nothing.
   */
  get policyWarning() { return this.module.UTF8ToString(this.module._kordun_policy_warning()); }

  /** The language of the policies' messages and names from now on: "en", "ru", "de", ... */
  set policyLanguage(language) {
    this.withText(language, (address) => {
      this.module._kordun_policy_language(address);
      return '';
    });
  }

  /**
   * The policies the module has, in the order to offer them, as demon's
   * registry lists them: how each is written ("fixed:N") and its ready form
   * ("fixed:10"; "" where it needs a file).
   */
  get policyKinds() {
    return this.module.UTF8ToString(this.module._kordun_policy_kinds()).split('\n').filter(Boolean)
      .map((line) => { const [syntax, example] = line.split('\t'); return { syntax, example }; });
  }

  /** A policy as written ("alternate:0,10") named for people in the policies' language. */
  personName(written) {
    return this.withText(written, (address) => this.module.UTF8ToString(this.module._kordun_policy_person_name(address)));
  }

  /** The chosen policy's written form ("" before the first choice). */
  get policyName() { return this.module.UTF8ToString(this.module._kordun_policy_name()); }

  /**
   * The shortest text that reads back as value (as the single nearest it
   * when single), fixed or scientific whichever is shorter: demon's own
   * numbers in its files, written by its code in the module.
   */
  shortestText(value, single = false) {
    return this.module.UTF8ToString(this.module._kordun_shortest_text(value, single ? 1 : 0));
  }

  /**
   * The window's scale of atom colours, read once from the module: the
   * speeds |VX| + |VY| it spans and the [r, g, b] of each of its shades,
   * slowest first (StatusBlock's atomShades index them).
   */
  get speedScale() {
    if (!this.scale) {
      const module = this.module;
      const [slowest, fastest] = new Float64Array(module.HEAPU8.buffer, module._kordun_speed_range(), 2);
      const address = module._kordun_shade_colours();
      const bytes = module.HEAPU8.slice(address + 1, address + 1 + 3 * module.HEAPU8[address]);
      const colours = Array.from({ length: bytes.length / 3 }, (_, shade) => Array.from(bytes.subarray(3 * shade, 3 * shade + 3)));
      this.scale = { slowest, fastest, colours };
    }
    return this.scale;
  }

  /** The shade of an atom of speed |VX| + |VY| on that scale, as the window sorts it. */
  speedShade(speed) { return this.module._kordun_speed_shade(speed); }

  /** Starts the chosen policy over: call it after every begin(). */
  resetPolicy() { this.module._kordun_policy_reset(); }

  /** The chosen policy's door for call (1..1000), from the current block. */
  decide(call) { return this.module._kordun_policy_decide(call); }

  withText(text, use) {
    const size = this.module.lengthBytesUTF8(text) + 1;
    const address = this.module._malloc(size);
    this.module.stringToUTF8(text, address, size);
    try {
      const result = use(address);
      if (typeof result === 'string') return result;
      return result === 1 ? '' : this.module.UTF8ToString(this.module._kordun_policy_error());
    } finally {
      this.module._free(address);
    }
  }
}

/**
 * Resolves the module and wraps it. factory is B_KORDUN.mjs's default
 * export; options go to it (emscripten's usual settings).
 */
export async function loadKordun(factory, options = {}) {
  return new Kordun(await factory(options));
}
