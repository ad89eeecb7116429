// The partition without a door: every atom stays in its chamber (apart from
// those that start exactly on the partition), the baseline every demon is
// measured against.
#include "host/policies/policy_makers.h"

namespace demon {
namespace {

class ClosedPolicy final : public DoorPolicy {
 public:
  std::string Name() const override { return "closed"; }
  void Reset() override {}
  uint8_t Decide(const TStatusBlock&, int) override { return 0; }
};

}  // namespace

PolicyResult MakeClosedPolicy(std::string_view) { return {std::make_unique<ClosedPolicy>(), {}}; }

}  // namespace demon
