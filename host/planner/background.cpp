#include "host/planner/background.h"

#include <algorithm>

namespace demon {

void BackgroundPlanner::Start(const TStatusBlock& block, int nextCall,
                              const planner::SearchOptions& options) {
  Cancel();
  stop_ = false;
  done_ = 0;
  current_ = 0.0;
  started_ = true;
  nextCall_ = nextCall;
  {
    const std::lock_guard<std::mutex> guard(lock_);
    for (auto& plan : plans_) plan.reset();
  }
  thread_ = std::thread([this, block, options] {
    planner::SearchOptions search = options;
    search.stop = &stop_;
    search.progress = [this](double spent, double) { current_ = spent; };
    for (std::size_t goal = 0; goal < Goals.size(); ++goal) {
      if (stop_.load()) return;
      planner::Plan plan = planner::PlanRun(block, Goals[goal], search);
      if (stop_.load()) return;
      {
        const std::lock_guard<std::mutex> guard(lock_);
        plans_[goal] = std::move(plan);
      }
      current_ = 0.0;
      ++done_;
    }
  });
}

void BackgroundPlanner::Cancel() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void BackgroundPlanner::Clear() {
  Cancel();
  started_ = false;
  nextCall_ = 0;
  const std::lock_guard<std::mutex> guard(lock_);
  for (auto& plan : plans_) plan.reset();
}

double BackgroundPlanner::Progress() const {
  if (!started_) return 0.0;
  return std::min(1.0, (done_.load() + current_.load()) / static_cast<double>(Goals.size()));
}

std::optional<planner::Plan> BackgroundPlanner::PlanOf(planner::Objective goal) const {
  const std::lock_guard<std::mutex> guard(lock_);
  for (std::size_t i = 0; i < Goals.size(); ++i)
    if (Goals[i] == goal) return plans_[i];
  return std::nullopt;
}

}  // namespace demon
