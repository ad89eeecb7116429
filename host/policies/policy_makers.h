// The makers behind MakePolicy, one in each policy's file, declared from
// the registry's list (policy_list.h). Each takes the text after the
// policy's name and colon (empty when there is none) and fills
// result.policy or result.error.
#pragma once

#include <string>
#include <string_view>

#include "host/policies/door_policy.h"

namespace demon {

#define DEMON_POLICY(maker, syntax, summary, example, person) \
  PolicyResult maker(std::string_view argument);
#include "host/policies/policy_list.h"
#undef DEMON_POLICY

// The message for a policy as written that cannot be made, and why.
std::string PolicyProblem(std::string_view written, const std::string& problem);

}  // namespace demon
