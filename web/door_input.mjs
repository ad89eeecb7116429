// Turns the person's input into the door: open at the chosen half-width
// while Space is held, or a mouse button or a finger is down on the
// chamber, and shut the moment all are let go (as in the window). The width
// comes from the wheel over the chamber, Up/Down, or the slider. A finger
// holds the door only once it has stayed put a moment: one that moves on
// at once is a swipe, and the page scrolls instead.
import { pageKeyAction } from './key_list.mjs';
import { WidestDoor } from './kordun.mjs';

/** The half-width a run starts with, as in the window. */
export const StartWidth = 10;

/** How long a finger must stay on the chamber before it holds the door, in milliseconds. */
export const TouchHoldDelay = 150;
/** How far a finger may drift in that time and still be a press, in CSS pixels. */
const TouchSlop = 10;

// Elements where Space, the arrows and letters already mean something of their own.
const OwnKeys = new Set(['SELECT', 'TEXTAREA']);
export const ownsKeys = (element) =>
  element !== null && (OwnKeys.has(element.tagName) || (element.tagName === 'INPUT' && element.type !== 'range' &&
    element.type !== 'button' && element.type !== 'checkbox'));

export class DoorInput {
  /**
   * chamber: the element to press on; slider: <input type=range>; output:
   * where the width is written; onChange(): called when the door or the
   * width changed; onHoldStart(): called when a hold begins.
   */
  constructor({ document, chamber, slider, output, onChange, onHoldStart }) {
    this.slider = slider;
    this.output = output;
    this.onChange = onChange ?? (() => {});
    this.onHoldStart = onHoldStart ?? (() => {});
    this.spaceHeld = false;
    this.pointers = new Set();  // pointers down on the chamber
    this.touches = new Map();   // fingers down but not yet holding: id -> {x, y, timer}
    this.enabled = true;        // false while a demon plays
    this.setWidth(StartWidth);

    slider.addEventListener('input', () => this.setWidth(Number(slider.value)));
    chamber.addEventListener('pointerdown', (event) => {
      if (!this.enabled || (event.pointerType === 'mouse' && event.button !== 0)) return;
      if (event.pointerType === 'touch') {
        const timer = setTimeout(() => {
          this.touches.delete(event.pointerId);
          this.hold(() => this.pointers.add(event.pointerId));
        }, TouchHoldDelay);
        this.touches.set(event.pointerId, { x: event.clientX, y: event.clientY, timer });
        return;
      }
      event.preventDefault();
      chamber.setPointerCapture?.(event.pointerId);
      this.hold(() => this.pointers.add(event.pointerId));
    });
    chamber.addEventListener('pointermove', (event) => {
      const touch = this.touches.get(event.pointerId);
      if (touch && Math.hypot(event.clientX - touch.x, event.clientY - touch.y) > TouchSlop) this.forget(event.pointerId);
    });
    // A finger that holds the door keeps it: its moves no longer scroll.
    chamber.addEventListener('touchmove', (event) => {
      if (this.pointers.size > 0 && event.cancelable) event.preventDefault();
    }, { passive: false });
    const release = (event) => {
      this.forget(event.pointerId);
      if (this.pointers.delete(event.pointerId)) this.onChange();
    };
    chamber.addEventListener('pointerup', release);
    chamber.addEventListener('pointercancel', release);
    chamber.addEventListener('lostpointercapture', release);
    chamber.addEventListener('contextmenu', (event) => event.preventDefault());
    chamber.addEventListener('wheel', (event) => {
      event.preventDefault();
      this.adjust(event.deltaY < 0 ? 1 : -1);
    }, { passive: false });

    document.addEventListener('keydown', (event) => {
      if (event.ctrlKey || event.altKey || event.metaKey || ownsKeys(document.activeElement)) return;
      const action = pageKeyAction(event.code);
      if (action === 'keyHold') {
        // Space is the door everywhere: it must not also press a focused button.
        event.preventDefault();
        if (!event.repeat && this.enabled) this.hold(() => { this.spaceHeld = true; });
      } else if (action === 'keyWidth' && document.activeElement !== slider) {
        event.preventDefault();
        this.adjust(event.code === 'ArrowUp' ? 1 : -1);
      }
    });
    document.addEventListener('keyup', (event) => {
      if (pageKeyAction(event.code) !== 'keyHold' || !this.spaceHeld) return;
      event.preventDefault();
      this.spaceHeld = false;
      this.onChange();
    });
    // A key or button let go outside the page never reports itself.
    document.defaultView?.addEventListener('blur', () => this.releaseAll());
  }

  hold(press) {
    const wasHeld = this.held;
    press();
    if (!wasHeld) this.onHoldStart();
    this.onChange();
  }

  /** Whether the door is held open now. */
  get held() { return this.spaceHeld || this.pointers.size > 0; }

  /** The chosen half-width, 1..25. */
  get width() { return this.chosenWidth; }

  /** What the next call gets: the width while held, else 0. */
  get door() { return this.held ? this.chosenWidth : 0; }

  setWidth(width) {
    this.chosenWidth = Math.min(Math.max(Math.round(width) || 1, 1), WidestDoor);
    this.slider.value = String(this.chosenWidth);
    this.output.value = String(this.chosenWidth);
    this.output.textContent = String(this.chosenWidth);
    this.onChange();
  }

  adjust(delta) { this.setWidth(this.chosenWidth + delta); }

  /** Drops a finger that has not yet held the door. */
  forget(id) {
    const touch = this.touches.get(id);
    if (!touch) return;
    clearTimeout(touch.timer);
    this.touches.delete(id);
  }

  releaseAll() {
    for (const id of [...this.touches.keys()]) this.forget(id);
    if (!this.held) return;
    this.spaceHeld = false;
    this.pointers.clear();
    this.onChange();
  }
}
