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

function doorWhy(language, value) {
  if (/^\d+$/.test(value)) return text(language, 'whyDoorRange', { value: shownValue(value) });
  return text(language, 'whyDoorNumber', { value: shownValue(value) });
}

/**
 * The reason, in language, why the module refused the policy written;
 * moduleReason is its own, kinds the module's registry (Kordun.policyKinds).
 */
export function refusalWhy(language, written, moduleReason, kinds) {
  const nameOf = (form) => form.split(':')[0];
  const colon = written.indexOf(':');
  const name = nameOf(written);
  const argument = colon < 0 ? null : written.slice(colon + 1);
  if (name === 'planner') return text(language, 'whyPlanner');
  if (name === 'script') return text(language, 'whyScriptTyped');
  const kind = kinds.find((each) => nameOf(each.syntax) === name);
  if (kind === undefined) {
    const known = kinds.map((each) => each.example).filter(Boolean).join(', ');
    return text(language, 'whyUnknown', { name: shownValue(name), known });
  }
  const takesArgument = kind.syntax.includes(':');
  if (!takesArgument && argument !== null) return text(language, 'whyNoArgument', { name });
  if (takesArgument && argument === null) return text(language, 'whyNeedsArgument', { name, example: kind.example });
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
