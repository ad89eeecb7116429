#include "host/planner/interrupt.h"

#include <csignal>

namespace demon {
namespace {

// A signal handler may touch nothing but a lock-free atomic.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) { interrupted.store(true); }

// What Ctrl-C did before: a program started in the background by a shell
// ignores it, and keeps ignoring it.
using Handler = void (*)(int);
Handler before = SIG_DFL;

}  // namespace

InterruptStop::InterruptStop() {
  interrupted = false;
  before = std::signal(SIGINT, OnInterrupt);
  if (before == SIG_ERR) before = SIG_DFL;
  if (before == SIG_IGN) std::signal(SIGINT, SIG_IGN);
}

InterruptStop::~InterruptStop() { std::signal(SIGINT, before); }

const std::atomic<bool>& InterruptStop::Flag() const { return interrupted; }

}  // namespace demon
