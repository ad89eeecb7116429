// The planning demon for the page, meant to run in a Web Worker: the best
// possible run from the seed layout, or from wherever a run has got to, with
// the same figures as `demon run --policy planner:GOAL`. The planner module
// (demon_planner.mjs) plans from a status block: the page hands it the
// block it plays on, and a host without one has the library module
// (B_KORDUN.mjs) make it by playing the doors so far, so the state planned
// from is always the library's own.

import { BlockSize, CallsPerRun, WidestDoor } from './kordun.mjs';

export const GOALS = ['pressure', 'temperature', 'report'];

// Loads the planner module's instance: `plannerFactory` is
// demon_planner.mjs's default export, `kordun` an instance of B_KORDUN.mjs
// for planFromLayout and planFromHere (planFromBlock needs none).
export async function createPlanner(plannerFactory, kordun = null) {
  const planner = await plannerFactory();
  let variable = 0;

  // The block after the given doors, as the library leaves it.
  function blockAfter(doorsSoFar) {
    if (!kordun) throw new Error('planning from doors needs the library module (createPlanner\'s kordun)');
    variable ||= kordun._malloc(4);
    if (doorsSoFar.length >= CallsPerRun) throw new RangeError(`a run has ${CallsPerRun} calls: nothing is left to plan`);
    kordun._M_BEGIN(variable);
    const block = new DataView(kordun.HEAPU8.buffer).getUint32(variable, true);
    for (const door of doorsSoFar) {
      if (!Number.isInteger(door) || door < 0 || door > WidestDoor)
        throw new RangeError(`a door is a whole number from 0 to ${WidestDoor}, not ${door}`);
      kordun._M_RAB(door);
    }
    return kordun.HEAPU8.slice(block, block + BlockSize);
  }

  // Plans every remaining call from the block towards the goal.
  // options: budget (seconds, default 10), seed (default 1), onProgress(spent
  // 0..1, best so far), and signal (an AbortSignal): the planning stops with
  // the best plan so far when onProgress returns true or the signal is
  // aborted by the time of a progress report.
  function planFromBlock(block, goal, options = {}) {
    const goalNumber = GOALS.indexOf(goal);
    if (goalNumber < 0) throw new RangeError(`unknown goal ${goal}: one of ${GOALS.join(', ')}`);
    if (block.length !== BlockSize) throw new RangeError(`a status block has ${BlockSize} bytes`);
    const { budget = 10, seed = 1, onProgress, signal } = options;
    planner.HEAPU8.set(block, planner._kordun_planner_block());
    planner.onPlannerProgress = (spent, best) =>
      Boolean(onProgress?.(spent, best)) || Boolean(signal?.aborted);
    let planned;
    try {
      planned = planner._kordun_planner_plan(goalNumber, budget, seed);
    } finally {
      planner.onPlannerProgress = null;
    }
    if (!planned) throw new RangeError('the block has no calls left to plan');
    const flags = planner._kordun_planner_flags();
    const doorsAt = planner._kordun_planner_doors();
    const figures = new DataView(planner.HEAPU8.buffer, planner._kordun_planner_figures(), 16);
    const stepsLeft = new DataView(block.buffer, block.byteOffset, 4).getInt32(0, true);
    return {
      goal,
      plannedAt: CallsPerRun - stepsLeft + 1, // the first call the plan sets the door of
      doors: planner.HEAPU8.slice(doorsAt, doorsAt + planner._kordun_planner_door_count()),
      value: planner._kordun_planner_value(),
      bound: planner._kordun_planner_bound(), // no doors do better
      atomBound: planner._kordun_planner_atom_bound(),
      // The exact replay's end of the run, as the library's report has it.
      figures: {
        leftAtoms: figures.getInt32(0, true),
        rightAtoms: figures.getInt32(4, true),
        leftTemperature: figures.getFloat32(8, true),
        rightTemperature: figures.getFloat32(12, true),
      },
      boundReached: (flags & 1) !== 0,
      proven: (flags & 2) !== 0, // the bound reached, or proven best by the exact solver
      stopped: (flags & 4) !== 0,
      seconds: planner._kordun_planner_seconds(),
      // S/k of the gas at the exact replay's end, as demon's ledger
      // (host/ledger) reckons it: minus the layout's, the run's ΔS/k.
      endEntropy: planner._kordun_planner_end_entropy(),
      // The report's |ΔT| figure at that end, by the host's own function.
      reportTemperatureDifference: planner._kordun_planner_report_figure(),
    };
  }

  return {
    haveExactSolver: planner._kordun_planner_have_solver() === 1,
    planFromBlock,
    planFromLayout: (goal, options) => planFromBlock(blockAfter([]), goal, options),
    // A hand-over: the doors played so far, one per call, then the planner.
    planFromHere: (doorsSoFar, goal, options) => planFromBlock(blockAfter(doorsSoFar), goal, options),
  };
}

// A figure as demon prints it: atoms as a whole number, temperatures to 15
// significant digits (C's %.15g).
export function figureText(goal, value) {
  if (goal === 'pressure') return String(Math.trunc(value));
  const exponent = value === 0 ? 0 : Math.floor(Math.log10(Math.abs(value)));
  if (exponent < -4 || exponent >= 15) {
    const [mantissa, power] = value.toExponential(14).split('e');
    const digits = mantissa.includes('.') ? mantissa.replace(/\.?0+$/, '') : mantissa;
    const sign = power.startsWith('-') ? '-' : '+';
    return `${digits}e${sign}${power.replace(/^[-+]/, '').padStart(2, '0')}`;
  }
  const fixed = value.toPrecision(15);
  return fixed.includes('.') ? fixed.replace(/\.?0+$/, '') : fixed;
}
