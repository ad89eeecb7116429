// The planner's last stage: a plan replayed with the chamber's own step
// rules and roundings, and where that replay parts from the event model's
// forecast. The figures demon prints of a plan are always this replay's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/planner/model.h"
#include "library/B_KORDUN.h"

namespace demon::planner {

// The block after the given doors, one per call from `start`, with the
// chamber's step rules and roundings.
TStatusBlock ExactReplay(const TStatusBlock& start, std::span<const uint8_t> doors);

// Where the exact step parts from the model: the movement and the exact
// state before it.
struct Divergence {
  int step = 0;
  TStatusBlock state{};
};

// The first movement at which the exact step and the model disagree about
// which atoms meet the partition with a door that lets them through, or
// nullopt when they agree all the way.
std::optional<Divergence> FirstDivergence(const TStatusBlock& block, const EventModel& model,
                                          const std::vector<uint8_t>& doors);

}  // namespace demon::planner
