// Paces the library's calls: a fixed number of calls per second, made in
// animation frames while a run plays, and nothing at all while it is paused
// or over (no frame is even asked for). At the pace Infinity each frame
// makes as many calls as fit in a slice of the frame. A frame that makes no
// call (at 30 calls a second, every other one) draws nothing, and at a slow
// pace the loop sleeps between calls rather than waking for every frame.

/** How long a frame at the fastest pace keeps calling, in milliseconds. */
export const FrameBudget = 12;

// A frame after a long stall (a hidden tab, a dialog) catches up no more
// than this, rather than racing through the run.
const LongestCatchUp = 250;

// A frame's length at 60 Hz; with more than two of them to the next call,
// the loop sleeps until one frame before it is due.
const FrameTime = 1000 / 60;

export class RunLoop {
  /**
   * onCalls(n) makes up to n calls and returns false once the run is over;
   * onFrame() draws, after a frame's calls. schedule, cancel and now default to the browser's
   * animation frames and clock; sleep(callback, milliseconds) and wake
   * default to the browser's timers with them, and to none with a test's own
   * schedule.
   */
  constructor({ onCalls, onFrame, schedule, cancel, now, sleep, wake }) {
    this.onCalls = onCalls;
    this.onFrame = onFrame;
    const browser = schedule === undefined;
    this.schedule = schedule ?? ((callback) => requestAnimationFrame(callback));
    this.cancel = cancel ?? ((handle) => cancelAnimationFrame(handle));
    this.now = now ?? (() => performance.now());
    this.sleep = sleep ?? (browser ? (callback, milliseconds) => setTimeout(callback, milliseconds) : null);
    this.wake = wake ?? (browser ? (handle) => clearTimeout(handle) : null);
    this.sleeping = null; // the timer asked for, null when none
    this.pace = 30;       // calls per second, or Infinity
    this.pending = null;  // the frame asked for, null when none
    this.last = null;     // the time of the last frame of this spell of play
    this.owed = 0;        // calls due but not yet made, in calls
    this.playing = false;
  }

  get running() { return this.playing; }

  /** Starts playing; the first frame makes one call at once. */
  start() {
    if (this.playing) return;
    this.playing = true;
    this.last = null;
    this.owed = 1;
    this.pending = this.schedule((time) => this.frame(time));
  }

  /** Stops playing; no frame is asked for until start(). */
  stop() {
    this.playing = false;
    if (this.pending !== null) this.cancel(this.pending);
    this.pending = null;
    if (this.sleeping !== null) this.wake(this.sleeping);
    this.sleeping = null;
  }

  frame(time) {
    this.pending = null;
    if (!this.playing) return;
    let more = true;
    if (this.pace === Infinity) {
      const start = this.now();
      do more = this.onCalls(1); while (more && this.playing && this.now() - start < FrameBudget);
      this.onFrame();
    } else {
      // A slow pace's sleep is not a stall: up to two calls' time counts in full.
      const catchUp = Math.max(LongestCatchUp, 2000 / this.pace);
      if (this.last !== null) this.owed += (Math.min(time - this.last, catchUp) * this.pace) / 1000;
      this.last = time;
      // Frame times are sums of fractions of a millisecond: a call owed to
      // within rounding is due now, not one frame late.
      const due = Math.floor(this.owed + 1e-9);
      this.owed = Math.max(0, this.owed - due);
      if (due > 0) {
        more = this.onCalls(due);
        this.onFrame();
      }
    }
    if (!more) this.playing = false;
    if (!this.playing) return;
    const untilDue = this.pace === Infinity ? 0 : ((1 - this.owed) * 1000) / this.pace;
    if (this.sleep !== null && untilDue > 2 * FrameTime) {
      this.sleeping = this.sleep(() => {
        this.sleeping = null;
        if (this.playing) this.pending = this.schedule((next) => this.frame(next));
      }, untilDue - FrameTime);
    } else {
      this.pending = this.schedule((next) => this.frame(next));
    }
  }
}
