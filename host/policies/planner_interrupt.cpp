#include "host/policies/planner_interrupt.h"

#include <csignal>

namespace demon {
namespace {

// A signal handler may touch nothing but a lock-free atomic.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) { interrupted.store(true); }

}  // namespace

InterruptStop::InterruptStop() {
  interrupted = false;
  std::signal(SIGINT, OnInterrupt);
}

InterruptStop::~InterruptStop() { std::signal(SIGINT, SIG_DFL); }

const std::atomic<bool>& InterruptStop::Flag() const { return interrupted; }

}  // namespace demon
