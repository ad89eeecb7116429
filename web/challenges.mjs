// The challenges: a short ladder of goals, each checked from the status
// block as the run left it (its counts and temperatures after the last
// call), never from anything the page works out for itself.
//
// The marks the ladder climbs to are demon's own figures from the layout
// every run starts from: the frame-by-frame demons' results (docs/host.md)
// and the best any doors can reach, which `demon bound` proves (the tests
// check these numbers against the built demon and module).
import { ReportScale } from './kordun.mjs';

/** The temperature demon's (right - left) x 1000, right hot, as the report computes it. */
export const TemperatureDemonFigure = 2586.418867111206;
/** The pressure demon's atoms right minus left. */
export const PressureDemonFigure = 730;
/** The best any run from the layout can do: atoms right minus left, and (right - left) x 1000 right hot. */
export const BestAtomFigure = 962;
export const BestRightHotFigure = 3524.360179901123;
/** "Right hotter": beyond chance (random doors spread about +-155; none of random:1 to random:300 reaches it). */
export const RightHotterMark = 300;
/** "A hundred more on the right". */
export const AtomMark = 100;
/** How close "near the best" must come: within 10 %. */
export const NearBestShare = 0.9;

/** The figures a challenge reads: the block's own fields after the run. */
export function finalFigures(block) {
  return {
    stepsLeft: block.stepsLeft,
    leftAtoms: block.leftAtoms,
    rightAtoms: block.rightAtoms,
    leftTemperature: block.leftTemperature,
    rightTemperature: block.rightTemperature,
  };
}

const atomDifference = (f) => f.rightAtoms - f.leftAtoms;
// The report's figure, |right - left| x 1000, taken with its sign: right hot is positive.
const rightHot = (f) => (f.rightTemperature - f.leftTemperature) * ReportScale;
const finished = (f) => f.stepsLeft === 0;

/**
 * The ladder, in order. Each check takes finalFigures() of a finished run
 * and says whether it passed; figure() is the number it judged.
 */
export const Challenges = [
  { id: 'whole-run', figure: atomDifference, check: (f) => finished(f) },
  { id: 'hundred', figure: atomDifference, check: (f) => finished(f) && atomDifference(f) >= AtomMark },
  { id: 'right-hotter', figure: rightHot, check: (f) => finished(f) && rightHot(f) >= RightHotterMark },
  { id: 'beat-temperature', figure: rightHot, check: (f) => finished(f) && rightHot(f) > TemperatureDemonFigure },
  { id: 'beat-pressure', figure: atomDifference, check: (f) => finished(f) && atomDifference(f) > PressureDemonFigure },
  {
    id: 'near-best',
    figure: rightHot,
    check: (f) => finished(f) &&
      (rightHot(f) >= NearBestShare * BestRightHotFigure || atomDifference(f) >= NearBestShare * BestAtomFigure),
  },
];

export const challengeIds = Challenges.map((challenge) => challenge.id);

/** The ids of the challenges a run's final figures pass. */
export function passedChallenges(figures) {
  return Challenges.filter((challenge) => challenge.check(figures)).map((challenge) => challenge.id);
}

/** Who played a run, as a challenge records it: a person, a typed policy, or a door record. */
export function playedBy(player) {
  if (player === 'human') return 'person';
  if (String(player).startsWith('script:')) return 'record';
  return 'policy';
}

/**
 * Progress after a run: progress maps a challenge's id to the ways it was
 * done ({person: figure, ...}); a new pass is added, a better figure kept.
 */
export function recordRun(progress, figures, player) {
  const next = structuredClone(progress ?? {});
  const by = playedBy(player);
  for (const challenge of Challenges) {
    if (!challenge.check(figures)) continue;
    const figure = challenge.figure(figures);
    next[challenge.id] ??= {};
    if (!(by in next[challenge.id]) || figure > next[challenge.id][by]) next[challenge.id][by] = figure;
  }
  return next;
}

/** The goal to offer next: the first challenge not yet done, or the last when all are. */
export function nextChallenge(progress) {
  return Challenges.find((challenge) => !progress?.[challenge.id])?.id ?? Challenges[Challenges.length - 1].id;
}

/** The mark a goal's figure must reach, and which figure it is, for the scoreboard's goal line. */
export function goalMark(id) {
  return {
    'whole-run': null,
    hundred: { figure: 'atoms', mark: AtomMark },
    'right-hotter': { figure: 'rightHot', mark: RightHotterMark },
    'beat-temperature': { figure: 'rightHot', mark: TemperatureDemonFigure, beyond: true },
    'beat-pressure': { figure: 'atoms', mark: PressureDemonFigure, beyond: true },
    'near-best': { figure: 'rightHot', mark: NearBestShare * BestRightHotFigure },
  }[id] ?? null;
}
