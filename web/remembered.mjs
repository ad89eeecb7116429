// What the page keeps in the browser between visits (localStorage): the
// first-visit card's dismissal, the challenges done, sound and projector
// mode. A browser that refuses storage (a private window, a file:// page
// under a strict policy) still plays: the page then forgets on reload.

const Prefix = 'kordun.';

// Reading localStorage itself throws where the browser denies storage.
const browserStorage = () => globalThis.localStorage;

/** The value kept under key, or fallback when none is kept or storage is refused. */
export function recall(key, fallback, storage = null) {
  try {
    const kept = (storage ?? browserStorage())?.getItem(Prefix + key);
    return kept === null || kept === undefined ? fallback : JSON.parse(kept);
  } catch {
    return fallback;
  }
}

/** Keeps value under key; false when the browser refused. */
export function remember(key, value, storage = null) {
  try {
    (storage ?? browserStorage()).setItem(Prefix + key, JSON.stringify(value));
    return true;
  } catch {
    return false;
  }
}
