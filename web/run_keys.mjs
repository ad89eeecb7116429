// The run's keys, as the window has them: P plays or pauses, N makes one
// call, R starts again, B hands the door to the planning demon. By the key's place on the keyboard, so a Russian
// layout works alike; never while a text field or a menu has the keys.
import { ownsKeys } from './door_input.mjs';

/** The run's keys by KeyboardEvent.code; the keyboard help lists them from here. */
export const RunKeyActions = { KeyP: 'playPause', KeyN: 'step', KeyR: 'restart', KeyB: 'handOver' };

/** Calls actions.playPause(), .step(), .restart() or .handOver() for P, N, R and B pressed in document. */
export function listenForRunKeys(document, actions) {
  document.addEventListener('keydown', (event) => {
    const action = RunKeyActions[event.code];
    if (!action || event.repeat || event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
    if (ownsKeys(document.activeElement)) return;
    event.preventDefault();
    actions[action]();
  });
}
