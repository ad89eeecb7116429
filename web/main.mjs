// The page, as a host of the library: it wires the controls, the chamber,
// the plots and the run's state together. The module is the library, loaded
// as any host loads it; everything the page knows of a run it reads from the
// status block. window.kordunPage exposes the run's state to tests.
import { blockFingerprint } from './block_fingerprint.mjs';
import { ChamberView } from './chamber_view.mjs';
import { Palette, css, viridis } from './colour_scale.mjs';
import { StartWidth, DoorInput } from './door_input.mjs';
import { download, fileStem } from './downloads.mjs';
import { applyTexts, chooseLanguage, numberText, playerName, text } from './i18n.mjs';
import { CallsPerRun } from './kordun.mjs';
import { EntropyLedger, leastInformationBits } from './ledger.mjs';
import { NoModuleError, loadModule } from './module_choice.mjs';
import { drawHistogram, drawLines, fitCanvas, valueRange } from './plots.mjs';
import { RunLoop } from './run_loop.mjs';
import { callRow, csvTable, doorRecord, jsonSummary, runSummary, startRow } from './run_record.mjs';
import { ReferencePlayers, rankRuns, referenceRun, scoreOf } from './scoreboard.mjs';
import { histogramOf } from './speed_histogram.mjs';
import { DefaultPace, Paces, urlOptions } from './url_options.mjs';

const $ = (id) => document.getElementById(id);

// The players the menu offers: the person, then demon's policies.
const MenuPlayers = ['human', 'temperature', 'pressure', 'closed', 'open', 'fixed:10', 'alternate:0,10', 'random:1'];
const ScriptChoice = 'script';

/** The page's whole state, in one place; tests read it. */
const page = {
  language: 'en',
  player: 'human',      // 'human', a policy as written, or 'script:NAME'
  script: null,         // {name, text} of the door record chosen from disk
  state: 'loading',     // 'ready' (call 0), 'playing', 'paused', 'finished'
  module: null,         // the build of the library that runs: 'simd' or 'scalar'
  call: 0,              // calls made in this run
  door: 0,              // the door of the last call
  start: null,          // call 0's row: the layout (run_record.mjs)
  rows: [],             // one row per call
  series: null,         // the plots' values, call 0 first
  startHistograms: null,
  reports: [],          // the library's report texts seen at the end of runs
  scoreboard: null,     // the ranked rows after a run
  references: null,     // the reference runs, made once
  fingerprint: null,    // the final block's, after a run
  drawnDoor: 0,         // the door as the chamber shows it now
  frames: 0,            // animation frames drawn, so a test can see the page idle
};
window.kordunPage = page;

let kordun;
let block;
let ledger;
let view;
let doorInput;
let loop;

// Writes only what changed: a live region announces every write.
function show(element, value) { if (element.textContent !== value) element.textContent = value; }
function say(element, key, values) { show(element, text(page.language, key, values)); }

function fillPlayerMenu() {
  const menu = $('player');
  const chosen = page.player.startsWith('script:') ? ScriptChoice : page.player;
  menu.replaceChildren();
  const players = MenuPlayers.includes(chosen) || chosen === ScriptChoice ? MenuPlayers : [...MenuPlayers, chosen];
  for (const player of players)
    menu.append(new Option(player === 'human' ? text(page.language, 'human') : playerName(page.language, player), player));
  menu.append(new Option(text(page.language, 'script'), ScriptChoice));
  menu.value = chosen;
  $('script-field').hidden = chosen !== ScriptChoice;
}

function fillPaceMenu(pace) {
  const menu = $('pace');
  menu.replaceChildren();
  for (const value of Paces)
    menu.append(new Option(value === Infinity ? text(page.language, 'paceMax') : String(value), String(value)));
  const offered = Paces.includes(pace) ? pace : DefaultPace;
  menu.value = String(offered);
  loop.pace = offered;
}

function applyLanguage(language) {
  page.language = language;
  $('language').value = language;
  applyTexts(document, language);
  fillPlayerMenu();
  const pace = loop.pace;
  fillPaceMenu(pace);
  showState();
  if (page.scoreboard) showScoreboard();
}

/** Chooses who plays; returns false (with the reason shown) when the module refuses. */
function choosePlayer(player) {
  let refused = '';
  if (player.startsWith('script:')) {
    refused = page.script ? kordun.choosePolicyScript(page.script.name, page.script.text) : text(page.language, 'noFile');
  } else if (player !== 'human') {
    refused = kordun.choosePolicy(player);
  }
  if (refused !== '') {
    say($('error'), player.startsWith('script:') ? 'badScript' : 'badPolicy', { error: refused });
    return false;
  }
  $('error').textContent = '';
  page.player = player;
  doorInput.enabled = player === 'human';
  return true;
}

function restart() {
  loop.stop();
  // The reference runs move the library's policy on: choose this run's again.
  if (page.player !== 'human' && !choosePlayer(page.player)) choosePlayer('human');
  block = kordun.begin();
  if (block === null) {
    // The module's memory is exhausted: thousands of runs, never freed.
    say($('error'), 'noBlock');
    page.state = 'finished';
    return;
  }
  kordun.resetPolicy();
  ledger = new EntropyLedger();
  ledger.start(block.atoms);
  page.call = 0;
  page.door = 0;
  page.rows = [];
  page.fingerprint = null;
  page.scoreboard = null;
  // The figures right after M_BEGIN still hold the previous run's: the
  // first points come from where the atoms are.
  page.start = startRow(block);
  page.series = {
    left: [page.start.leftAtoms], right: [page.start.rightAtoms],
    leftTemperature: [page.start.leftTemperature], rightTemperature: [page.start.rightTemperature],
    entropy: [0], door: [0],
  };
  const left = histogramOf(block.atoms, 'left');
  const right = histogramOf(block.atoms, 'right');
  page.startHistograms = { left: left.share, right: right.share };
  page.state = 'ready';
  $('scoreboard').hidden = true;
  for (const id of ['download-csv', 'download-record', 'download-json']) $(id).disabled = true;
  showState();
  draw();
}

/** Makes up to count calls; false once the run is over. */
function makeCalls(count) {
  for (let i = 0; i < count && page.call < CallsPerRun; ++i) {
    const call = page.call + 1;
    const door = page.player === 'human' ? doorInput.door : kordun.decide(call);
    kordun.step(door);
    page.call = call;
    page.door = door;
    const change = ledger.change(block.atoms);
    page.rows.push(callRow(call, door, block, change));
    const s = page.series;
    s.left.push(block.leftAtoms);
    s.right.push(block.rightAtoms);
    s.leftTemperature.push(block.leftTemperature);
    s.rightTemperature.push(block.rightTemperature);
    s.entropy.push(change);
    s.door.push(door);
  }
  if (page.call < CallsPerRun) return true;
  finish();
  return false;
}

function finish() {
  loop.stop();
  page.state = 'finished';
  page.fingerprint = blockFingerprint(block.bytes);
  for (const id of ['download-csv', 'download-record', 'download-json']) $(id).disabled = false;
  showState();
  draw();
  // Let the last frame reach the screen before the library's modal report.
  requestAnimationFrame(() => setTimeout(() => {
    if (page.state !== 'finished') return;
    kordun.step(0);
    const thisRun = scoreOf(page.player, block, page.rows[page.rows.length - 1].entropyChange, true);
    page.references ??= ReferencePlayers.map((player) => referenceRun(kordun, player));
    page.scoreboard = rankRuns(page.references, thisRun);
    showScoreboard();
  }, 0));
}

function showScoreboard() {
  const rows = $('scoreboard-rows');
  rows.replaceChildren();
  page.scoreboard.forEach((row, index) => {
    const line = document.createElement('tr');
    if (row.thisRun) line.className = 'this-run';
    const name = playerName(page.language, row.player) + (row.thisRun ? ` (${text(page.language, 'thisRun')})` : '');
    for (const cell of [String(index + 1), name, String(row.atomDifference),
      numberText(page.language, row.temperatureDifference, 1), numberText(page.language, row.entropyChange, 2)]) {
      const td = document.createElement('td');
      td.textContent = cell;
      line.append(td);
    }
    rows.append(line);
  });
  $('scoreboard').hidden = false;
}

function showState() {
  if (!block) return;
  const language = page.language;
  const hint = $('hint');
  if (page.state === 'ready') {
    say(hint, page.player === 'human' ? 'hintHuman' : 'hintWatch', { player: playerName(language, page.player) });
  } else if (page.state === 'finished') {
    say(hint, 'finished');
  } else if (page.player === 'human') {
    say(hint, 'hintHuman');
  } else {
    show(hint, playerName(language, page.player));
  }
  const door = page.door === 0 ? text(language, 'doorShut') : text(language, 'door', { door: Math.min(page.door, 25) });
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

function draw() {
  if (!block) return;
  page.frames += 1;
  const ratio = window.devicePixelRatio || 1;
  view.fit(ratio);
  // A person's held door shows at once, before the next call takes it.
  const shown = page.player === 'human' && page.state !== 'finished' ? doorInput.door : page.door;
  view.draw(block.atoms, shown);
  page.drawnDoor = shown;
  const s = page.series;
  const whole = (value) => numberText(page.language, value, 0);
  const fine = (value) => numberText(page.language, value, 2);
  for (const [id, series, range, format] of [
    ['plot-counts', [{ values: s.left, colour: Palette.left }, { values: s.right, colour: Palette.right }], [0, 1000], whole],
    ['plot-temperatures', [{ values: s.leftTemperature, colour: Palette.left }, { values: s.rightTemperature, colour: Palette.right }], null, fine],
    ['plot-entropy', [{ values: s.entropy, colour: Palette.entropy }], null, fine],
    ['plot-door', [{ values: s.door, colour: Palette.door }], [0, 25], whole],
  ]) {
    const canvas = $(id);
    drawLines(canvas, series, range ?? valueRange(series), format, fitCanvas(canvas, ratio));
  }
  const left = histogramOf(block.atoms, 'left').share;
  const right = histogramOf(block.atoms, 'right').share;
  const top = Math.max(0.05, ...left, ...right, ...page.startHistograms.left, ...page.startHistograms.right);
  for (const [id, share, start, colour] of [
    ['histogram-left', left, page.startHistograms.left, Palette.left],
    ['histogram-right', right, page.startHistograms.right, Palette.right],
  ]) {
    const canvas = $(id);
    drawHistogram(canvas, share, start, colour, Palette.start, top, fitCanvas(canvas, ratio));
  }
}

function play() {
  if (page.state === 'finished') return;
  page.state = 'playing';
  loop.start();
  showState();
}

function pause() {
  if (page.state !== 'playing') return;
  loop.stop();
  page.state = 'paused';
  showState();
}

function offer(kind) {
  const stem = fileStem(page.player);
  if (kind === 'csv') download(document, `${stem}.csv`, csvTable(page.start, page.rows), 'text/csv');
  if (kind === 'record') download(document, `${stem}.doors`, doorRecord(page.rows, page.player), 'text/plain');
  if (kind === 'json')
    download(document, `${stem}.json`, jsonSummary(runSummary(page.rows, page.player, page.fingerprint)), 'application/json');
}

async function start() {
  const options = urlOptions(location.search);
  page.language = chooseLanguage(options.language, navigator.languages ?? [navigator.language]);
  applyTexts(document, page.language);
  ({ kordun, build: page.module } = await loadModule());
  // The report reaches tests and people alike through the browser's own alert.
  kordun.showMessage = (message) => {
    page.reports.push(message);
    window.alert(message);
  };
  view = new ChamberView($('chamber'));
  loop = new RunLoop({ onCalls: makeCalls, onFrame: () => { showState(); draw(); } });
  doorInput = new DoorInput({
    document,
    chamber: $('chamber'),
    slider: $('door-width'),
    output: $('door-width-value'),
    onChange: () => { if (page.state !== 'playing') draw(); },
    onHoldStart: () => { if (page.state === 'ready' && page.player === 'human') play(); },
  });
  doorInput.setWidth(StartWidth);

  $('legend').querySelector('.scale').style.background =
    `linear-gradient(to right, ${[0, 0.25, 0.5, 0.75, 1].map((t) => css(viridis(0.15 + 0.85 * t))).join(', ')})`;

  const reducedMotion = window.matchMedia?.('(prefers-reduced-motion: reduce)').matches;
  fillPaceMenu(options.pace ?? (reducedMotion ? 15 : DefaultPace));
  if (options.player !== null && options.player !== 'human' && !choosePlayer(options.player)) choosePlayer('human');
  applyLanguage(page.language);
  restart();

  $('language').addEventListener('change', (event) => applyLanguage(event.target.value));
  $('player').addEventListener('change', (event) => {
    const choice = event.target.value;
    $('script-field').hidden = choice !== ScriptChoice;
    if (choice === ScriptChoice) {
      if (page.script) { choosePlayer(`script:${page.script.name}`); restart(); }
      else $('script-file').click?.();
      return;
    }
    if (!choosePlayer(choice)) {
      fillPlayerMenu();
      return;
    }
    restart();
    // A menu keeps Space for itself: the person's next Space is the door.
    if (choice === 'human') $('chamber').focus();
  });
  $('script-file').addEventListener('change', async (event) => {
    const file = event.target.files?.[0];
    if (!file) return;
    const name = file.name.replace(/[\\/]/g, '_');
    page.script = { name, text: await file.text() };
    if (choosePlayer(`script:${name}`)) restart();
    fillPlayerMenu();
  });
  $('policy-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const written = $('policy-text').value.trim();
    if (written === '' || written.startsWith('script:')) return;
    if (choosePlayer(written)) {
      fillPlayerMenu();
      restart();
    }
  });
  $('pace').addEventListener('change', (event) => { loop.pace = Number(event.target.value); });
  $('play').addEventListener('click', () => (page.state === 'playing' ? pause() : play()));
  $('step').addEventListener('click', () => {
    pause();
    if (page.state === 'ready') page.state = 'paused';
    if (makeCalls(1)) { showState(); draw(); }
  });
  $('restart').addEventListener('click', restart);
  $('download-csv').addEventListener('click', () => offer('csv'));
  $('download-record').addEventListener('click', () => offer('record'));
  $('download-json').addEventListener('click', () => offer('json'));
  // A paused page redraws only when its size changes.
  new ResizeObserver(() => { if (page.state !== 'playing') draw(); }).observe($('chamber'));

  // A shared link to a demon starts it at once; a person starts by holding the door.
  if (page.player !== 'human' && options.player !== null) play();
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
