// Every text the page shows, written in English here (each English text is
// its msgid in po/demon.pot) and translated in po/LANG.po, which the build
// turns into the catalogs module the page inlines. The library's own report
// is not here: it is the library's Russian text, shown as it gives it.
import Catalogs from 'kordun-catalogs';

// Marks a text for the catalogs (xgettext's keyword); the text is looked up later.
const N_ = (english) => english;

/** The languages the page speaks: English, then every catalog's. */
export const Languages = ['en', ...Object.keys(Catalogs).sort()];

const English = {
  title: N_("Maxwell's demon"),
  // TRANSLATORS: the language's own name, as the language menu lists it: Deutsch, Français.
  languageName: N_("English"),
  subtitle: N_("1000 atoms, one door: sort the fast ones to the right"),
  language: N_("Language"),
  chamber: N_("The chamber: left and right halves, the door in the partition, atoms coloured by speed"),
  hintHuman: N_("Hold Space, or press and hold on the chamber, to open the door"),
  hintHumanTouch: N_("Touch and hold the chamber to open the door"),
  hintPaused: N_("Paused. Space only shows the door here: N makes one turn with it, P plays on"),
  hintPausedTouch: N_("Paused. Holding the chamber only shows the door: Step makes one turn with it, Play goes on"),
  hintWatch: N_("Press Play to watch: {player}"),
  watching: N_("Playing: {player}"),
  player: N_("Who plays"),
  human: N_("You: hold the door yourself"),
  you: N_("you"),
  script: N_("Doors from a file…"),
  scriptFile: N_("File with one door per turn"),
  policyText: N_("Your own rule, written as for the demon program"),
  use: N_("Use"),
  doorWidth: N_("Door half-width"),
  pace: N_("Pace (turns per second)"),
  paceMax: N_("as fast as possible"),
  goal: N_("Goal for the scoreboard"),
  goalTemperature: N_("fast atoms right (temperature difference)"),
  goalAtoms: N_("more atoms right (atom difference)"),
  goalEntropy: N_("most sorting (entropy fall)"),
  play: N_("Play"),
  pause: N_("Pause"),
  step: N_("Step"),
  restart: N_("Restart"),
  keys: N_("Keys: hold Space to open the door · Up and Down set its width · P plays or pauses · N makes one turn · R starts again"),
  call: N_("Turn {call} of 1000"),
  door: N_("door {door}"),
  doorShut: N_("door shut"),
  left: N_("Left"),
  right: N_("Right"),
  atoms: N_("atoms"),
  temperature: N_("temperature"),
  legendTitle: N_("Atom colour: speed |VX| + |VY|, in chamber units per step"),
  slow: N_("slow"),
  fast: N_("fast"),
  counts: N_("Atoms in each chamber"),
  temperatures: N_("Temperature (mean |VX| + |VY|)"),
  entropy: N_("Entropy change of the gas, ΔS/k"),
  doorPlot: N_("Door half-width"),
  histograms: N_("Speeds |VX| + |VY| in each chamber, against the start"),
  histogramStart: N_("at the start"),
  ledger: N_("Entropy ledger"),
  ledgerChange: N_("ΔS/k of the gas since the start: {change}"),
  ledgerBits: N_("Least information the demon must have recorded: {bits} bits, each costing kT ln 2 to erase"),
  ledgerNoFall: N_("The entropy has not fallen: the demon owes no information yet"),
  ledgerCaveat: N_("Each chamber is taken as an ideal two-dimensional gas, S/k = N ln(A/N) + N ln(E/N) + const. The atoms never collide, so their speeds never settle into equilibrium: this is an estimate of the entropy of gases at the chambers' energies, not the equilibrium entropy of this gas."),
  scoreboard: N_("Scoreboard"),
  scoreboardNote: N_("Every run starts from the same atoms. Best first by the goal you chose: {goal}. The column marked ▼ is the one that ranks."),
  closedNote: N_("Why the closed door still shows {atoms} atoms and a temperature difference of {temperature}: five atoms start exactly on the partition. They count as left, and the partition does not stop an atom that stands on it, so they go right in the first step whatever the door. The two halves also never start at exactly the same temperature. So even a demon that does nothing leaves small differences."),
  rank: N_("#"),
  who: N_("Who played"),
  atomDifference: N_("Atoms right − left"),
  temperatureDifference: N_("Temperature difference × 1000"),
  entropyChange: N_("ΔS/k"),
  thisRun: N_("this run"),
  reportHeading: N_("What the library's two message boxes said"),
  reportDone: N_("“{text}”: that is all, the run is over."),
  reportResult: N_("“Результат”, the result: the atom difference is {atoms} (right minus left) and the temperature difference is {temperature}, the gap between the two halves' mean speeds times 1000."),
  downloads: N_("Downloads"),
  downloadCsv: N_("Table (CSV)"),
  downloadRecord: N_("Doors of every turn"),
  downloadJson: N_("Summary (JSON)"),
  loading: N_("Loading the chamber…"),
  noModule: N_("This browser cannot run the chamber: the page needs WebAssembly, which it lacks or has switched off. Open the page in an up-to-date Chrome, Edge, Firefox or Safari."),
  badPolicy: N_("That demon cannot be used: “{policy}”: {why}"),
  badScript: N_("That file cannot be used: {error}"),
  badLinkPolicy: N_("The link asks for policy=“{value}”, which cannot be used: {why}. Nothing has started: pick who plays."),
  badLinkPace: N_("The link asks for pace=“{value}”, which cannot be used: {why}. The page plays at {pace} turns per second."),
  badLinkGoal: N_("The link asks for goal=“{value}”, which is not a goal: use temperature, atoms or entropy. The scoreboard ranks by temperature difference."),
  whyUnknown: N_("there is no demon called “{name}”; try temperature, pressure, closed, open, fixed:7, alternate:0,10 or random:42"),
  whyPlanner: N_("the planning demon plays only in the demon program, not on this page"),
  whyNoArgument: N_("“{name}” takes nothing after it: write just {name}"),
  whyNeedsArgument: N_("“{name}” needs something after a colon, like {example}"),
  whyDoorNumber: N_("“{value}” is not a door half-width: a whole number from 0 to 255"),
  whyDoorRange: N_("{value} is too wide: a door half-width is a whole number from 0 to 255"),
  whyAlternate: N_("alternate needs two door half-widths with a comma between them, like alternate:0,10"),
  whySeed: N_("the random demon's series is a whole number from 0 to 4294967295, not “{value}”"),
  whyScriptTyped: N_("a file of doors cannot be typed in: choose “Doors from a file…” under Who plays"),
  typeSomething: N_("Type a rule first, like fixed:7 or alternate:0,10."),
  paceNotNumber: N_("it is not a number"),
  paceTooSlow: N_("the slowest pace is 1 turn per second"),
  paceTooFast: N_("the fastest pace is 1000 turns per second (or max)"),
  scriptNote: N_("Note: {warning}"),
  scriptTooBig: N_("{name} is {size} bytes: far too big for a list of doors (a run has 1000 turns)"),
  scriptBinary: N_("{name} is not text: a list of doors holds one whole number per line"),
  finished: N_("The run is over: see the scoreboard below."),
  noBlock: N_("The library could not start another run: the page has no memory left. Reload it."),
  noFile: N_("no file chosen"),
};

/** Names of the players for people; {n}, {a}, {b} and {name} from the written form. */
const PlayerNames = {
  temperature: N_("temperature demon"),
  pressure: N_("pressure demon"),
  closed: N_("closed door"),
  open: N_("open door"),
  fixed: N_("door always open {n} wide"),
  alternate: N_("door {a} and {b} wide in turn"),
  random: N_("door at random (series {n})"),
  script: N_("doors from the file {name}"),
};

/** The page's language: the URL's lang= when it is one we have, else the browser's first we have, else English. */
export function chooseLanguage(requested, browserLanguages = []) {
  const primary = (tag) => String(tag ?? '').toLowerCase().split(/[-_]/)[0];
  if (Languages.includes(primary(requested))) return primary(requested);
  for (const tag of browserLanguages) if (Languages.includes(primary(tag))) return primary(tag);
  return 'en';
}

/** english in language: its translation where the catalog has one. */
function translated(language, english) {
  const found = Catalogs[language]?.messages[english];
  return typeof found === 'string' && found !== '' ? found : english;
}

/** The text of key in language, with {name} filled from values. */
export function text(language, key, values = {}) {
  if (!(key in English)) throw new Error(`no text ${key}`);
  const template = translated(language, English[key]);
  return template.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
}

/** A player's name for people: the demon's own name where it has one, else its written form. */
export function playerName(language, player) {
  if (player === 'human') return text(language, 'you');
  const names = Object.fromEntries(Object.entries(PlayerNames).map(([kind, name]) => [kind, translated(language, name)]));
  if (names[player] && !player.includes(':') && !['fixed', 'alternate', 'random', 'script'].includes(player))
    return names[player];
  const [, kind, argument] = /^(\w+):(.*)$/s.exec(player) ?? [];
  const numbers = /^\d+$/.test(argument ?? '') ? [argument] : (/^(\d+),(\d+)$/.exec(argument ?? '') ?? []).slice(1);
  const fill = (template, values) => template.replace(/\{(\w+)\}/g, (whole, name) => values[name] ?? whole);
  if ((kind === 'fixed' || kind === 'random') && numbers.length === 1) return fill(names[kind], { n: numbers[0] });
  if (kind === 'alternate' && numbers.length === 2) return fill(names[kind], { a: numbers[0], b: numbers[1] });
  if (kind === 'script' && argument !== '') return fill(names[kind], { name: argument });
  return player;
}

/** The keys language has a translation for (every key in English), so a test can prove each language complete. */
export const textKeys = (language) =>
  Object.keys(English).filter((key) => language === 'en' || Catalogs[language]?.messages[English[key]] !== undefined);

/** A number for people in language: its own separator, at most digits after it. */
export function numberText(language, value, digits = 2) {
  // English as written in Britain, every other language as its own.
  return new Intl.NumberFormat(language === 'en' ? 'en-GB' : language, {
    maximumFractionDigits: digits,
    minimumFractionDigits: 0,
  }).format(value);
}

/**
 * Puts language's texts into document: data-i18n sets an element's text,
 * data-i18n-label its aria-label, and the html element's lang follows.
 */
export function applyTexts(document, language) {
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-i18n]'))
    element.textContent = text(language, element.dataset.i18n);
  for (const element of document.querySelectorAll('[data-i18n-label]'))
    element.setAttribute('aria-label', text(language, element.dataset.i18nLabel));
  document.title = text(language, 'title');
}
