// The planner in a thread of its own, for a window that keeps drawing while
// it plans: the best possible run of each goal from one block, planned one
// goal after another, with the progress and the plans readable at any time.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "host/planner/search.h"

namespace demon {

class BackgroundPlanner {
 public:
  // The goals in the order they are planned: the report's figure first, as
  // the one a take-over plays.
  static constexpr std::array<planner::Objective, 3> Goals = {
      planner::Objective::Report, planner::Objective::Pressure, planner::Objective::Temperature};

  BackgroundPlanner() = default;
  ~BackgroundPlanner() { Cancel(); }
  BackgroundPlanner(const BackgroundPlanner&) = delete;
  BackgroundPlanner& operator=(const BackgroundPlanner&) = delete;

  // Starts planning every goal from the block as it reads before call
  // `nextCall`, ending any planning still under way.
  void Start(const TStatusBlock& block, int nextCall, const planner::SearchOptions& options);

  // Ends the planning under way, if any, and waits for its thread.
  void Cancel();

  // Cancel, and forget the plans: as before any Start.
  void Clear();

  // Whether a planning was started and has not yet planned every goal.
  bool Busy() const { return started_ && done_.load() < static_cast<int>(Goals.size()); }

  // 0..1 over all goals.
  double Progress() const;

  // The call the plans start at; 0 before any Start.
  int NextCall() const { return nextCall_; }

  // The plan of a goal once it is made.
  std::optional<planner::Plan> PlanOf(planner::Objective goal) const;

 private:
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> done_{0};          // goals planned
  std::atomic<double> current_{0.0};  // the share of the goal under way
  bool started_ = false;
  int nextCall_ = 0;
  mutable std::mutex lock_;
  std::array<std::optional<planner::Plan>, 3> plans_;  // by Goals' order
};

}  // namespace demon
