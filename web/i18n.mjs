// Every text the page shows, written in English here (each English text is
// its msgid in po/demon.pot) and translated in po/LANG.po, which the build
// turns into the catalogs module the page inlines. The library's own report
// is not here: it is the library's Russian text, shown as it gives it.
import Catalogs from 'kordun-catalogs';

// Marks a text for the catalogs (xgettext's keyword); the text is looked up later.
const N_ = (english) => english;
// Marks a text whose words follow a count, as gettext's ngettext: its English
// for one and for more (xgettext's keyword NP_:1,2). The count is the value
// {count}, which the text writes in the language's own digits.
const NP_ = (singular, plural) => ({ singular, plural });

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
  // TRANSLATORS: the name of the page's row of buttons and menus, for screen readers.
  controls: N_("Controls"),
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
  keys: N_("Keys: hold Space to open the door · Up and Down set its width · P plays or pauses · N makes one turn · R starts again · B hands the door to the planning demon"),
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
  ledgerBits: N_("Least information the demon must have recorded: {bits} bits, each costing at least kT ln 2 to erase"),
  ledgerNoFall: N_("The entropy has not fallen: the demon owes no information yet"),
  ledgerCaveat: N_("Each chamber is taken as an ideal two-dimensional gas, S/k = N ln(A/N) + N ln(E/N) + const. The atoms never collide, so their speeds never settle into equilibrium: this is an estimate of the entropy of gases at the chambers' energies, not the equilibrium entropy of this gas."),
  scoreboard: N_("Scoreboard"),
  scoreboardNote: N_("Every run starts from the same atoms. Best first by the goal you chose: {goal}. The column marked ▼ is the one that ranks."),
  closedNote: NP_("Why the closed door still shows {count} atom and a temperature difference of {temperature}: five atoms start exactly on the partition. They count as left, and the partition does not stop an atom that stands on it, so they go right in the first step whatever the door. The two halves also never start at exactly the same temperature. So even a demon that does nothing leaves small differences.",
    "Why the closed door still shows {count} atoms and a temperature difference of {temperature}: five atoms start exactly on the partition. They count as left, and the partition does not stop an atom that stands on it, so they go right in the first step whatever the door. The two halves also never start at exactly the same temperature. So even a demon that does nothing leaves small differences."),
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
  // TRANSLATORS: {known} lists the ready forms of demon's policies: temperature, pressure, ..., random:1.
  whyUnknown: N_("there is no demon called “{name}”; try one of {known}"),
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
  scriptTooBig: NP_("{name} is {count} byte: far too big for a list of doors (a run has 1000 turns)",
    "{name} is {count} bytes: far too big for a list of doors (a run has 1000 turns)"),
  scriptBinary: N_("{name} is not text: a list of doors holds one whole number per line"),
  finished: N_("The run is over: see the scoreboard below."),
  noBlock: N_("The library could not start another run: the page has no memory left. Reload it."),
  noFile: N_("no file chosen"),
  // The planning demon's best possible runs (best_possible.mjs).
  plannerName: N_("the planning demon (the report's figure)"),
  bestHeading: N_("Best possible: the planning demon, whole run"),
  bestHeadingFrom: N_("Best possible from turn {call} on"),
  bestNote: N_("What a demon that sees the whole run ahead could reach, each goal on its own, planned beside the run without slowing it."),
  bestWaiting: N_("Planned once the run plays."),
  bestPlanning: N_("Planning {goal}: best so far {best}"),
  bestPlanningStart: N_("Planning {goal}…"),
  bestHandingOver: N_("The run waits while the planning demon plans from turn {call}."),
  bestDone: N_("Planned."),
  bestSuspended: N_("Planning goes on when a run plays, or now with “Plan now”."),
  bestStoppedNote: N_("Planning stopped."),
  bestUnavailable: N_("The planning demon cannot run in this browser: {why}"),
  bestNoPlanner: N_("This copy of the page has no planning demon."),
  bestGoal: N_("Goal"),
  bestAtoms: N_("Atoms right − left"),
  bestTemperature: N_("Temperature difference × 1000"),
  bestBound: N_("Bound"),
  bestProof: N_("Plan"),
  plannerGoalReport: N_("report: either side hot"),
  plannerGoalPressure: N_("pressure: atoms right"),
  plannerGoalTemperature: N_("temperature: right side hot"),
  bestProven: N_("proven best"),
  bestFound: N_("best found"),
  bestReachedWhy: N_("The bound is reached: no run does better."),
  bestProvenWhy: N_("The exact solver proved that no run does better."),
  bestFoundWhy: N_("Not proven: no run does better than the bound, and this plan may not reach it."),
  // The best possible rows beside a finished run's scoreboard (scoreboard_best.mjs).
  // TRANSLATORS: {goal} is a goal's name ("pressure: atoms right"), {proof} "proven best".
  scoreBestProven: N_("{goal} ({proof})"),
  // TRANSLATORS: {proof} is "best found"; {bound} the figure no run of that goal beats.
  scoreBestFound: N_("{goal} ({proof}; bound {bound})"),
  scoreBestPlanning: N_("{goal} (planning…)"),
  scoreBestMissing: N_("{goal} (not planned)"),
  handOver: N_("Hand over to the planner"),
  stopPlanning: N_("Stop planning"),
  planAgain: N_("Plan again"),
  planNow: N_("Plan now"),
  // The lesson's: the first-visit card, the challenges, the physics panel,
  // the information bill, sharing, the keyboard help and About, the
  // classroom options and the printed worksheet.
  helpButton: N_("Help"),
  keysButton: N_("Keys"),
  aboutButton: N_("About"),
  close: N_("Close"),
  firstTitle: N_("Can you sort a gas?"),
  firstWhat: N_("This box holds 1000 gas atoms, split in two by a wall with a door. You are Maxwell's demon: open the door when a fast atom is about to pass to the right or a slow one to the left, and the right side gets hot while the left gets cold."),
  firstTry: N_("To start: hold Space (or touch and hold the chamber) to open the door; get the fast atoms to the right. Fast atoms are yellow, slow ones purple."),
  firstPicture: N_("The chamber: a fast yellow atom passes the open door to the right, a slow purple atom stays on the left"),
  firstStart: N_("Start"),
  challenges: N_("Challenges"),
  challengeGoal: N_("Challenge"),
  challengeNote: N_("Each goal is checked from the library's status block at the end of a run. Done goals are kept in this browser."),
  'challenge-whole-run': N_("Play a whole run (1000 turns) and read the library's report"),
  'challenge-hundred': N_("End with at least 100 more atoms on the right than on the left"),
  'challenge-right-hotter': N_("Make the right chamber hotter: ΔT × 1000 of at least 300, right hot"),
  'challenge-beat-temperature': N_("Beat the temperature demon: ΔT × 1000 above 2586.4, right hot"),
  'challenge-beat-pressure': N_("Beat the pressure demon: more than 730 atoms right minus left"),
  'challenge-near-best': N_("Come within a tenth of the best possible run: ΔT × 1000 of 3172 (best 3524.36) or 866 atoms (best 962)"),
  challengeDone: N_("done by {who}"),
  challengeOpen: N_("not yet"),
  byPerson: N_("a person"),
  byPolicy: N_("an automatic demon (a policy)"),
  byRecord: N_("a door record"),
  challengePassed: N_("Goal reached: {goal}"),
  challengeMissed: N_("Goal not reached this time: {goal}"),
  markLine: N_("Goal: {mark}"),
  markAtoms: N_("atoms R − L {op} {mark}"),
  markRightHot: N_("ΔT × 1000 {op} {mark}, right hot"),
  markWhole: N_("finish the run"),
  openNote: N_("Why the open door shows +26, not 0: at first every atom moves to the right, so the flow through the door runs right (+138 at turn 100); once the atoms have bounced off the end walls their directions are mixed, and the difference swings up and down by chance. +26 is within what chance gives, about ±32 for 1000 atoms. More under “The physics, explained”."),
  physics: N_("The physics, explained"),
  physicsDemonTitle: N_("What the demon does, and why it seems to break the second law"),
  physicsDemon: N_("A gas is many atoms flying about at different speeds; its temperature goes with how fast they move. James Clerk Maxwell (Theory of Heat, 1871) imagined a tiny being at a door in a wall across the gas. It opens the door only to let fast atoms go right and slow atoms go left. It does no work on the gas, yet the right side ends hot and the left cold, and a difference in temperature can drive an engine. The second law of thermodynamics says an isolated gas never sorts itself like that: its entropy never falls."),
  physicsEntropyTitle: N_("Why the gas's entropy falls as the demon sorts"),
  physicsEntropy: N_("Entropy counts the ways the atoms could be arranged and still look the same from outside. A mixed gas can be arranged in far more ways than a sorted one. The ledger treats each half as an ideal gas in two dimensions, S/k = N ln(A/N) + N ln(E/N) + constant, for N atoms with kinetic energy E on the area A. Crowding atoms into one half, or the energy into one half, makes the sum smaller: ΔS falls below 0."),
  physicsEntropyCaveat: N_("The caveat: these atoms never collide, so their speeds never settle into equilibrium. The ledger's figure is the entropy that gases with the halves' atoms and energies would have: an estimate, not the entropy of this gas as it is."),
  physicsLawTitle: N_("Why the demon does not really break the law"),
  physicsLaw: N_("To open the door at the right moments the demon must watch the atoms and remember what it did: which atoms it let through. Leo Szilard (1929) showed that one bit of information can lower the entropy by at most k ln 2, so a fall of ΔS takes at least −ΔS/(k ln 2) bits. Rolf Landauer (1961) showed that erasing one bit costs at least kT ln 2 of work, given off as heat, and Charles Bennett (1982) concluded that the demon pays when it clears its memory to go on: the entropy it takes from the gas returns when its record is erased, so the second law holds."),
  physicsLab: N_("Both are seen in the laboratory: Bérut and colleagues (Nature, 2012) measured the heat of erasing one bit stored in a glass bead held in a double well made by a laser: it approached kT ln 2 as the erasure was made slower; Toyabe and colleagues (Nature Physics, 2010) watched a tiny particle and, acting on what they saw, made it climb a staircase of energy: information turned into work, as the demon's would be."),
  physicsLimitsTitle: N_("What this model leaves out"),
  physicsLimits1: N_("The atoms never collide, so the gas never settles: every atom keeps its speed all run, the speeds never mix into the spread of a real gas, a sorted gas stays sorted while the door is shut, and an open door mixes the halves only as the end walls turn the atoms back."),
  physicsLimits2: N_("Every run starts from the same layout, and every atom is moving up and to the right at first (both its speeds are positive)."),
  physicsLimits3: N_("The page's \"temperature\" is a half's mean of |VX| + |VY|: a measure of speed, not the kinetic temperature. In two dimensions kT is the mean of (VX² + VY²)/2 per atom (mass 1): about 9.05 here in the chamber's units, against a \"temperature\" of about 5.3."),
  physicsDoorsTitle: N_("The closed door's −16 and the open door's +26"),
  physicsClosed: N_("With the door shut all run, the report says −16 atoms (508 left, 492 right). The layout has 513 atoms at X ≤ 100, which the library counts as left, and 487 right. Five of the 513 sit exactly on the wall, X = 100; the wall turns back only atoms that would cross it, and these move right on the first turn. After that nothing passes: 492 − 508 = −16. Its ΔT × 1000 of 35 is the layout's own: the right half's atoms happen to be a little faster."),
  physicsOpen: N_("With the door wide open all run, the report says +26 (487 left, 513 right). At first every atom moves up and to the right, so the flow through the door runs right: 138 more atoms on the right at turn 100. Only the end walls turn atoms back, so it takes a couple of hundred turns for their directions to mix (in a real gas collisions would mix them at once); from then on atoms pass both ways and the difference swings by chance (−4 at turn 400). Chance alone gives about ±32 (the square root of 1000) for the difference of 1000 atoms each as likely on either side, so +26 is no sorting; its entropy change since the start, −0.03, is as small."),
  bill: N_("The demon's information bill"),
  billLeast: N_("Least information the sorting needs, −ΔS/(k ln 2), with ΔS measured against the mixed gas at the same energy: {bits} bits"),
  billRecord: N_("What the door record holds (its doors coded by how often each occurs): {bits} bits"),
  billWork: N_("Work the sorted gas could give back, W = E (1 − e^(ΔS/(Nk))): {work} kT, or {energy} in the chamber's units"),
  billEnergy: N_("The gas's energy E = Σ (VX² + VY²)/2 = {energy} (atoms of mass 1), so kT = E/N = {kT} in the chamber's units: not the page's \"temperature\""),
  billErasure: N_("Cost of erasing the record: at least {cost} kT (of the least information alone: {least} kT)"),
  billBitsPlot: N_("Bits over the run: least needed, and held by the door record"),
  billWorkPlot: N_("Work back and erasure cost over the run, in kT"),
  billAssumptions: N_("Assumptions: each half is an ideal two-dimensional gas (the ledger's estimate). ΔS here is how far the gas's entropy falls short of the same gas mixed at equilibrium, at the same energy and volume; it is never above 0, and the layout itself starts 0.35 k short (the ledger counts from the start instead). The energy comes from the atoms' speeds and never changes; kT = E/N, as for a 2D gas at equilibrium. W is the most a reversible engine could take from the sorted gas alone, ending it mixed; the record is erased into surroundings at the gas's temperature. Since 1 − e^x ≤ −x, W ≤ −TΔS, which is kT ln 2 for each bit of the least information: the bill always covers the work. A gas left alone falls about 1 k (1.4 bits) short by chance, so the closed and open doors' fraction of a bit is owed by no record. The random door writes the most and sorts nothing; the planner sorts the most."),
  share: N_("Share"),
  shareButton: N_("Make a share link"),
  shareLink: N_("Share link"),
  shareNote: N_("The link holds this run's doors and the goal, inside the link itself: nothing is sent anywhere. Opening it replays the run exactly."),
  shareCopied: N_("The link is copied."),
  shareMade: N_("The link is ready below."),
  shareOpened: NP_("A shared run: replaying its {count} door.", "A shared run: replaying its {count} doors."),
  shareMatches: N_("The replay ended in the same block as the shared run (fingerprint {fingerprint})."),
  shareDiffers: N_("The replay ended in a different block ({got}) from the shared run ({expected})."),
  shareGoal: N_("A shared goal: {goal}"),
  shareDamaged: N_("This shared link is damaged ({reason}): nothing was started. Ask for the link again."),
  'shareError-damaged': N_("its contents do not match their checksum"),
  'shareError-form': N_("it is not a link this page made"),
  'shareError-version': N_("it was made by a newer page"),
  classroom: N_("Classroom"),
  sound: N_("Sound: a tick for each atom through the door"),
  projector: N_("Projector mode: larger atoms, thicker lines, high contrast"),
  announce: N_("Announce the counts for screen readers"),
  announceEvery: N_("every"),
  announceCalls: N_("turns"),
  // TRANSLATORS: {left} and {right} are counts of atoms, as "508 atoms" says them.
  announcement: N_("Turn {call}: left {left} at {leftTemperature}, right {right} at {rightTemperature}."),
  // TRANSLATORS: {left} and {right} are counts of atoms, as "508 atoms" says them.
  announcementEnd: N_("The run is over: left {left} at {leftTemperature}, right {right} at {rightTemperature}."),
  atomCount: NP_("{count} atom", "{count} atoms"),
  printWorksheet: N_("Print the worksheet"),
  keysTitle: N_("Keys and gestures"),
  keysPage: N_("On this page"),
  keysWindow: N_("In the window (demon play)"),
  keysKey: N_("Key or gesture"),
  keysAction: N_("What it does"),
  keyHold: N_("holds the door open; letting go shuts it"),
  keyWidth: N_("the door's half-width, one unit at a time"),
  keyTab: N_("moves between the controls; Enter or Space presses a button"),
  keyWidthWindow: N_("the half-width Space opens to, 0 to 25"),
  keyWidthFive: N_("the half-width, five units at a time"),
  keyPause: N_("pause or go on"),
  keyStep: N_("one turn while paused"),
  keyRestart: N_("restart from the same layout"),
  keyPlanner: N_("the planning demon takes over from this turn"),
  keyNextDemon: N_("hands the door to the next demon"),
  keyPace: N_("turns per second, in steps of five"),
  keyEye: N_("the demon's eye on or off"),
  keySave: N_("saves the run: its door record and table"),
  keyScreenshot: N_("a screenshot"),
  keyQuit: N_("quit"),
  gestureMouse: N_("mouse: press and hold on the chamber"),
  gestureTouch: N_("finger: touch and hold the chamber"),
  gestureWheel: N_("mouse wheel over the chamber"),
  aboutTitle: N_("About"),
  aboutVersion: N_("B_KORDUN {version}: Maxwell's demon as a plug-in library, and this page."),
  aboutModel: N_("The model: 1000 atoms in a 200 × 100 box, split at x = 100 by a wall with a door around y = 50 of half-width 0 to 25. The atoms fly straight and bounce off the walls; they never collide. A run is 1000 turns, each one call of the library; the library reports the atom and temperature differences at the end. The page runs the library itself, built for the browser, bit for bit as on Linux and Windows."),
  aboutLicence: N_("Licence: none has been granted. All rights in B_KORDUN, demon and this page are reserved by the B_KORDUN developers (developers@b-kordun.org): ask them before you redistribute it. The page also holds CaDiCaL (MIT licence) in its planner and wasm-feature-detect (Apache License 2.0)."),
  aboutCite: N_("To cite: B_KORDUN developers, B_KORDUN {version}: a Maxwell's demon simulation (the library, the demon host and demon.html), 2026; name a run by its door record or share link."),
  aboutDocs: N_("Documented in the project's folder: README.md (the library and its status block), docs/host.md (the command line demon run), docs/play.md (the window), docs/web.md (this page), docs/teaching.md (a lesson with this page)."),
  worksheetTitle: N_("Maxwell's demon: worksheet"),
  worksheetName: N_("Name: ____________________   Date: __________"),
  worksheetIntro: N_("Open demon.html. You are the demon: hold Space (or touch the chamber) to open the door. Write each result from the scoreboard at the end of the run."),
  worksheetTask1: N_("1. Play a whole run with the door shut (choose \"closed door\"). Atoms R − L: ______  ΔT × 1000: ______"),
  worksheetTask2: N_("2. Play with the door always open. Atoms R − L: ______  Does the gas even out? ______"),
  worksheetTask3: N_("3. By hand: end with 100 more atoms on the right. Your atoms R − L: ______"),
  worksheetTask4: N_("4. By hand: make the right chamber hotter (ΔT × 1000 at least 300, right hot). Yours: ______"),
  worksheetTask5: N_("5. Watch the temperature demon and the random door. Which writes more bits in its door record? Which sorts more?"),
  worksheetQ1: N_("Q1. Why did the closed door not give 0 atoms difference?"),
  worksheetQ2: N_("Q2. The ledger's ΔS fell. Why does this not break the second law? Use the words \"record\" and \"erase\"."),
  worksheetQ3: N_("Q3. The bill shows the least information and the work back. Why can the work back never exceed kT ln 2 per bit?"),
  worksheetQ4: N_("Q4. Name one thing this model leaves out that a real gas has."),
};


/** The page's language: the URL's lang= when it is one we have, else the browser's first we have, else English. */
export function chooseLanguage(requested, browserLanguages = []) {
  const primary = (tag) => String(tag ?? '').toLowerCase().split(/[-_]/)[0];
  if (Languages.includes(primary(requested))) return primary(requested);
  for (const tag of browserLanguages) if (Languages.includes(primary(tag))) return primary(tag);
  return 'en';
}

/** The message's msgid: its English, or its English for one. */
const msgid = (message) => (typeof message === 'string' ? message : message.singular);

/**
 * The message in language: its translation where the catalog has one, a
 * text whose words follow a count in the form the language's plural rule
 * picks for count, as gettext's ngettext does (English's own: one, else more).
 */
function translated(language, message, count) {
  const catalog = Catalogs[language];
  const found = catalog?.messages[msgid(message)];
  if (typeof message === 'string') return typeof found === 'string' && found !== '' ? found : message;
  // The rules count whole numbers; a difference of atoms may be below 0.
  const n = Math.abs(Math.trunc(count));
  const form = Array.isArray(found) ? found[catalog.plural(n)] : undefined;
  return form !== undefined && form !== '' ? form : n === 1 ? message.singular : message.plural;
}

/**
 * The text of key in language, with {name} filled from values; a text
 * marked NP_ takes its form from values.count, a number, written as
 * numberText writes a whole one.
 */
export function text(language, key, values = {}) {
  if (!(key in English)) throw new Error(`no text ${key}`);
  const message = English[key];
  if (typeof message === 'string') return fill(translated(language, message), values);
  const count = values.count;
  if (typeof count !== 'number') throw new Error(`text ${key} takes its form from a count`);
  return fill(translated(language, message, count), { ...values, count: numberText(language, count, 0) });
}

const fill = (template, values) =>
  template.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));


/** The keys language has a translation for (every key in English), so a test can prove each language complete. */
export const textKeys = (language) =>
  Object.keys(English).filter((key) => language === 'en' || Catalogs[language]?.messages[msgid(English[key])] !== undefined);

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
