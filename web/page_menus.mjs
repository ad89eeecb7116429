// The page's menus, filled in the page's language: who plays (the person,
// demon's policies named in words, a door record from a file), the pace, the
// scoreboard's goal, and the language itself (each named in its own words). A choice that is none of the menu's own
// (a link's policy, a typed one, a link's pace) gets an entry of its own.
import { Languages, numberText, text } from './i18n.mjs';
import { shownValue } from './policy_words.mjs';
import { Goals, Paces } from './url_options.mjs';

/**
 * The players the menu offers: the person, then each of demon's policies
 * that has a ready form, in the order of the module's registry.
 */
export const menuPlayers = (kordun) => ['human', ...kordun.policyKinds.map((kind) => kind.example).filter(Boolean)];

/** A player's name for people in language: "you", or the policy's name as the module's registry gives it. */
export function playerName(kordun, language, player) {
  if (player === 'human') return text(language, 'you');
  kordun.policyLanguage = language;
  return kordun.personName(player);
}
/** The menu's value for "a door record from a file". */
export const ScriptChoice = 'script';

/** The goal's name in language, as the menu and the scoreboard give it. */
export const goalName = (language, goal) => text(language, `goal${goal[0].toUpperCase()}${goal.slice(1)}`);

/**
 * Fills menu with the players of kordun's registry, player ('human', a
 * policy or 'script:NAME') chosen; script is the file's name or null.
 */
export function fillPlayerMenu(menu, kordun, language, player, script) {
  const chosen = player.startsWith('script:') ? ScriptChoice : player;
  menu.replaceChildren();
  const offered = menuPlayers(kordun);
  const players = offered.includes(chosen) || chosen === ScriptChoice ? offered : [...offered, chosen];
  for (const each of players)
    menu.append(new Option(each === 'human' ? text(language, 'human') : playerName(kordun, language, each), each));
  const file = script === null ? text(language, 'script') : `${text(language, 'script')} (${shownValue(script)})`;
  menu.append(new Option(file, ScriptChoice));
  menu.value = chosen;
  return chosen;
}

/** Fills menu with every language the page speaks, each named in itself, language chosen. */
export function fillLanguageMenu(menu, language) {
  menu.replaceChildren();
  for (const each of Languages) menu.append(new Option(text(each, 'languageName'), each));
  menu.value = language;
}

/** Fills menu with the paces, pace (calls per second, or Infinity) chosen. */
export function fillPaceMenu(menu, language, pace) {
  menu.replaceChildren();
  const paces = Paces.includes(pace) ? Paces
    : [...Paces.filter((value) => value < pace), pace, ...Paces.filter((value) => value > pace)];
  for (const value of paces)
    menu.append(new Option(value === Infinity ? text(language, 'paceMax') : numberText(language, value, 2), String(value)));
  menu.value = String(pace);
}

/** Fills menu with the goals, goal chosen. */
export function fillGoalMenu(menu, language, goal) {
  menu.replaceChildren();
  for (const each of Goals) menu.append(new Option(goalName(language, each), each));
  menu.value = goal;
}
