// One half-width for the whole run. Values above 25 are passed on as they
// are: the library itself treats them as 25, and a host may want to show it.
#include "host/language/text.h"
#include "host/policies/door_number.h"
#include "host/policies/policy_makers.h"

namespace demon {
namespace {

class FixedPolicy final : public DoorPolicy {
 public:
  explicit FixedPolicy(uint8_t door) : door_(door) {}
  std::string Name() const override { return "fixed:" + std::to_string(door_); }
  void Reset() override {}
  uint8_t Decide(const TStatusBlock&, int) override { return door_; }

 private:
  uint8_t door_;
};

}  // namespace

PolicyResult MakeFixedPolicy(std::string_view argument) {
  const std::optional<uint8_t> door = ParseDoor(argument);
  if (!door)
    return {nullptr, PolicyProblem("fixed:" + std::string(argument), WhyNotADoor(argument))};
  return {std::make_unique<FixedPolicy>(*door), {}};
}

}  // namespace demon
