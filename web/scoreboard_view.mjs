// The scoreboard as the page shows it: the ranked runs with the column that
// ranks them marked, why the closed door is not all zeros, and, on a page
// in another language than the library's Russian, what its report said.
import { numberText, text } from './i18n.mjs';
import { goalName, playerName } from './page_menus.mjs';
import { reportFigures } from './report_words.mjs';

/**
 * Fills the scoreboard section of document from rows (ranked by goal) and
 * the library's report texts, in language; kordun names the players.
 */
export function showScoreboard(document, kordun, language, rows, goal, reports) {
  const $ = (id) => document.getElementById(id);
  const body = $('scoreboard-rows');
  body.replaceChildren();
  rows.forEach((row, index) => {
    const line = document.createElement('tr');
    if (row.thisRun) line.className = 'this-run';
    const name = playerName(kordun, language, row.player) + (row.thisRun ? ` (${text(language, 'thisRun')})` : '');
    for (const cell of [String(index + 1), name, numberText(language, row.atomDifference, 0),
      numberText(language, row.temperatureDifference, 1), numberText(language, row.entropyChange, 2)]) {
      const td = document.createElement('td');
      td.textContent = cell;
      line.append(td);
    }
    body.append(line);
  });
  $('scoreboard-note').textContent = text(language, 'scoreboardNote', { goal: goalName(language, goal) });
  for (const heading of $('scoreboard').querySelectorAll('th[data-goal]')) {
    const ranks = heading.dataset.goal === goal;
    heading.textContent = text(language, heading.dataset.i18n) + (ranks ? ' ▼' : '');
    if (ranks) heading.setAttribute('aria-sort', goal === 'entropy' ? 'ascending' : 'descending');
    else heading.removeAttribute('aria-sort');
  }
  const closed = rows.find((row) => row.player === 'closed' && !row.thisRun);
  $('closed-note').textContent = closed ? text(language, 'closedNote', {
    count: closed.atomDifference,
    temperature: numberText(language, closed.temperatureDifference, 0),
  }) : '';
  const figures = language === 'ru' ? null : reportFigures(reports);
  $('report-words').hidden = figures === null;
  if (figures !== null) {
    $('report-done').textContent = text(language, 'reportDone', { text: figures.done });
    $('report-result').textContent = text(language, 'reportResult', {
      atoms: numberText(language, figures.atoms, 0),
      temperature: numberText(language, figures.temperature, 2),
    });
  }
  $('scoreboard').hidden = false;
}
