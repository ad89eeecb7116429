// The planner Worker's script: bundled by build_planner_worker.mjs after the
// planner's classic script (demon_planner_script.js, which defines
// createPlannerModule), into one text that the page starts as a Worker
// from a Blob (a page opened from file:// can start no Worker from a file).
import { servePlanner } from './planner_worker.mjs';

servePlanner(self, self.createPlannerModule);
