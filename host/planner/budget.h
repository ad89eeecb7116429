// The time and the stop that a planning may use. Every loop of every stage
// asks Over() at least every few milliseconds, so that the deadline, a
// Ctrl-C or a window's cancel ends the planning within a tenth of a second.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>

namespace demon::planner {

using Clock = std::chrono::steady_clock;

// A WebAssembly module built without threads (the page's, which must load
// from file://, where a browser gives no shared memory) cannot start one:
// there the search runs its one thread's work on the calling thread, and
// the stages that would be watched by another thread poll the budget.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HaveThreads = false;
#else
inline constexpr bool HaveThreads = true;
#endif

struct Budget {
  Clock::time_point start;     // when the whole planning began
  Clock::time_point deadline;  // when it must end
  const std::atomic<bool>* stop = nullptr;

  bool Stopped() const { return stop && stop->load(std::memory_order_relaxed); }
  bool Over() const { return Stopped() || Clock::now() >= deadline; }

  // The same budget, ending no later than `until`.
  Budget Until(Clock::time_point until) const {
    Budget shorter = *this;
    shorter.deadline = std::min(deadline, until);
    return shorter;
  }

  // The share of the whole planning's time spent, 0..1.
  double Spent() const {
    const double whole = std::chrono::duration<double>(deadline - start).count();
    if (whole <= 0.0) return 1.0;
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    return std::clamp(spent / whole, 0.0, 1.0);
  }
};

}  // namespace demon::planner
