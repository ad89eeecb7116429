// The page, as a host of the library: it wires the controls, the chamber,
// the plots and the run's state together. The module is the library, loaded
// as any host loads it; everything the page knows of a run it reads from the
// status block. window.kordunPage exposes the run's state to tests.
//
// The page draws only when something changed: after a frame that made
// calls, or once for a held door, a new size, a new language or scheme.
import plannerWorker from 'kordun-planner-worker';
import { BestPossible } from './best_possible.mjs';
import { blockFingerprint } from './block_fingerprint.mjs';
import { ChamberView } from './chamber_view.mjs';
import { css } from './palette.mjs';
import { StartWidth, DoorInput } from './door_input.mjs';
import { download, fileStem } from './downloads.mjs';
import { applyTexts, chooseLanguage, numberText, text } from './i18n.mjs';
import { AtomCount, CallsPerRun, WidestDoor } from './kordun.mjs';
import { EntropyLedger, leastInformationBits } from './ledger.mjs';
import { Lessons } from './lessons.mjs';
import { NoModuleError, loadModule } from './module_choice.mjs';
import { ScriptChoice, fillGoalMenu, fillLanguageMenu, fillPaceMenu, fillPlayerMenu, playerName } from './page_menus.mjs';
import { Messages } from './page_messages.mjs';
import { LinePlot, drawHistogram, plotColours } from './plots.mjs';
import { refusalWhy, shownValue } from './policy_words.mjs';
import { RunLoop } from './run_loop.mjs';
import { listenForRunKeys } from './run_keys.mjs';
import { callRow, csvTable, doorRecord, jsonSummary, runSummary, startRow } from './run_record.mjs';
import { ReferencePlayers, rankRuns, referenceRun, scoreOf } from './scoreboard.mjs';
import { showBestScores } from './scoreboard_best.mjs';
import { showScoreboard } from './scoreboard_view.mjs';
import { histogramOf } from './speed_histogram.mjs';
import { DefaultGoal, DefaultPace, urlOptions } from './url_options.mjs';

const $ = (id) => document.getElementById(id);

// A door record longer than this is not a run's doors: it is not read at all.
const LargestScript = 1 << 20;
// While a run plays, the plots, the histograms and the figures in words
// follow at most this often (in milliseconds): each redrawn canvas and each
// changed line of text costs the browser a new layout and paint, and ten a
// second is smooth to read. The chamber follows every call.
const PlotInterval = 100;

/** The page's whole state, in one place; tests read it. */
const page = {
  language: 'en',
  player: 'human',      // 'human', a policy as written, or 'script:NAME'
  script: null,         // {name, text} of the door record chosen from disk
  goal: DefaultGoal,    // what the scoreboard ranks by
  state: 'loading',     // 'ready' (call 0), 'playing', 'paused', 'finished'
  module: null,         // the build of the library that runs: 'simd' or 'scalar'
  call: 0,              // calls made in this run
  door: 0,              // the door of the last call
  start: null,          // call 0's row: the layout (run_record.mjs)
  rows: [],             // one row per call
  series: null,         // the plots' values, call 0 first
  startHistograms: null,
  reports: [],          // the library's report texts seen at the end of runs
  scores: null,         // the runs the scoreboard holds, unranked
  scoreboard: null,     // the ranked rows after a run
  references: null,     // the reference runs, made once
  fingerprint: null,    // the final block's, after a run
  drawnDoor: 0,         // the door as the chamber shows it now
  frames: 0,            // times the page drew, so a test can see it idle
  firstFrame: null,     // performance.now() of the first drawing
  colours: null,        // the plots' colours, from the page's colour scheme
  takeOver: null,       // {from, doors}: the planning demon plays from turn from on (B)
  bestPossible: null,   // the best possible rows' state (best_possible.mjs)
};
window.kordunPage = page;

let kordun;
let block;
let ledger;
let view;
let doorInput;
let loop;
let messages;
let colours;
let plots;
let lessons;  // the lesson around the page (lessons.mjs)
let bestPossible;

const touchFirst = () => window.matchMedia?.('(hover: none) and (pointer: coarse)').matches ?? false;
const reducedMotion = () => window.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false;

/**
 * Moves the run to state, and tells whoever listens on document (a panel
 * that teaches, say) by a "kordun:state" event with {state, player}.
 */
function enter(state) {
  // Every restart is a new run, even from a run that had not begun.
  if (page.state === state && state !== 'ready') return;
  page.state = state;
  document.dispatchEvent(new CustomEvent('kordun:state', { detail: { state, player: page.player } }));
}

// Writes only what changed: a live region announces every write.
function show(element, value) { if (element.textContent !== value) element.textContent = value; }
function say(element, key, values) { show(element, text(page.language, key, values)); }

function showPlayerMenu() {
  const chosen = fillPlayerMenu($('player'), kordun, page.language, page.player, page.script?.name ?? null);
  $('script-field').hidden = chosen !== ScriptChoice;
}

function usePace(pace) {
  fillPaceMenu($('pace'), page.language, pace);
  loop.pace = pace;
}

function applyLanguage(language) {
  page.language = language;
  kordun.policyLanguage = language;
  fillLanguageMenu($('language'), language);
  applyTexts(document, language);
  showPlayerMenu();
  usePace(loop.pace);
  fillGoalMenu($('goal'), page.language, page.goal);
  messages.useLanguage(language);
  bestPossible.useLanguage(language);
  const { slowest, fastest } = kordun.speedScale;
  show($('legend-slow'), `${text(language, 'slow')} ${numberText(language, slowest, 1)}`);
  show($('legend-fast'), `${numberText(language, fastest, 1)} ${text(language, 'fast')}`);
  for (const plot of plots) plot.reset();
  showState();
  if (page.scoreboard) rankAndShow();
  lessons?.applyLanguage();
  requestDraw();
}

/** Chooses who plays; returns "" or the module's reason for refusing. */
function choosePlayer(player) {
  let refused = '';
  if (player.startsWith('script:')) refused = page.script ? kordun.choosePolicyScript(page.script.name, page.script.text) : text(page.language, 'noFile');
  else if (player !== 'human') refused = kordun.choosePolicy(player);
  if (refused !== '') return refused;
  page.player = player;
  doorInput.enabled = player === 'human';
  return '';
}

/** Why a written policy was refused, as a message in language. */
const policyRefusal = (written, refused) => (language) =>
  text(language, 'badPolicy', { policy: shownValue(written), why: refusalWhy(language, written, refused, kordun.policyKinds) });

function restart() {
  loop.stop();
  // The reference runs move the library's policy on: choose this run's again.
  if (page.player !== 'human' && choosePlayer(page.player) !== '') choosePlayer('human');
  block = kordun.begin();
  if (block === null) {
    // The module's memory is exhausted: thousands of runs, never freed.
    messages.error((language) => text(language, 'noBlock'));
    enter('finished');
    return;
  }
  kordun.resetPolicy();
  page.takeOver = null;
  doorInput.enabled = page.player === 'human';
  ledger = new EntropyLedger();
  ledger.start(block);
  page.call = 0;
  page.door = 0;
  page.rows = [];
  page.fingerprint = null;
  page.scores = null;
  page.scoreboard = null;
  // The figures right after M_BEGIN still hold the previous run's: the
  // first points come from where the atoms are.
  page.start = startRow(block);
  page.series = {
    left: [page.start.leftAtoms], right: [page.start.rightAtoms],
    leftTemperature: [page.start.leftTemperature], rightTemperature: [page.start.rightTemperature],
    entropy: [0], door: [0],
  };
  const left = histogramOf(block, 'left');
  const right = histogramOf(block, 'right');
  page.startHistograms = { left: left.share, right: right.share };
  enter('ready');
  $('scoreboard').hidden = true;
  for (const id of ['download-csv', 'download-record', 'download-json']) $(id).disabled = true;
  for (const plot of plots) plot.reset();
  lessons.onRestart(block);
  showState();
  draw();
}

/** Makes up to count calls; false once the run is over. */
function makeCalls(count) {
  for (let i = 0; i < count && page.call < CallsPerRun; ++i) {
    const call = page.call + 1;
    const planned = page.takeOver && call >= page.takeOver.from ? page.takeOver.doors[call - page.takeOver.from] : undefined;
    const door = planned ?? (page.player === 'human' ? doorInput.door : kordun.decide(call));
    kordun.step(door);
    page.call = call;
    page.door = door;
    const change = ledger.change(block);
    page.rows.push(callRow(call, door, block, change));
    const s = page.series;
    s.left.push(block.leftAtoms);
    s.right.push(block.rightAtoms);
    s.leftTemperature.push(block.leftTemperature);
    s.rightTemperature.push(block.rightTemperature);
    s.entropy.push(change);
    s.door.push(door);
    lessons.afterCall(call, door, block);
  }
  if (page.call < CallsPerRun) return true;
  finish();
  return false;
}

function finish() {
  loop.stop();
  enter('finished');
  page.fingerprint = blockFingerprint(block.bytes);
  for (const id of ['download-csv', 'download-record', 'download-json']) $(id).disabled = false;
  lessons.onFinish(block);
  showState();
  draw();
  // Let the last frame reach the screen before the library's modal report.
  requestAnimationFrame(() => setTimeout(() => {
    if (page.state !== 'finished') return;
    kordun.step(0);
    const thisRun = scoreOf(page.player, block, page.rows[page.rows.length - 1].entropyChange, true);
    page.references ??= ReferencePlayers.map((player) => referenceRun(kordun, player));
    page.scores = { references: page.references, thisRun };
    rankAndShow();
    bestPossible.planForScoreboard();
    document.dispatchEvent(new CustomEvent('kordun:scoreboard', { detail: { scoreboard: page.scoreboard, goal: page.goal } }));
    // A phone's scoreboard is far below the chamber: bring it into view.
    $('scoreboard').scrollIntoView({ block: 'nearest', behavior: reducedMotion() ? 'auto' : 'smooth' });
  }, 0));
}

function rankAndShow() {
  if (!page.scores) return;
  page.scoreboard = rankRuns(page.scores.references, page.scores.thisRun, page.goal);
  showScoreboard(document, kordun, page.language, page.scoreboard, page.goal, page.reports);
  showBestScores(document, page.language, bestPossible.scoreboardSets(), ledger.startEntropy);
  lessons.markScoreboard($('scoreboard-rows'));
}

function hintKey() {
  const touch = touchFirst();
  if (page.state === 'finished') return 'finished';
  if (page.player !== 'human' || page.takeOver) return page.state === 'playing' ? 'watching' : 'hintWatch';
  if (page.state === 'paused') return touch ? 'hintPausedTouch' : 'hintPaused';
  return touch ? 'hintHumanTouch' : 'hintHuman';
}

function showState() {
  if (!block) return;
  const language = page.language;
  say($('hint'), hintKey(), { player: page.takeOver ? text(language, 'plannerName') : playerName(kordun, language, page.player) });
  const door = page.door === 0 ? text(language, 'doorShut') : text(language, 'door', { door: Math.min(page.door, WidestDoor) });
  const left = page.series.left[page.series.left.length - 1];
  const right = page.series.right[page.series.right.length - 1];
  show($('status'), `${text(language, 'call', { call: page.call })} · ${door} · ` +
    `${text(language, 'left')} ${left} · ${text(language, 'right')} ${right}`);
  say($('play'), page.state === 'playing' ? 'pause' : 'play');
  $('play').disabled = page.state === 'finished';
  $('step').disabled = page.state === 'finished';
  const change = page.series.entropy[page.series.entropy.length - 1];
  say($('ledger-change'), 'ledgerChange', { change: numberText(language, change, 3) });
  const bits = leastInformationBits(change);
  if (bits > 0) say($('ledger-bits'), 'ledgerBits', { bits: numberText(language, bits, 1) });
  else say($('ledger-bits'), 'ledgerNoFall');
}

let drawAsked = false;
let plotsDrawnAt = -Infinity;
/** Draws once in the next animation frame, however many changes ask for it. */
function requestDraw() {
  if (drawAsked) return;
  drawAsked = true;
  requestAnimationFrame(() => {
    drawAsked = false;
    draw();
  });
}

function draw() {
  if (!block) return;

  page.frames += 1;
  page.firstFrame ??= performance.now();
  const ratio = window.devicePixelRatio || 1;
  view.fit(ratio);
  // A person's held door shows at once, before the next call takes it.
  const shown = page.player === 'human' && page.state !== 'finished' ? doorInput.door : page.door;
  view.draw(block.atoms, block.atomShades, shown);
  page.drawnDoor = shown;
  const now = performance.now();
  if (page.state === 'playing' && now - plotsDrawnAt < PlotInterval) return;
  plotsDrawnAt = now;
  const s = page.series;
  const [counts, temperatures, entropy, door] = plots;
  counts.update([{ values: s.left, colour: 'left' }, { values: s.right, colour: 'right' }], colours, ratio);
  temperatures.update([{ values: s.leftTemperature, colour: 'left' }, { values: s.rightTemperature, colour: 'right' }], colours, ratio);
  entropy.update([{ values: s.entropy, colour: 'entropy' }], colours, ratio);
  door.update([{ values: s.door, colour: 'door' }], colours, ratio);
  const left = histogramOf(block, 'left').share;
  const right = histogramOf(block, 'right').share;
  const top = Math.max(0.05, ...left, ...right, ...page.startHistograms.left, ...page.startHistograms.right);
  const ends = [kordun.speedScale.slowest, kordun.speedScale.fastest].map((value) => numberText(page.language, value, 1));
  drawHistogram($('histogram-left'), left, page.startHistograms.left, 'left', colours, top, ends, ratio);
  drawHistogram($('histogram-right'), right, page.startHistograms.right, 'right', colours, top, ends, ratio);
  lessons.draw(colours, ratio);
  showState();
}

function play() {
  if (page.state === 'finished') return;
  enter('playing');
  loop.start();
  showState();
}

function pause() {
  if (page.state !== 'playing') return;
  loop.stop();
  enter('paused');
  showState();
  // The plots may be a few calls behind the chamber: catch them up.
  requestDraw();
}

function step() {
  if (page.state === 'finished') return;
  pause();
  if (page.state === 'ready') enter('paused');
  if (makeCalls(1)) draw();
}

function offer(kind) {
  const stem = fileStem(page.player);
  if (kind === 'csv') download(document, `${stem}.csv`, csvTable(kordun, page.start, page.rows), 'text/csv');
  if (kind === 'record') download(document, `${stem}.doors`, doorRecord(page.rows, page.player), 'text/plain');
  if (kind === 'json')
    download(document, `${stem}.json`, jsonSummary(runSummary(page.rows, page.player, block)), 'application/json');
}

/** What the link asked for and could not have, said in the message lines. */
function reportLink(options) {
  const player = options.player;
  if (player !== null && player !== 'human') {
    const refused = choosePlayer(player);
    if (refused !== '') {
      messages.error((language) => text(language, 'badLinkPolicy', {
        value: shownValue(player), why: refusalWhy(language, player, refused, kordun.policyKinds) }));
    }
  }
  const notes = options.refused.map(({ parameter, value, why }) => (language) => (parameter === 'pace'
    ? text(language, 'badLinkPace', { value: shownValue(value), why: text(language, `pace${why[0].toUpperCase()}${why.slice(1)}`),
      pace: numberText(language, loop.pace, 2) })
    : text(language, 'badLinkGoal', { value: shownValue(value) })));
  if (notes.length > 0) messages.notice((language) => notes.map((note) => note(language)).join(' '));
}

async function chooseScriptFile(file) {
  const name = file.name.replace(/[\\/]/g, '_');
  if (file.size > LargestScript) {
    messages.error((language) => text(language, 'badScript', {
      error: text(language, 'scriptTooBig', { name: shownValue(name), count: file.size }) }));
    messages.reveal();
    showPlayerMenu();
    return;
  }
  const content = await file.text();
  // The module reads a C string: a NUL would end the file early, unseen.
  if (content.includes('\0')) {
    messages.error((language) => text(language, 'badScript', { error: text(language, 'scriptBinary', { name: shownValue(name) }) }));
    messages.reveal();
    showPlayerMenu();
    return;
  }
  const previous = page.script;
  page.script = { name, text: content };
  const refused = choosePlayer(`script:${name}`);
  if (refused !== '') {
    page.script = previous;
    messages.error((language) => text(language, 'badScript', { error: shownValue(refused, 300) }));
    messages.reveal();
  } else {
    const warning = kordun.policyWarning;
    messages.clear();
    if (warning !== '') messages.notice((language) => text(language, 'scriptNote', { warning: shownValue(warning, 300) }));
    restart();
  }
  showPlayerMenu();
}

function wireControls() {
  $('language').addEventListener('change', (event) => applyLanguage(event.target.value));
  $('player').addEventListener('change', (event) => {
    const choice = event.target.value;
    $('script-field').hidden = choice !== ScriptChoice;
    if (choice === ScriptChoice) {
      if (page.script && choosePlayer(`script:${page.script.name}`) === '') restart();
      else $('script-file').click?.();
      return;
    }
    const refused = choosePlayer(choice);
    if (refused !== '') {
      messages.error(policyRefusal(choice, refused));
      showPlayerMenu();
      return;
    }
    messages.clear();
    restart();
    // A menu keeps Space for itself: the person's next Space is the door.
    if (choice === 'human') $('chamber').focus();
  });
  // A cancelled file chooser leaves the menu on who really plays.
  $('script-file').addEventListener('cancel', () => { if (!page.player.startsWith('script:')) showPlayerMenu(); });
  $('script-file').addEventListener('change', async (event) => {
    const file = event.target.files?.[0];
    if (!file) {
      showPlayerMenu();
      return;
    }
    await chooseScriptFile(file);
  });
  $('policy-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const written = $('policy-text').value.trim();
    if (written === '') {
      messages.error((language) => text(language, 'typeSomething'));
      messages.reveal();
      return;
    }
    const refused = written.startsWith('script:') ? 'script' : choosePlayer(written);
    if (refused !== '') {
      messages.error(policyRefusal(written, refused));
      messages.reveal();
      return;
    }
    messages.clear();
    showPlayerMenu();
    restart();
  });
  $('pace').addEventListener('change', (event) => { loop.pace = Number(event.target.value); });
  $('goal').addEventListener('change', (event) => {
    page.goal = event.target.value;
    rankAndShow();
  });
  $('play').addEventListener('click', () => (page.state === 'playing' ? pause() : play()));
  $('step').addEventListener('click', step);
  $('restart').addEventListener('click', restart);
  listenForRunKeys(document, {
    playPause: () => (page.state === 'playing' ? pause() : play()),
    step,
    restart,
    handOver: () => bestPossible.handOver(),
  });
  $('download-csv').addEventListener('click', () => offer('csv'));
  $('download-record').addEventListener('click', () => offer('record'));
  $('download-json').addEventListener('click', () => offer('json'));
  // A paused page redraws only when its size changes.
  const resized = new ResizeObserver(() => requestDraw());
  for (const canvas of document.querySelectorAll('canvas')) resized.observe(canvas);
  window.matchMedia?.('(prefers-color-scheme: dark)').addEventListener?.('change', () => {
    colours = plotColours(document.documentElement);
    page.colours = colours;
    requestDraw();
  });
}

async function start() {
  const options = urlOptions(location.search);
  page.language = chooseLanguage(options.language, navigator.languages ?? [navigator.language]);
  page.goal = options.goal ?? DefaultGoal;
  applyTexts(document, page.language);
  ({ kordun, build: page.module } = await loadModule());
  kordun.policyLanguage = page.language;
  // The report reaches tests and people alike through the browser's own alert.
  kordun.showMessage = (message) => {
    page.reports.push(message);
    window.alert(message);
  };
  messages = new Messages($('error'), $('notice'));
  colours = plotColours(document.documentElement);
  page.colours = colours;
  const whole = (value) => numberText(page.language, value, 0);
  const fine = (value) => numberText(page.language, value, 2);
  // The entropy's ends run to hundreds: no decimals there, so they fit the axis.
  const short = (value) => numberText(page.language, value, Math.abs(value) >= 10 ? 0 : 1);
  plots = [
    new LinePlot($('plot-counts'), { range: [0, AtomCount], text: whole }),
    new LinePlot($('plot-temperatures'), { text: fine }),
    new LinePlot($('plot-entropy'), { text: short }),
    new LinePlot($('plot-door'), { range: [0, WidestDoor], text: whole }),
  ];
  view = new ChamberView($('chamber'), kordun.speedScale);
  loop = new RunLoop({ onCalls: makeCalls, onFrame: draw });
  doorInput = new DoorInput({
    document,
    chamber: $('chamber'),
    slider: $('door-width'),
    output: $('door-width-value'),
    onChange: () => { if (block) requestDraw(); },
    onHoldStart: () => { if (page.state === 'ready' && page.player === 'human') play(); },
  });
  doorInput.setWidth(StartWidth);
  lessons = new Lessons(page, {
    view,
    speedScale: kordun.speedScale,
    // Projector mode changes the page's colours and line widths: the plots read them afresh.
    redraw: () => {
      colours = plotColours(document.documentElement);
      page.colours = colours;
      requestDraw();
    },
    focusChamber: () => $('chamber').focus(),
    play,
    useScript: (name, script) => {
      page.script = { name, text: script };
      const chosen = choosePlayer(`script:${name}`) === '';
      if (chosen) restart();
      showPlayerMenu();
      return chosen;
    },
  });
  bestPossible = new BestPossible({
    document,
    section: $('best-possible'),
    source: plannerWorker,
    language: page.language,
    run: { block: () => block.bytes, call: () => page.call, state: () => page.state, takenOver: () => page.takeOver !== null },
    onWait: () => pause(),
    onTakeOver: (from, doors) => {
      page.takeOver = { from, doors };
      doorInput.enabled = false;
      play();
    },
    // A finished run's scoreboard follows its rows as they are planned.
    onRows: (sets) => { if (page.scores) showBestScores(document, page.language, sets, ledger.startEntropy); },
  });
  page.bestPossible = bestPossible.state;

  $('legend').querySelector('.scale').style.background =
    `linear-gradient(to right, ${kordun.speedScale.colours.map(css).join(', ')})`;

  usePace(options.pace ?? (reducedMotion() ? 15 : DefaultPace));
  messages.useLanguage(page.language);
  reportLink(options);
  applyLanguage(page.language);
  restart();
  wireControls();

  // A shared link to a demon starts it at once; a person starts by holding the door.
  if (page.player !== 'human') play();
  // A shared run replays its doors; a newcomer to a person's run meets the first-visit card.
  if (!(await lessons.openShared(location.hash, (write) => messages.error(write))) &&
    !location.hash && options.player === null) lessons.firstVisit.showOnce();
}

start().catch((error) => {
  // A browser that runs no build of the module is told so in words.
  if (error instanceof NoModuleError) {
    $('hint').textContent = text(page.language, 'noModule');
    console.warn(error.message);
    return;
  }
  $('error').textContent = String(error?.message ?? error);
  throw error;
});
