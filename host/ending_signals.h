// The signals that end demon (SIGINT, SIGTERM, SIGHUP and SIGPIPE: Ctrl-C,
// kill, a closed terminal, a closed pipe) end it cleanly: no output's temporary file is left
// behind, and a process the library's report started (SDL shows its
// message boxes from a child) ends with demon instead of staying on screen.
// A signal demon was started to ignore (nohup, a shell's background job)
// stays ignored. Ctrl-C while the planner searches is the planner's own
// (see planner/interrupt.h).
#pragma once

#include <functional>

namespace demon {

// Installs the handlers; once, at the start of main.
void EndCleanlyOnSignals();

// While one lives, the first ending signal asks a window to close instead
// of ending demon at once: `close` is called (from a thread of its own,
// never from the handler) and the window keeps its run as closing it does,
// then calls EndBySignal. A second signal ends demon at once.
class CloseOnSignal {
 public:
  explicit CloseOnSignal(std::function<void()> close);
  ~CloseOnSignal();
  CloseOnSignal(const CloseOnSignal&) = delete;
  CloseOnSignal& operator=(const CloseOnSignal&) = delete;

  // The signal that asked the window to close; 0 while none has.
  int Received() const;

  // While held, an ending signal ends demon at once: for a stretch in which
  // the window cannot close (the library's report boxes wait for OK).
  void EndAtOnce(bool atOnce);
};

// Ends demon by the signal, as the signal would have without a handler, so
// that whoever started it sees how it ended.
[[noreturn]] void EndBySignal(int signal);

}  // namespace demon
