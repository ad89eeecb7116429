// Two half-widths taking turns: A on calls 1, 3, 5, ..., B on calls 2, 4, ...
#include "host/language/text.h"
#include "host/policies/door_number.h"
#include "host/policies/policy_makers.h"

namespace demon {
namespace {

class AlternatePolicy final : public DoorPolicy {
 public:
  AlternatePolicy(uint8_t odd, uint8_t even) : odd_(odd), even_(even) {}
  std::string Name() const override {
    return "alternate:" + std::to_string(odd_) + "," + std::to_string(even_);
  }
  void Reset() override {}
  uint8_t Decide(const TStatusBlock&, int call) override { return call % 2 == 1 ? odd_ : even_; }

 private:
  uint8_t odd_;
  uint8_t even_;
};

}  // namespace

PolicyResult MakeAlternatePolicy(std::string_view argument) {
  const std::string written = "alternate:" + std::string(argument);
  const std::size_t comma = argument.find(',');
  if (comma == std::string_view::npos)
    return {nullptr, PolicyProblem(written, Tr("expected two doors A,B separated by a comma"))};
  const std::string_view first = argument.substr(0, comma);
  const std::string_view second = argument.substr(comma + 1);
  const std::optional<uint8_t> odd = ParseDoor(first);
  if (!odd) return {nullptr, PolicyProblem(written, WhyNotADoor(first))};
  const std::optional<uint8_t> even = ParseDoor(second);
  if (!even) return {nullptr, PolicyProblem(written, WhyNotADoor(second))};
  return {std::make_unique<AlternatePolicy>(*odd, *even), {}};
}

}  // namespace demon
