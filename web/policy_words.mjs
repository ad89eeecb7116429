// Why a written policy was refused, in the page's language and plain words.
// The module decides what is accepted (it holds demon's own parser); this
// only says why, from the written form's shape, and falls back on the
// module's own reason where the shape does not tell.
import { text } from './i18n.mjs';

/** How many characters of a value a message quotes. */
export const QuotedLength = 40;

/**
 * A value as a message may show it: control characters and other
 * unprintables as U+FFFD, no more than longest characters, and an
 * ellipsis with the full length where it was cut.
 */
export function shownValue(value, longest = QuotedLength) {
  const characters = Array.from(String(value), (character) =>
    (/[\p{Cc}\p{Cs}\p{Co}\p{Cn}]/u.test(character) ? '\uFFFD' : character));
  if (characters.length <= longest) return characters.join('');
  return `${characters.slice(0, longest).join('')}… (${characters.length})`;
}

// The page's policies: whether each takes an argument, and an example of one.
const Kinds = {
  temperature: null, pressure: null, closed: null, open: null,
  fixed: 'fixed:7', alternate: 'alternate:0,10', random: 'random:42', script: null,
};

function doorWhy(language, value) {
  if (/^\d+$/.test(value)) return text(language, 'whyDoorRange', { value: shownValue(value) });
  return text(language, 'whyDoorNumber', { value: shownValue(value) });
}

/** The reason, in language, why the module refused the policy written; moduleReason is its own. */
export function refusalWhy(language, written, moduleReason) {
  const colon = written.indexOf(':');
  const name = colon < 0 ? written : written.slice(0, colon);
  const argument = colon < 0 ? null : written.slice(colon + 1);
  if (name === 'planner') return text(language, 'whyPlanner');
  if (name === 'script') return text(language, 'whyScriptTyped');
  if (!(name in Kinds)) return text(language, 'whyUnknown', { name: shownValue(name) });
  const example = Kinds[name];
  if (example === null && argument !== null) return text(language, 'whyNoArgument', { name });
  if (example !== null && argument === null) return text(language, 'whyNeedsArgument', { name, example });
  if (name === 'fixed') return doorWhy(language, argument);
  if (name === 'random') return text(language, 'whySeed', { value: shownValue(argument) });
  if (name === 'alternate') {
    const doors = argument.split(',');
    if (doors.length !== 2) return text(language, 'whyAlternate');
    const bad = doors.find((door) => !/^\d+$/.test(door) || Number(door) > 255);
    if (bad !== undefined) return doorWhy(language, bad);
  }
  return shownValue(moduleReason, 300);
}
