#include "host/session/whole_run.h"

namespace demon {

bool PlayWholeRun(RunSession& session, DoorPolicy& policy,
                  const std::function<void(const CallRecord&)>& afterCall) {
  if (!session.Begin()) return false;
  policy.Reset();
  for (int call = 1; !session.Finished(); ++call) {
    const CallRecord& record = session.Call(policy.Decide(session.Block(), call));
    if (afterCall) afterCall(record);
  }
  return true;
}

}  // namespace demon
