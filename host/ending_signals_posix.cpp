#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

#include "host/ending_signals.h"
#include "host/output/temporary_files.h"

namespace demon {
namespace {

// SIGPIPE too: a pipe closed early (`demon run --csv - | head -1`) ends
// demon while later outputs are still temporary files.
constexpr int Ending[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// What a handler may touch: lock-free atomics and a pipe.
std::atomic<bool> closeOnSignal{false};
std::atomic<int> received{0};
int wakeUp[2] = {-1, -1};  // the handler writes, the closing thread reads
pid_t parent = 0;

extern "C" void OnEndingSignal(int number) {
  const int saved = errno;
  int none = 0;
  if (closeOnSignal.load() && received.compare_exchange_strong(none, number)) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakeUp[1], &byte, 1);
    errno = saved;
    return;
  }
  RemoveTemporaryFiles();
  std::signal(number, SIG_DFL);
  raise(number);  // delivered as the handler returns
  errno = saved;
}

// A child demon's libraries start (the report box) ends with demon: it
// gets SIGTERM once the thread that started it is gone. It has none of
// demon's handlers, and keeps none of its blocked signals.
extern "C" void InChild() {
  for (const int number : Ending)
    if (std::signal(number, SIG_DFL) == SIG_IGN) std::signal(number, SIG_IGN);
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_UNBLOCK, &all, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) raise(SIGTERM);  // demon ended before prctl
}

}  // namespace

void EndCleanlyOnSignals() {
  parent = getpid();
  pthread_atfork(nullptr, nullptr, InChild);
  for (const int number : Ending) {
    struct sigaction before {};
    sigaction(number, nullptr, &before);
    if (before.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    for (const int other : Ending) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
  }
}

namespace {
std::thread closer;
std::function<void()> closeWindow;
}  // namespace

CloseOnSignal::CloseOnSignal(std::function<void()> close) {
  if (pipe2(wakeUp, O_CLOEXEC) != 0) return;  // then signals end demon at once
  closeWindow = std::move(close);
  received.store(0);
  closer = std::thread([] {
    char byte = 0;
    while (read(wakeUp[0], &byte, 1) < 0 && errno == EINTR) {
    }
    if (received.load() != 0) closeWindow();
  });
  closeOnSignal.store(true);
}

CloseOnSignal::~CloseOnSignal() {
  closeOnSignal.store(false);
  if (!closer.joinable()) return;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(wakeUp[1], &byte, 1);
  closer.join();
  close(wakeUp[0]);
  close(wakeUp[1]);
  wakeUp[0] = wakeUp[1] = -1;
}

int CloseOnSignal::Received() const { return received.load(); }

void CloseOnSignal::EndAtOnce(bool atOnce) { closeOnSignal.store(!atOnce && closer.joinable()); }

void EndBySignal(int signal) {
  RemoveTemporaryFiles();
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);  // were it caught after all
}

}  // namespace demon
