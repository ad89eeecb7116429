// A door drawn at random every call: a demon that knows nothing. The draws
// come from std::mt19937, whose sequence the C++ standard fixes, so a seed
// gives the same run on every system.
#include <charconv>
#include <random>

#include "host/language/text.h"
#include "host/policies/policy_makers.h"

namespace demon {
namespace {

// Every distinct opening: the library treats 26..255 as 25.
constexpr uint32_t Openings = 26;

class RandomPolicy final : public DoorPolicy {
 public:
  explicit RandomPolicy(uint32_t seed) : seed_(seed), generator_(seed) {}
  std::string Name() const override { return "random:" + std::to_string(seed_); }
  void Reset() override { generator_.seed(seed_); }
  uint8_t Decide(const TStatusBlock&, int) override {
    // A plain remainder rather than a distribution object: the standard
    // distributions may differ between library implementations.
    return static_cast<uint8_t>(generator_() % Openings);
  }

 private:
  uint32_t seed_;
  std::mt19937 generator_;
};

}  // namespace

PolicyResult MakeRandomPolicy(std::string_view argument) {
  uint32_t seed = 0;
  const char* const end = argument.data() + argument.size();
  const auto [stop, error] = std::from_chars(argument.data(), end, seed);
  if (argument.empty() || error != std::errc() || stop != end || argument.front() == '-' ||
      argument.front() == '+')
    return {nullptr, PolicyProblem("random:" + std::string(argument),
                                   Tr("the seed must be a whole number 0..4294967295"))};
  return {std::make_unique<RandomPolicy>(seed), {}};
}

}  // namespace demon
