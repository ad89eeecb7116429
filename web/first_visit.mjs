// The first visit: a card that says what this is and what to try first,
// shown once; dismissing it is remembered in the browser, and Help opens it
// again.
import { recall, remember } from './remembered.mjs';

const Dismissed = 'firstVisitDismissed';

export class FirstVisit {
  /** dialog: the card's <dialog>; onStart(): where a person goes next (the chamber). */
  constructor(dialog, { onStart = () => {}, storage } = {}) {
    this.dialog = dialog;
    this.storage = storage;
    dialog.addEventListener('close', () => {
      remember(Dismissed, true, this.storage);
      onStart();
    });
  }

  /** Whether the card was dismissed on an earlier visit. */
  get dismissed() { return recall(Dismissed, false, this.storage) === true; }

  /** Shows the card unless it was dismissed before. */
  showOnce() { if (!this.dismissed) this.show(); }

  show() { if (!this.dialog.open) this.dialog.showModal(); }
}
