// The door held fully open: the gas mixes freely, the other baseline.
#include "host/policies/policy_makers.h"

namespace demon {
namespace {

// The widest opening the chamber has; wider doors act as this one.
constexpr uint8_t FullyOpen = 25;

class OpenPolicy final : public DoorPolicy {
 public:
  std::string Name() const override { return "open"; }
  void Reset() override {}
  uint8_t Decide(const TStatusBlock&, int) override { return FullyOpen; }
};

}  // namespace

PolicyResult MakeOpenPolicy(std::string_view) { return {std::make_unique<OpenPolicy>(), {}}; }

}  // namespace demon
