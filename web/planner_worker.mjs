// The planning demon's side of a Web Worker, so that the page's own thread
// never waits for a planning. servePlanner answers the messages of one
// message scope (the Worker's global scope, or a test's stand-in for it):
//   {type: 'plan', id, goal, block, budget, seed}: block is the 16,020-byte
//     status block to plan from (a Uint8Array); answered with
//     {type: 'progress', id, spent, best} after each annealing run (spent
//     0..1 of the budget), then {type: 'plan', id, plan} or
//     {type: 'error', id, message}.
// It says {type: 'ready', haveExactSolver} once the module is loaded, or
// {type: 'error', message} when it cannot be. A planning runs to its end
// before the next message is read: the page stops one by ending the Worker,
// which is also the only way a Worker from file:// can be told anything
// while it computes (a browser gives such a page no shared memory).
import { createPlanner } from './planner.mjs';

export async function servePlanner(scope, plannerFactory) {
  const queue = [];
  let planner = null;
  const answer = (data) => {
    try {
      const { id, goal, block, budget, seed } = data;
      if (data.type !== 'plan') throw new Error(`unknown message ${data.type}`);
      const plan = planner.planFromBlock(block, goal, {
        budget,
        seed,
        // Never asks for a stop: whatever postMessage answers (node's says true).
        onProgress: (spent, best) => {
          scope.postMessage({ type: 'progress', id, spent, best });
          return false;
        },
      });
      scope.postMessage({ type: 'plan', id, plan }, [plan.doors.buffer]);
    } catch (error) {
      scope.postMessage({ type: 'error', id: data.id, message: String(error?.message ?? error) });
    }
  };
  // Messages that come while the module loads wait for it.
  scope.onmessage = ({ data }) => (planner ? answer(data) : queue.push(data));
  try {
    planner = await createPlanner(plannerFactory);
  } catch (error) {
    scope.postMessage({ type: 'error', message: `the planner module did not load: ${error?.message ?? error}` });
    return;
  }
  scope.postMessage({ type: 'ready', haveExactSolver: planner.haveExactSolver });
  for (const data of queue.splice(0)) answer(data);
}
