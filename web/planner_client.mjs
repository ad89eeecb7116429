// The page's end of the planner's Worker (planner_worker.mjs): one planning
// at a time, answered as a promise. The Worker is started from its script's
// text (a Blob), so the page plans from file:// as well; it is made when
// first needed, and stop() ends it at once, mid-planning, since a Worker
// that computes reads no message until it is done. The next planning starts
// a new one.

/** The error a planning ends with when stop() ended it first. */
export class PlanningStopped extends Error {
  constructor() {
    super('the planning was stopped');
    this.name = 'PlanningStopped';
  }
}

export class PlannerClient {
  /**
   * source: the Worker's script (build_planner_worker.mjs's text).
   * makeWorker(url) makes the Worker; by default a classic one, the kind
   * a page opened from file:// can start from a Blob.
   */
  constructor(source, { makeWorker = (url) => new Worker(url, { name: 'planner' }) } = {}) {
    this.source = source;
    this.url = null; // the Blob's, made with the first Worker (not while the page loads)
    this.makeWorker = makeWorker;
    this.worker = null;
    this.pending = null; // {id, resolve, reject, onProgress} of the planning under way
    this.nextId = 1;
    this.haveExactSolver = null; // known once a Worker has loaded the module
  }

  get busy() { return this.pending !== null; }

  /**
   * Plans goal from block (a status block's 16,020 bytes, copied): resolves
   * with planner.mjs's plan; onProgress(spent, best) after each annealing
   * run. One planning at a time.
   */
  plan(goal, block, { budget = 10, seed = 1, onProgress = null } = {}) {
    if (this.pending) return Promise.reject(new Error('the planner is already planning'));
    this.worker ??= this.start();
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending = { id, resolve, reject, onProgress };
      this.worker.postMessage({ type: 'plan', id, goal, block: Uint8Array.from(block), budget, seed });
    });
  }

  /** Ends the planning under way, if any, and its Worker. */
  stop() {
    this.worker?.terminate();
    this.worker = null;
    this.settle((pending) => pending.reject(new PlanningStopped()));
  }

  start() {
    this.url ??= URL.createObjectURL(new Blob([this.source], { type: 'text/javascript' }));
    const worker = this.makeWorker(this.url);
    worker.onmessage = ({ data }) => this.receive(data);
    // A Worker that cannot start or whose script fails says so once, and
    // the planning fails with it.
    worker.onerror = (event) => {
      event.preventDefault?.();
      this.fail(event.message || 'the planner could not start in this browser');
    };
    return worker;
  }

  receive(data) {
    if (data.type === 'ready') {
      this.haveExactSolver = data.haveExactSolver;
      return;
    }
    if (data.type === 'error' && data.id === undefined) {
      this.fail(data.message);
      return;
    }
    if (!this.pending || data.id !== this.pending.id) return;
    if (data.type === 'progress') this.pending.onProgress?.(data.spent, data.best);
    else if (data.type === 'plan') this.settle((pending) => pending.resolve(data.plan));
    else if (data.type === 'error') this.settle((pending) => pending.reject(new Error(data.message)));
  }

  fail(message) {
    this.worker?.terminate();
    this.worker = null;
    this.settle((pending) => pending.reject(new Error(message)));
  }

  settle(how) {
    const pending = this.pending;
    this.pending = null;
    if (pending) how(pending);
  }
}
