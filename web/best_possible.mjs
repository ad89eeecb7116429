// The page's "best possible" rows, as the window has them: what the planning
// demon finds each goal could reach from the layout, or from the turn where
// the person handed the door over to it (B), beside the bound that no run
// beats, and whether the plan is proven. The planning runs in the planner's
// Worker (planner_client.mjs), so the page's own thread never waits for it.
//
// It is work done for a run that plays: the layout's rows are planned once
// a run plays (every run starts from the same layout, so they are kept for
// the page's life), a paused run's planning is ended and goes on, from the
// goal it had reached, when a run plays again or the person asks ("Plan
// now"), and Stop ends it until the person asks again. A finished run's
// scoreboard shows the rows beside it (scoreboard_best.mjs) and asks for
// what they lack. The Worker is ended whenever nothing is left to plan, so
// an idle or finished page holds none. The run is followed through the
// page's "kordun:state" events; while a planning is under way, and only
// then, the progress is redrawn four times a second.
import { numberText, text } from './i18n.mjs';
import { ReportScale } from './kordun.mjs';
import { PlannerClient, PlanningStopped } from './planner_client.mjs';

// In the window's order: the report's goal first, as the one a hand-over plays.
export const Goals = ['report', 'pressure', 'temperature'];
export const GoalKeys = { report: 'plannerGoalReport', pressure: 'plannerGoalPressure', temperature: 'plannerGoalTemperature' };
// Each goal's budget and seed, as `demon run --policy planner:GOAL` plans.
export const Budget = 10;
export const Seed = 1;
const ProgressInterval = 250;

const html = `
<h2 id="best-heading"></h2>
<p class="note" data-i18n="bestNote"></p>
<div class="best-progress" id="best-progress-row" hidden>
  <progress id="best-progress" max="1" value="0" aria-labelledby="best-progress-text"></progress>
  <span id="best-progress-text"></span>
</div>
<p class="note" id="best-status" role="status"></p>
<div class="table-scroll" tabindex="0">
  <table>
    <thead><tr><th data-i18n="bestGoal"></th><th data-i18n="bestAtoms"></th><th data-i18n="bestTemperature"></th>
      <th data-i18n="bestBound"></th><th data-i18n="bestProof"></th></tr></thead>
    <tbody id="best-rows"></tbody>
  </table>
</div>
<div class="buttons">
  <button id="hand-over" type="button" data-i18n="handOver" aria-keyshortcuts="B"></button>
  <button id="best-stop" type="button"></button>
</div>`;

/** The rows from turn from on, planned from block (the status block before that turn). */
const newRows = (from, block) => ({ from, block, plans: {}, timing: { started: null, done: null } });

/** A figure for people: atoms whole, temperatures to two decimals. */
export const figure = (language, goal, value) => numberText(language, value, goal === 'pressure' ? 0 : 2);

/** Why a plan is "proven best" or "best found", for its tooltip. */
export const proofWhy = (language, plan) =>
  text(language, plan.boundReached ? 'bestReachedWhy' : plan.proven ? 'bestProvenWhy' : 'bestFoundWhy');

export class BestPossible {
  /**
   * section: the element the rows go in. source: the Worker's script, or
   * null where the page has no planner. run: {block() (the status block's
   * bytes now), call() (turns made), state() (the page's run state),
   * takenOver() (the planner plays the run)}.
   * onWait() pauses the run for a hand-over; onTakeOver(fromCall, doors)
   * has the planner's doors play from fromCall on. onRows(sets) hears of
   * every change to what scoreboardSets() gives.
   */
  constructor({ document, section, source, language, run, onWait, onTakeOver, onRows = null }) {
    this.document = document;
    this.section = section;
    this.language = language;
    this.run = run;
    this.onWait = onWait;
    this.onTakeOver = onTakeOver;
    this.onRows = onRows;
    this.client = source ? new PlannerClient(source) : null;
    section.innerHTML = html;
    this.$ = (id) => document.getElementById(id);
    // What tests read (kordunPage.bestPossible): every field plain data.
    this.state = {
      from: 1,             // the first turn the rows plan
      plans: {},           // by goal: planner.mjs's plan
      planning: null,      // the goal under way
      handingOver: false,  // the run waits for the report's plan to play it
      wanted: true,        // false once the person stopped the planning
      asked: false,        // the person asked for the rows while no run plays
      status: source ? 'waiting' : 'none', // 'waiting', 'planning', 'suspended', 'stopped', 'done', 'failed', 'none'
      failure: '',
      plannings: 0,        // plannings started, so a test can see none start
      startedAt: null,     // performance.now() of the planning under way
      progress: 0,
      best: null,          // its best so far
      // performance.now() when the rows' first planning began and when
      // their last plan came (null until then), for the benchmark.
      timing: null,
    };
    this.layout = newRows(1, null); // the layout's block and plans, kept
    this.rows = this.layout;        // the rows shown: the layout's or a hand-over's
    this.planningRows = null;       // the rows the planning under way is for
    this.state.plans = this.layout.plans;
    this.state.timing = this.layout.timing;
    this.generation = 0;            // a planning answered after a change is dropped
    this.timer = null;
    this.$('hand-over').addEventListener('click', () => this.handOver());
    this.$('best-stop').addEventListener('click', () => (this.planningNow() ? this.stop() : this.planAgain()));
    document.addEventListener('kordun:state', ({ detail }) => this.follow(detail.state));
    this.show();
  }

  useLanguage(language) {
    this.language = language;
    for (const element of this.section.querySelectorAll('[data-i18n]')) element.textContent = text(language, element.dataset.i18n);
    this.show();
  }

  planningNow() { return this.state.planning !== null; }

  /** The run moved to state: plan, or end the planning, as the rows need. */
  follow(state) {
    if (!this.client) return;
    if (state === 'ready') {
      // A new run, waiting for its player: a hand-over's rows give way to
      // the layout's, and nothing is planned until it plays.
      this.layout.block ??= Uint8Array.from(this.run.block());
      this.state.handingOver = false;
      this.state.asked = false;
      this.halt();
      this.useRows(this.layout);
    } else if (state === 'playing') {
      this.state.asked = false;
      if (this.state.handingOver) {
        // The person played on: the hand-over is off.
        this.state.handingOver = false;
        this.halt();
        this.useRows(this.previous ?? this.layout);
      }
      if (this.state.wanted) this.planNext();
    } else if (!this.state.handingOver && !this.state.asked && this.planningNow()) {
      // Paused or finished: no work until a run plays, or the person asks.
      this.halt();
      this.state.status = 'suspended';
    }
    this.show();
  }

  useRows(rows) {
    this.rows = rows;
    this.state.from = rows === this.layout ? 1 : rows.from;
    this.state.plans = rows.plans;
    this.state.timing = rows.timing;
    if (!this.planningNow()) this.state.status = this.next() ? this.idleStatus() : 'done';
  }

  idleStatus() {
    if (!this.state.wanted) return 'stopped';
    return this.run.state() === 'ready' ? 'waiting' : 'suspended';
  }

  /**
   * The rows the page wants planned: those shown, and once a run is over,
   * the layout's as well, since its scoreboard shows both.
   */
  wantedRows() {
    return this.run.state() === 'finished' && this.rows !== this.layout ? [this.rows, this.layout] : [this.rows];
  }

  /** {rows, goal}: the next goal the wanted rows lack, or null. */
  next() {
    for (const rows of this.wantedRows()) {
      const goal = Goals.find((planned) => !rows.plans[planned]);
      if (goal && rows.block) return { rows, goal };
    }
    return null;
  }

  /** Plans the next goal the rows lack, one after another. */
  async planNext() {
    if (this.planningNow()) return;
    const next = this.next();
    if (!next) {
      // Nothing is left to plan: the Worker and its memory go.
      this.client.stop();
      this.show();
      return;
    }
    const { rows, goal } = next;
    this.planningRows = rows;
    const generation = ++this.generation;
    Object.assign(this.state, { planning: goal, status: 'planning', startedAt: performance.now(), progress: 0, best: null, failure: '' });
    this.state.plannings += 1;
    rows.timing.started ??= this.state.startedAt;
    this.timer ??= setInterval(() => this.showProgress(), ProgressInterval);
    this.show();
    let plan;
    try {
      plan = await this.client.plan(goal, rows.block, {
        budget: Budget,
        seed: Seed,
        onProgress: (spent, best) => {
          this.state.progress = Math.max(this.state.progress, spent);
          this.state.best = best;
        },
      });
    } catch (error) {
      if (generation !== this.generation) return;
      this.endPlanning();
      if (!(error instanceof PlanningStopped)) {
        this.state.status = 'failed';
        this.state.failure = String(error?.message ?? error);
        this.state.wanted = false;
      }
      this.show();
      return;
    }
    if (generation !== this.generation) return;
    this.endPlanning();
    rows.plans[goal] = plan;
    if (Goals.every((planned) => rows.plans[planned])) rows.timing.done = performance.now();
    this.state.status = this.next() ? this.idleStatus() : 'done';
    if (goal === 'report' && this.state.handingOver && rows === this.rows) {
      this.state.handingOver = false;
      // Turns made meanwhile (N) left the plan behind the run: plan again
      // from where it is. Else the run plays on with the plan, and the
      // rest are planned meanwhile.
      if (this.run.call() + 1 !== plan.plannedAt) this.handOver({ again: true });
      else this.takeOver(plan);
    } else if ((this.run.state() === 'playing' || this.state.asked) && this.state.wanted) {
      this.planNext();
    } else {
      this.client.stop();
    }
    this.show();
  }

  endPlanning() {
    this.state.planning = null;
    this.planningRows = null;
    this.state.startedAt = null;
    clearInterval(this.timer);
    this.timer = null;
  }

  /** Ends the planning under way, keeping what was planned. */
  halt() {
    this.generation += 1;
    this.client?.stop();
    this.endPlanning();
  }

  stop() {
    this.state.wanted = false;
    const handing = this.state.handingOver;
    this.state.handingOver = false;
    this.halt();
    if (handing) this.useRows(this.previous ?? this.layout);
    this.state.status = 'stopped';
    this.show();
  }

  /** Plans the rows' missing goals now, whether a run plays or not. */
  planAgain() {
    if (!this.client) return;
    this.state.wanted = true;
    this.state.asked = this.run.state() !== 'playing';
    this.state.status = this.next() ? 'waiting' : 'done';
    this.planNext();
  }

  /**
   * A finished run's scoreboard shows the rows beside it (once the
   * library's report and the runs it is held against are done, so no long
   * task of this thread falls in a planning): what they lack is planned
   * now, unless the person stopped the planning.
   */
  planForScoreboard() {
    if (!this.client || !this.state.wanted || this.run.state() !== 'finished') return;
    this.state.asked = true;
    this.planNext();
  }

  /** The planner takes over from the next turn, as the window's B: the run waits for its plan. */
  handOver({ again = false } = {}) {
    if (!this.client || this.state.handingOver) return;
    const state = this.run.state();
    const call = this.run.call();
    if (state === 'finished' || state === 'loading' || this.takenOver) return;
    if (call === 0 && this.layout.plans.report) {
      this.useRows(this.layout);
      this.takeOver(this.layout.plans.report);
      return;
    }
    this.state.wanted = true;
    if (call === 0 && this.rows === this.layout && this.state.planning === 'report') {
      // The layout's report is under way already: the run waits for it.
      this.state.handingOver = true;
      this.onWait();
      this.show();
      return;
    }
    this.halt();
    if (!again) this.previous = this.rows;
    this.state.handingOver = true;
    this.useRows(call === 0 ? this.layout : newRows(call + 1, Uint8Array.from(this.run.block())));
    this.onWait();
    this.planNext();
  }

  takeOver(plan) {
    this.onTakeOver(plan.plannedAt, plan.doors);
    this.show();
  }

  get takenOver() { return this.run.takenOver?.() ?? false; }

  /**
   * What a finished run's scoreboard shows beside it, as plain data: the
   * layout's rows, then a hand-over's, each {from, plans, planning} (the
   * goal under way for it, or null); none where the page has no planner.
   */
  scoreboardSets() {
    if (!this.client) return [];
    const sets = this.rows === this.layout ? [this.layout] : [this.layout, this.rows];
    return sets.map((rows) => ({ from: rows.from, plans: rows.plans, planning: this.planningRows === rows ? this.state.planning : null }));
  }

  showProgress() {
    const { planning, startedAt } = this.state;
    if (!planning) return;
    // The Worker reports after each annealing run, not while its exact
    // solver works: the time spent fills the bar in between.
    const spent = Math.min(1, Math.max(this.state.progress, (performance.now() - startedAt) / 1000 / Budget));
    const bar = this.$('best-progress');
    bar.value = spent;
    const goal = text(this.language, GoalKeys[planning]);
    const best = this.state.best;
    const words = best === null || !Number.isFinite(best) || best < -1e100
      ? text(this.language, 'bestPlanningStart', { goal })
      : text(this.language, 'bestPlanning', { goal, best: figure(this.language, planning, best) });
    const label = this.$('best-progress-text');
    if (label.textContent !== words) label.textContent = words;
  }

  show() {
    const language = this.language;
    const $ = this.$;
    const set = (element, value) => { if (element.textContent !== value) element.textContent = value; };
    set($('best-heading'), this.state.from <= 1 ? text(language, 'bestHeading') : text(language, 'bestHeadingFrom', { call: this.state.from }));
    $('best-progress-row').hidden = !this.planningNow();
    if (this.planningNow()) this.showProgress();
    const status = {
      none: text(language, 'bestNoPlanner'),
      waiting: text(language, 'bestWaiting'),
      planning: this.state.handingOver ? text(language, 'bestHandingOver', { call: this.state.from }) : '',
      suspended: text(language, 'bestSuspended'),
      stopped: text(language, 'bestStoppedNote'),
      done: text(language, 'bestDone'),
      failed: text(language, 'bestUnavailable', { why: this.state.failure }),
    }[this.state.status];
    set($('best-status'), status);
    const body = $('best-rows');
    const why = {};
    const rows = Goals.map((goal) => {
      const plan = this.rows.plans[goal];
      const cells = [text(language, GoalKeys[goal])];
      if (plan) {
        const f = plan.figures;
        cells.push(numberText(language, f.rightAtoms - f.leftAtoms, 0),
          numberText(language, (f.rightTemperature - f.leftTemperature) * ReportScale, 2),
          figure(language, goal, plan.bound),
          text(language, plan.proven ? 'bestProven' : 'bestFound'));
        why[goal] = proofWhy(language, plan);
      } else {
        cells.push('', '', '', '');
      }
      return cells;
    });
    const wanted = JSON.stringify([rows, why]);
    if (body.dataset.shown !== wanted) {
      body.dataset.shown = wanted;
      body.replaceChildren(...rows.map((cells, index) => {
        const row = this.document.createElement('tr');
        row.dataset.goal = Goals[index];
        for (const value of cells) {
          const cell = this.document.createElement('td');
          cell.textContent = value;
          row.append(cell);
        }
        if (why[Goals[index]]) row.lastChild.title = why[Goals[index]];
        return row;
      }));
    }
    const runState = this.run.state();
    $('hand-over').disabled = !this.client || this.state.handingOver || runState === 'finished' || this.takenOver;
    // Stop while it plans; else, with goals left, plan them now.
    const offer = this.planningNow() || !this.next() ? 'stopPlanning' : this.state.wanted ? 'planNow' : 'planAgain';
    $('best-stop').disabled = !this.client || (!this.planningNow() && !this.next());
    set($('best-stop'), text(language, offer));
    this.onRows?.(this.scoreboardSets());
  }
}
