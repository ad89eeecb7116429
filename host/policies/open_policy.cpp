// The door held fully open: the gas mixes freely, the other baseline.
#include "host/policies/policy_makers.h"
#include "library/B_KORDUN.h"

namespace demon {
namespace {

class OpenPolicy final : public DoorPolicy {
 public:
  std::string Name() const override { return "open"; }
  void Reset() override {}
  uint8_t Decide(const TStatusBlock&, int) override { return KORDUN_WIDEST_DOOR; }
};

}  // namespace

PolicyResult MakeOpenPolicy(std::string_view) { return {std::make_unique<OpenPolicy>(), {}}; }

}  // namespace demon
