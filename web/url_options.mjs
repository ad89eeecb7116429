// The page's URL parameters, for links a teacher can share and for tests:
// ?policy=temperature (any of demon's policies, or human), &pace=max or a
// number of calls per second, &goal=atoms, &lang=ru. A value the page cannot
// use is not dropped in silence: it comes back in `refused`, for the page to
// say what it did instead.

/** The paces the menu offers, in calls per second; Infinity is as fast as the page can go. */
export const Paces = [5, 15, 30, 60, 120, 240, Infinity];
export const DefaultPace = 30;
/** The slowest and fastest paces a link may ask for. */
export const SlowestPace = 1;
export const FastestPace = 1000;

/** What a scoreboard can rank by. */
export const Goals = ['temperature', 'atoms', 'entropy'];
export const DefaultGoal = 'temperature';

/**
 * A pace from its text: {pace} for "max" or a number of calls per second in
 * SlowestPace..FastestPace, else {why}: 'notNumber', 'tooSlow' or 'tooFast'.
 */
export function paceOf(text) {
  const written = String(text).trim();
  if (written.toLowerCase() === 'max') return { pace: Infinity };
  if (!/^[+]?(\d+(\.\d*)?|\.\d+)$/.test(written)) return { why: 'notNumber' };
  const pace = Number(written);
  if (pace < SlowestPace) return { why: 'tooSlow' };
  if (pace > FastestPace) return { why: 'tooFast' };
  return { pace };
}

/**
 * The options in search (location.search): player, pace, goal and language,
 * each null when not given or not usable; refused lists {parameter, value,
 * why} for each value given that cannot be used (a policy is checked by the
 * module, not here).
 */
export function urlOptions(search) {
  const parameters = new URLSearchParams(search);
  const refused = [];
  const policy = parameters.get('policy');
  let pace = null;
  const paceText = parameters.get('pace');
  if (paceText !== null) {
    const read = paceOf(paceText);
    if (read.why) refused.push({ parameter: 'pace', value: paceText, why: read.why });
    else pace = read.pace;
  }
  let goal = null;
  const goalText = parameters.get('goal');
  if (goalText !== null) {
    if (Goals.includes(goalText.trim().toLowerCase())) goal = goalText.trim().toLowerCase();
    else refused.push({ parameter: 'goal', value: goalText, why: 'unknownGoal' });
  }
  return {
    player: policy === null || policy.trim() === '' ? null : policy.trim(),
    pace,
    goal,
    language: parameters.get('lang'),
    refused,
  };
}
