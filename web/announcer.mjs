// Announcements for screen readers, on request: the counts and temperatures
// every N calls and at the end of a run, through one polite live region. The
// rest of the page stays quiet while a run plays (nothing else that is read
// out changes on every call).

/** Whether call (1..1000) is one to announce, every calls apart; the last call always is. */
export function announces(call, every, lastCall = 1000) {
  return call === lastCall || (every > 0 && call % every === 0);
}

export class Announcer {
  /** region: the live region; describe(call, final): the text for a call. */
  constructor(region, describe) {
    this.region = region;
    this.describe = describe;
    this.on = false;
    this.every = 100;
    this.count = 0;   // announcements made, so a test can count them
  }

  /** After call; says nothing unless on and the call is due. */
  afterCall(call, lastCall = 1000) {
    if (!this.on || !announces(call, this.every, lastCall)) return;
    this.region.textContent = this.describe(call, call === lastCall);
    this.count += 1;
  }
}
