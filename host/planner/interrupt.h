// Ctrl-C while the planner searches: it ends the search, and the best plan
// found so far is played. Only for as long as the object lives; then Ctrl-C
// does what it did before (ends the program, or nothing where the program
// was started to ignore it).
#pragma once

#include <atomic>

namespace demon {

class InterruptStop {
 public:
  InterruptStop();
  ~InterruptStop();
  InterruptStop(const InterruptStop&) = delete;
  InterruptStop& operator=(const InterruptStop&) = delete;

  // Reads true once Ctrl-C was pressed.
  const std::atomic<bool>& Flag() const;
};

}  // namespace demon
