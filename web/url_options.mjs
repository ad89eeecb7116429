// The page's URL parameters, for links a teacher can share and for tests:
// ?policy=temperature (any of demon's policies, or human), &pace=max or a
// number of calls per second, &lang=ru.

/** The paces offered, in calls per second; Infinity is as fast as the page can go. */
export const Paces = [5, 15, 30, 60, 120, 240, Infinity];
export const DefaultPace = 30;

/** The options in search (location.search): player, pace and language, each null when not given or not usable. */
export function urlOptions(search) {
  const parameters = new URLSearchParams(search);
  const policy = parameters.get('policy');
  const paceText = parameters.get('pace');
  let pace = null;
  if (paceText === 'max') pace = Infinity;
  else if (paceText !== null && /^\d+$/.test(paceText) && Number(paceText) > 0) pace = Math.min(Number(paceText), 1000);
  return {
    player: policy === null || policy.trim() === '' ? null : policy.trim(),
    pace,
    language: parameters.get('lang'),
  };
}
