// One policy after another: the first plays until it ends (a script after
// its last line), then the next decides every later call from the block it
// finds, as `demon run --policy script:FILE --then planner:pressure` asks.
#pragma once

#include <memory>

#include "host/policies/door_policy.h"

namespace demon {

class HandOverPolicy final : public DoorPolicy {
 public:
  // `first` must end (first->LastCall() < NeverEnds).
  HandOverPolicy(std::unique_ptr<DoorPolicy> first, std::unique_ptr<DoorPolicy> later)
      : first_(std::move(first)), later_(std::move(later)) {}
  std::string Name() const override { return first_->Name() + " then " + later_->Name(); }
  void Reset() override {
    first_->Reset();
    later_->Reset();
  }
  uint8_t Decide(const TStatusBlock& block, int call) override {
    return call <= first_->LastCall() ? first_->Decide(block, call) : later_->Decide(block, call);
  }
  int LastCall() const override { return later_->LastCall(); }

  const DoorPolicy& First() const { return *first_; }
  const DoorPolicy& Later() const { return *later_; }
  DoorPolicy& Later() { return *later_; }

 private:
  std::unique_ptr<DoorPolicy> first_;
  std::unique_ptr<DoorPolicy> later_;
};

}  // namespace demon
