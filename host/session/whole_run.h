// A whole run driven by a policy, as fast as the library goes: the headless
// command, and a window host's comparisons against the automatic demons.
#pragma once

#include <functional>

#include "host/policies/door_policy.h"
#include "host/session/run_session.h"

namespace demon {

// Starts a new run on the session, resets the policy and makes the run's
// 1000 calls with the policy's doors, calling afterCall after each. False
// when the library handed out no block (then no call was made).
bool PlayWholeRun(RunSession& session, DoorPolicy& policy,
                  const std::function<void(const CallRecord&)>& afterCall = {});

}  // namespace demon
