// The constructors behind MakePolicy, one per policy file. Each takes the
// text after the policy's name and colon (empty when there is none) and
// fills result.policy or result.error.
#pragma once

#include <string_view>

#include "host/policies/door_policy.h"

namespace demon {

PolicyResult MakeClosedPolicy(std::string_view argument);
PolicyResult MakeOpenPolicy(std::string_view argument);
PolicyResult MakeFixedPolicy(std::string_view argument);
PolicyResult MakeAlternatePolicy(std::string_view argument);
PolicyResult MakeScriptPolicy(std::string_view argument);
PolicyResult MakeRandomPolicy(std::string_view argument);
PolicyResult MakeTemperatureDemon(std::string_view argument);
PolicyResult MakePressureDemon(std::string_view argument);

// The message for a policy that takes no argument but was given one.
// The message for a policy as written that cannot be made, and why.
std::string PolicyProblem(std::string_view written, const std::string& problem);

PolicyResult NoArgumentExpected(std::string_view name, std::string_view argument);

}  // namespace demon
