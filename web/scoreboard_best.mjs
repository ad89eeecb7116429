// The best possible rows beside a finished run's scoreboard, as the window's
// scoreboard has them under its runs: each goal's best run from the layout
// and, after a hand-over, from the turn the planner took over, in the
// scoreboard's own columns (atoms right − left, the report's temperature
// difference and the gas's ΔS/k since the run's start), marked "proven
// best", or "best found" with the bound no run beats. The plans come from
// the best possible rows (best_possible.mjs), planned in its Worker; this
// only words them, and touches the table only when the words change.
import { numberText, text } from './i18n.mjs';
import { GoalKeys, Goals, figure, proofWhy } from './best_possible.mjs';

/** Columns of the scoreboard's table (rank, player, atoms, temperature, ΔS/k). */
const Columns = 5;

/**
 * The rows of one set of plans ({from, plans, planning}, as
 * BestPossible.scoreboardSets gives them) in language: {heading, rows},
 * each row {goal, cells, why}. startEntropy: S/k of the gas at the run's
 * start, which the ledger counts from.
 */
export function bestScoreRows(language, { from, plans, planning }, startEntropy) {
  const heading = from <= 1 ? text(language, 'bestHeading') : text(language, 'bestHeadingFrom', { call: from });
  const rows = Goals.map((goal) => {
    const name = text(language, GoalKeys[goal]);
    const plan = plans[goal];
    if (!plan) {
      const who = text(language, planning === goal ? 'scoreBestPlanning' : 'scoreBestMissing', { goal: name });
      return { goal, cells: ['', who, '', '', ''], why: '' };
    }
    const proof = text(language, plan.proven ? 'bestProven' : 'bestFound');
    const who = plan.proven ? text(language, 'scoreBestProven', { goal: name, proof })
      : text(language, 'scoreBestFound', { goal: name, proof, bound: figure(language, goal, plan.bound) });
    const f = plan.figures;
    return {
      goal,
      cells: ['', who, numberText(language, f.rightAtoms - f.leftAtoms, 0),
        numberText(language, plan.reportTemperatureDifference, 2),
        numberText(language, plan.endEntropy - startEntropy, 2)],
      why: proofWhy(language, plan),
    };
  });
  return { heading, rows };
}

/** Puts sets' rows into the scoreboard's table of document, after its runs, one row group each. */
export function showBestScores(document, language, sets, startEntropy) {
  const runs = document.getElementById('scoreboard-rows');
  const table = runs.closest('table');
  const groups = sets.map((set) => bestScoreRows(language, set, startEntropy));
  const wanted = JSON.stringify(groups);
  if (table.dataset.best === wanted) return;
  table.dataset.best = wanted;
  for (const old of table.querySelectorAll('tbody.best-rows')) old.remove();
  let last = runs;
  for (const { heading, rows } of groups) {
    const body = document.createElement('tbody');
    body.className = 'best-rows';
    const title = document.createElement('tr');
    const header = document.createElement('th');
    header.scope = 'rowgroup';
    header.colSpan = Columns;
    header.textContent = heading;
    title.append(header);
    body.append(title);
    for (const { goal, cells, why } of rows) {
      const line = document.createElement('tr');
      line.dataset.goal = goal;
      for (const value of cells) {
        const cell = document.createElement('td');
        cell.textContent = value;
        line.append(cell);
      }
      if (why) line.cells[1].title = why;
      body.append(line);
    }
    last.after(body);
    last = body;
  }
}
