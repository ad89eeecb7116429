#include <windows.h>

#include <cstdlib>

#include "host/ending_signals.h"
#include "host/output/temporary_files.h"

namespace demon {
namespace {

// Runs on a thread of its own when Ctrl-C, Ctrl-Break or closing the
// console ends demon; the default handler then ends the process.
BOOL WINAPI OnConsoleEnding(DWORD) {
  RemoveTemporaryFiles();
  return FALSE;
}

}  // namespace

void EndCleanlyOnSignals() { SetConsoleCtrlHandler(OnConsoleEnding, TRUE); }

// demon.exe has no window of its own to close.
CloseOnSignal::CloseOnSignal(std::function<void()>) {}
CloseOnSignal::~CloseOnSignal() = default;
int CloseOnSignal::Received() const { return 0; }
void CloseOnSignal::EndAtOnce(bool) {}

void EndBySignal(int signal) {
  RemoveTemporaryFiles();
  std::_Exit(128 + signal);
}

}  // namespace demon
