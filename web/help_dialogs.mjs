// The keyboard help and the About box. The keys come from the lists the
// page's key handlers read (key_list.mjs for the door, run_keys.mjs for the
// run), so the help names exactly the keys the page answers; the window's
// keys are listed beside them for a class that uses both.
import { PageGestures, PageKeys, WindowKeys } from './key_list.mjs';
import { text } from './i18n.mjs';
import { RunKeyActions } from './run_keys.mjs';

// What each run key does, in the help's words.
const RunKeyTexts = { playPause: 'keyPause', step: 'keyStep', restart: 'keyRestart', handOver: 'keyPlanner' };

/** The run's keys as the help lists them: P, N, R from their codes (KeyP ...). */
export const RunKeys = Object.entries(RunKeyActions).map(([code, action]) =>
  ({ codes: [code], label: code.replace(/^Key/, ''), action: RunKeyTexts[action] }));

/** The release, put in by the page's build; "dev" for the page served from the tree. */
export const PageVersion = typeof KORDUN_VERSION === 'string' ? KORDUN_VERSION : 'dev';

// A label is a text key where the texts have one (gestures), else the key as written.
const labelText = (language, label) => {
  try { return text(language, label); } catch { return label; }
};

function fillTable(table, language, rows) {
  table.replaceChildren();
  const head = table.createTHead().insertRow();
  for (const key of ['keysKey', 'keysAction']) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = text(language, key);
    head.append(th);
  }
  const body = table.createTBody();
  for (const row of rows) {
    const line = body.insertRow();
    if (row.codes) line.dataset.codes = row.codes.join(' ');
    const key = document.createElement('th');
    key.scope = 'row';
    const kbd = document.createElement('kbd');
    kbd.textContent = labelText(language, row.label);
    key.append(kbd);
    line.append(key);
    line.insertCell().textContent = text(language, row.action);
  }
}

/** Fills the keyboard dialog's two tables in language. */
export function fillKeyHelp(pageTable, windowTable, language) {
  fillTable(pageTable, language, [...PageKeys, ...RunKeys, ...PageGestures]);
  fillTable(windowTable, language, WindowKeys);
}

/** Fills the About box's texts that carry the version. */
export function fillAbout(versionLine, citeLine, language) {
  versionLine.textContent = text(language, 'aboutVersion', { version: PageVersion });
  citeLine.textContent = text(language, 'aboutCite', { version: PageVersion });
}
