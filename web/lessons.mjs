// The lesson around the page: the first-visit card, the challenges, the
// information bill, runs shared by link, the keyboard help and About, sound,
// screen-reader announcements, projector mode and the printed worksheet.
// main.mjs calls the hooks below at the run's moments; everything the
// lesson judges it reads from the status block or the run's rows.
import { Challenges, finalFigures, goalMark, nextChallenge, passedChallenges, recordRun } from './challenges.mjs';
import { FirstVisit } from './first_visit.mjs';
import { fillAbout, fillKeyHelp } from './help_dialogs.mjs';
import { numberText, text } from './i18n.mjs';
import { InformationBill } from './information_bill.mjs';
import { Announcer } from './announcer.mjs';
import { LinePlot } from './plots.mjs';
import { recall, remember } from './remembered.mjs';
import { isShareFragment, readShareFragment, shareFragment, sharedRecordText } from './share_link.mjs';
import { DoorSound } from './sound.mjs';

const $ = (id) => document.getElementById(id);
// Writes only what changed: the bill is refreshed with every frame of a run, and a live region speaks every write.
const show = (element, value) => { if (element.textContent !== value) element.textContent = value; };
const SharedName = 'shared.doors';

/**
 * page: main's state object (language, player, rows, fingerprint, ...);
 * hooks: { view, speedScale, redraw(), useScript(name, text), play(), focusChamber() }.
 */
export class Lessons {
  constructor(page, hooks) {
    this.page = page;
    this.hooks = hooks;
    this.progress = recall('challenges', {});
    this.goal = nextChallenge(this.progress);
    this.bill = null;            // the run's information bill, from its layout on
    this.shared = null;          // the shared run being replayed: {doors, fingerprint}
    this.lastResult = null;      // {id, passed} of the last finished run's goal
    this.sound = new DoorSound(hooks.speedScale);
    this.sound.setOn(recall('sound', false) === true);
    this.announcer = new Announcer($('announcer'), (call, final) => this.announcement(call, final));
    this.firstVisit = new FirstVisit($('first-visit'), { onStart: () => hooks.focusChamber() });
    const whole = (value) => numberText(this.page.language, value, 0);
    this.plots = [new LinePlot($('plot-bill-bits'), { text: whole }), new LinePlot($('plot-bill-work'), { text: whole })];
    page.lessons = this;         // tests read the lesson's state here

    $('help-open').addEventListener('click', () => this.firstVisit.show());
    // A long dialog opens at its top, though its focus starts on its Close button.
    const openAtTop = (dialog) => { dialog.showModal(); dialog.scrollTop = 0; };
    $('keys-open').addEventListener('click', () => openAtTop($('keys-dialog')));
    $('about-open').addEventListener('click', () => openAtTop($('about-dialog')));
    $('challenge-goal').addEventListener('change', (event) => {
      this.goal = event.target.value;
      this.lastResult = null;
      this.showChallenges();
    });
    $('sound').checked = this.sound.on;
    $('sound').addEventListener('change', (event) => {
      this.sound.setOn(event.target.checked);
      remember('sound', event.target.checked);
    });
    $('projector').checked = recall('projector', false) === true;
    this.applyProjector();
    $('projector').addEventListener('change', (event) => {
      remember('projector', event.target.checked);
      this.applyProjector();
    });
    $('announce').addEventListener('change', (event) => { this.announcer.on = event.target.checked; });
    $('announce-every').addEventListener('change', (event) => { this.announcer.every = Number(event.target.value); });
    this.announcer.every = Number($('announce-every').value);
    $('share-make').addEventListener('click', () => this.makeShareLink());
    $('worksheet-print').addEventListener('click', () => window.print());
  }

  applyProjector() {
    const on = $('projector').checked;
    document.documentElement.classList.toggle('projector', on);
    this.hooks.view.emphasis = on ? 2 : 1;
    this.hooks.redraw();
  }

  /** The page's texts changed language. */
  applyLanguage() {
    const language = this.page.language;
    fillKeyHelp($('keys-page'), $('keys-window'), language);
    fillAbout($('about-version'), $('about-cite'), language);
    for (const plot of this.plots) plot.reset();
    this.showChallenges();
    this.showBill();
  }

  /** A new run: its layout is in block. */
  onRestart(block) {
    this.bill = new InformationBill(block);
    for (const plot of this.plots) plot.reset();
    this.sound.start(block.atoms);
    // A shared run is checked against its link only while it is the one that plays.
    if (this.page.player !== `script:${SharedName}`) this.shared = null;
    // A goal reached hands over to the next one.
    if (this.lastResult?.passed && this.lastResult.id === this.goal) this.goal = nextChallenge(this.progress);
    this.lastResult = null;
    this.showChallenges();
    this.showBill();
  }

  afterCall(call, door, block) {
    this.bill.add(door, block);
    this.sound.afterCall(block.atoms);
    this.announcer.afterCall(call);
  }

  /** The run is over: the goals are judged from the final block. */
  onFinish(block) {
    const figures = finalFigures(block);
    const passed = passedChallenges(figures);
    this.progress = recordRun(this.progress, figures, this.page.player);
    remember('challenges', this.progress);
    this.lastResult = { id: this.goal, passed: passed.includes(this.goal) };
    if (this.shared?.fingerprint) {
      const same = this.shared.fingerprint === this.page.fingerprint;
      $('share-status').textContent = same
        ? text(this.page.language, 'shareMatches', { fingerprint: this.page.fingerprint })
        : text(this.page.language, 'shareDiffers', { got: this.page.fingerprint, expected: this.shared.fingerprint });
      this.shared.replayed = same;
    }
    this.showChallenges();
    this.showBill();
  }

  /** Adds the current goal's line to the scoreboard below the rows of runs. */
  markScoreboard(rows) {
    const mark = goalMark(this.goal);
    const language = this.page.language;
    const line = document.createElement('tr');
    line.className = 'goal-line';
    const cell = document.createElement('td');
    cell.colSpan = 5;
    let what = text(language, 'markWhole');
    if (mark) {
      const values = { op: mark.beyond ? '>' : '≥', mark: numberText(language, mark.mark, mark.figure === 'atoms' ? 0 : 1) };
      what = text(language, mark.figure === 'atoms' ? 'markAtoms' : 'markRightHot', values);
    }
    cell.textContent = text(language, 'markLine', { mark: what });
    line.append(cell);
    // Below the ranked rows, in the table's foot: it is a mark, not a run.
    const table = rows.closest('table');
    table.tFoot?.remove();
    table.createTFoot().append(line);
    // The open door's figure, explained where the scoreboard shows it, after the closed door's.
    let note = $('open-note');
    if (!note) {
      note = document.createElement('p');
      note.id = 'open-note';
      note.className = 'note';
      $('closed-note').after(note);
    }
    note.textContent = text(language, 'openNote');
  }

  showChallenges() {
    const language = this.page.language;
    const menu = $('challenge-goal');
    menu.replaceChildren(...Challenges.map((challenge, index) =>
      new Option(`${index + 1}. ${text(language, `challenge-${challenge.id}`)}`, challenge.id)));
    menu.value = this.goal;
    const list = $('challenge-list');
    list.replaceChildren();
    for (const challenge of Challenges) {
      const item = document.createElement('li');
      item.dataset.challenge = challenge.id;
      const done = this.progress[challenge.id];
      if (challenge.id === this.goal) item.classList.add('current');
      if (done) item.classList.add('done');
      const name = document.createElement('span');
      name.textContent = text(language, `challenge-${challenge.id}`);
      const state = document.createElement('span');
      state.className = 'challenge-state';
      const by = { person: 'byPerson', policy: 'byPolicy', record: 'byRecord' };
      state.textContent = done
        ? `✓ ${text(language, 'challengeDone', { who: Object.keys(done).map((who) => text(language, by[who])).join(', ') })}`
        : text(language, 'challengeOpen');
      item.append(name, ' — ', state);
      list.append(item);
    }
    const result = $('challenge-result');
    // A live region: written only when its words change.
    show(result, this.lastResult === null ? '' : text(language, this.lastResult.passed ? 'challengePassed' : 'challengeMissed',
      { goal: text(language, `challenge-${this.lastResult.id}`) }));
  }

  showBill() {
    if (this.bill === null) return;
    const language = this.page.language;
    const now = this.bill.now;
    const one = (value) => numberText(language, value, 1);
    show($('bill-least'), text(language, 'billLeast', { bits: one(now.leastBits) }));
    show($('bill-record'), text(language, 'billRecord', { bits: one(now.recordBits) }));
    show($('bill-work'), text(language, 'billWork', { work: one(now.work), energy: one(now.workEnergy) }));
    show($('bill-energy'), text(language, 'billEnergy', { energy: numberText(language, now.energy, 0), kT: numberText(language, now.kT, 2) }));
    show($('bill-erasure'), text(language, 'billErasure', { cost: one(now.erasure), least: one(now.leastErasure) }));
  }

  /** Draws the bill's two plots (what is new since the last time) with the page's own plots. */
  draw(colours, ratio) {
    if (this.bill === null) return;
    this.showBill();
    const s = this.bill.series;
    const [bits, work] = this.plots;
    bits.update([{ values: s.leastBits, colour: 'entropy' }, { values: s.recordBits, colour: 'door' }], colours, ratio);
    work.update([{ values: s.work, colour: 'right' }, { values: s.erasure, colour: 'left' }], colours, ratio);
  }

  announcement(call, final) {
    const language = this.page.language;
    const rows = this.page.rows;
    const row = rows[rows.length - 1];
    const t = (value) => numberText(language, value, 2);
    const atoms = (count) => text(language, 'atomCount', { count });
    return text(language, final ? 'announcementEnd' : 'announcement', {
      call, left: atoms(row.leftAtoms), right: atoms(row.rightAtoms),
      leftTemperature: t(row.leftTemperature), rightTemperature: t(row.rightTemperature),
    });
  }

  async makeShareLink() {
    const page = this.page;
    const fragment = await shareFragment({
      doors: page.rows.map((row) => row.door),
      challenge: this.goal,
      fingerprint: page.state === 'finished' ? page.fingerprint : null,
    });
    const url = new URL(location.href);
    url.searchParams.delete('policy');
    url.hash = fragment;
    $('share-link').value = url.href;
    $('share-field').hidden = false;
    page.shareLink = url.href;
    let copied = false;
    try {
      await navigator.clipboard?.writeText(url.href);
      copied = navigator.clipboard !== undefined;
    } catch { /* a page from disk may not reach the clipboard: the link is shown to copy by hand */ }
    $('share-status').textContent = text(page.language, copied ? 'shareCopied' : 'shareMade');
    $('share-link').select();
  }

  /**
   * Opens a shared link from the URL's fragment: the goal it names, and its
   * run replayed from its doors. A damaged link says so (showError gets a
   * writer of the message in a language) and starts nothing.
   * Returns whether a run was started.
   */
  async openShared(hash, showError) {
    if (!isShareFragment(hash)) return false;
    const shared = await readShareFragment(hash);
    const language = this.page.language;
    if (shared.error) {
      showError((shown) => text(shown, 'shareDamaged', { reason: text(shown, `shareError-${shared.error}`) }));
      this.sharedError = shared.error;
      return false;
    }
    if (shared.challenge) {
      this.goal = shared.challenge;
      this.showChallenges();
      $('share-status').textContent = text(language, 'shareGoal', { goal: text(language, `challenge-${shared.challenge}`) });
    }
    if (shared.doors.length === 0) return false;
    this.shared = { doors: shared.doors, fingerprint: shared.fingerprint };
    if (!this.hooks.useScript(SharedName, sharedRecordText(shared.doors))) return false;
    $('share-status').textContent = text(language, 'shareOpened', { count: shared.doors.length });
    this.hooks.play();
    return true;
  }
}

