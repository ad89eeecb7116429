// The page's two message lines: an error (what was refused, and why) and a
// notice (what the page did instead, or what may not be what was meant).
// Each is kept as a function of the language, so the language switch
// rewrites it rather than leaving it in the other language.

export class Messages {
  /** error, notice: the elements that show them. */
  constructor(error, notice) {
    this.elements = { error, notice };
    this.writers = { error: null, notice: null };
    this.language = 'en';
  }

  /** Shows write(language) as the error; null clears it. */
  error(write) { this.set('error', write); }

  /** Scrolls the error into view if it is out of it (a phone's is far above the field typed in). */
  reveal() {
    const box = this.elements.error.getBoundingClientRect();
    const view = this.elements.error.ownerDocument.defaultView;
    if (box.top < 0 || box.bottom > view.innerHeight) this.elements.error.scrollIntoView({ block: 'nearest' });
  }

  /** Shows write(language) as the notice; null clears it. */
  notice(write) { this.set('notice', write); }

  /** Clears both. */
  clear() {
    this.set('error', null);
    this.set('notice', null);
  }

  /** Rewrites both in language. */
  useLanguage(language) {
    this.language = language;
    for (const kind of ['error', 'notice']) this.render(kind);
  }

  set(kind, write) {
    this.writers[kind] = write;
    this.render(kind);
  }

  render(kind) {
    const value = this.writers[kind] ? this.writers[kind](this.language) : '';
    // A live region announces every write: only what changed.
    if (this.elements[kind].textContent !== value) this.elements[kind].textContent = value;
  }
}
