// The door's keys and every gesture the page answers, and the window's
// (demon play's) keys: the door's key handler (door_input.mjs) takes its keys
// from here, the run's keys are run_keys.mjs's, and the keyboard help lists
// both lists, so it cannot name a key the page ignores nor miss one it handles.

/** The door's keys, by KeyboardEvent.code, and what each does (a text key). */
export const PageKeys = [
  { codes: ['Space'], label: 'Space', action: 'keyHold' },
  { codes: ['ArrowUp', 'ArrowDown'], label: '↑ / ↓', action: 'keyWidth' },
];

/** The page's gestures: on the chamber, with a mouse or a finger (labels are text keys but Tab). */
export const PageGestures = [
  { label: 'gestureMouse', action: 'keyHold' },
  { label: 'gestureTouch', action: 'keyHold' },
  { label: 'gestureWheel', action: 'keyWidth' },
  { label: 'Tab', action: 'keyTab' },
];

/** The window's keys (docs/play.md), for a class that uses both. */
export const WindowKeys = [
  { label: 'Space', action: 'keyHold' },
  { label: 'gestureMouse', action: 'keyHold' },
  { label: '↑ / ↓', action: 'keyWidthWindow' },
  { label: 'gestureWheel', action: 'keyWidthWindow' },
  { label: 'Page Up / Page Down', action: 'keyWidthFive' },
  { label: 'P', action: 'keyPause' },
  { label: 'N', action: 'keyStep' },
  { label: 'R', action: 'keyRestart' },
  { label: 'B', action: 'keyPlanner' },
  { label: 'A', action: 'keyNextDemon' },
  { label: '+ / −', action: 'keyPace' },
  { label: 'E', action: 'keyEye' },
  { label: 'S', action: 'keySave' },
  { label: 'F12 / Print Screen', action: 'keyScreenshot' },
  { label: 'Esc', action: 'keyQuit' },
];

/** The action of a page key by its code, or null when the page leaves the key alone. */
export function pageKeyAction(code) {
  return PageKeys.find((key) => key.codes.includes(code))?.action ?? null;
}
