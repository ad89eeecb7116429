// The planning demon in a Web Worker (a module worker), so that the page's
// own thread never waits for a planning. The page sends, in order:
//   {type: 'init', plannerModule, kordunModule}: the URLs of
//     demon_planner.mjs and B_KORDUN.mjs; answered with
//     {type: 'ready', haveExactSolver} or {type: 'error', message};
//   {type: 'plan', id, goal, doorsSoFar, budget, seed, cancel}: doorsSoFar
//     null (or absent) for the layout, else the doors played so far; cancel
//     an optional Int32Array over a SharedArrayBuffer, in which the page
//     stores 1 to stop the planning with its best plan so far (a planning
//     runs to its end before the worker reads another message). Answered
//     with {type: 'progress', id, spent, best} now and then, then
//     {type: 'plan', id, plan} or {type: 'error', id, message}.
import { createPlanner } from './planner.mjs';

let planner = null;

async function init({ plannerModule, kordunModule }) {
  const [plannerFactory, kordunFactory] = await Promise.all([import(plannerModule), import(kordunModule)]);
  planner = await createPlanner(plannerFactory.default, await kordunFactory.default());
  return { type: 'ready', haveExactSolver: planner.haveExactSolver };
}

function plan({ id, goal, doorsSoFar, budget, seed, cancel }) {
  if (!planner) throw new Error('the planner is not loaded yet (send init first)');
  const options = {
    budget,
    seed,
    onProgress: (spent, best) => {
      postMessage({ type: 'progress', id, spent, best });
      return cancel ? Atomics.load(cancel, 0) !== 0 : false;
    },
  };
  const result = doorsSoFar ? planner.planFromHere(doorsSoFar, goal, options) : planner.planFromLayout(goal, options);
  return { type: 'plan', id, plan: result };
}

self.onmessage = async ({ data }) => {
  try {
    if (data.type === 'init') postMessage(await init(data));
    else if (data.type === 'plan') postMessage(plan(data));
    else throw new Error(`unknown message ${data.type}`);
  } catch (error) {
    postMessage({ type: 'error', id: data.id, message: String(error?.message ?? error) });
  }
};
