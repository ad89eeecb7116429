// What the window costs the machine: the CPU time per second of wall time
// that demon play uses while paused, while running, with the library's
// report up and on the scoreboard, read from /proc for the demon process
// alone. Run under an X server (tests/play/under_xvfb.sh); figures in
// docs/performance.md. With --check it fails when a window that has nothing
// to do (paused, or finished on the scoreboard) uses 5 % of a core or more.
//
//   tests/play/under_xvfb.sh build/native/tests/play/demon_window_cpu [--check] [--seconds N]
//       [--demon PATH]   (another build's demon, to compare)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/play/report_box.h"

namespace {

using demon_test::ReportBox;

std::string demonPath = DEMON_PATH;

using Clock = std::chrono::steady_clock;

// User and system time of the process so far, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name is in parentheses and may hold spaces: count from after it.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0;
  unsigned long long stime = 0;
  // Fields 3..13 come before utime (14) and stime (15).
  for (int i = 3; i <= 13; ++i) fields >> field;
  fields >> utime >> stime;
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

pid_t Start(const std::vector<std::string>& arguments, const std::string& folder) {
  const pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> line = {demonPath};
    line.insert(line.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : line) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (std::freopen("/dev/null", "w", stdout) == nullptr || chdir(folder.c_str()) != 0) _exit(120);
    execv(argv[0], argv.data());
    _exit(121);
  }
  return child;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

bool Alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The share of one core the process used over the next `seconds`.
double CoreShare(pid_t pid, double seconds) {
  const double cpu0 = CpuSeconds(pid);
  const Clock::time_point t0 = Clock::now();
  Sleep(seconds);
  const double cpu1 = CpuSeconds(pid);
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  return (cpu1 - cpu0) / wall;
}

bool WaitFor(const std::function<bool()>& ready, pid_t pid, double seconds) {
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds));
  while (Clock::now() < end && Alive(pid)) {
    if (ready()) return true;
    Sleep(0.05);
  }
  return false;
}

struct Figure {
  const char* state;
  double share = -1.0;  // of one core; negative: not measured
  bool idle = false;    // the window has nothing to do: bounded by --check
};

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  double seconds = 5.0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) {
      check = true;
    } else if (std::strcmp(argv[i], "--demon") == 0 && i + 1 < argc) {
      demonPath = argv[++i];
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--check] [--seconds N] [--demon PATH]\n", argv[0]);
      return 2;
    }
  }
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "%s: no X display (run it under tests/play/under_xvfb.sh)\n", argv[0]);
    return 77;
  }
  char pattern[] = "/tmp/demon-window-cpu-XXXXXX";
  const std::string folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
  // The window opens after the scoreboard's reference runs; this is time
  // enough for both on any machine the suite runs on, and the measured
  // states hold for long after it.
  constexpr double Settle = 2.0;
  std::vector<Figure> figures;

  {  // A person's run: starts paused.
    const pid_t demon = Start({"play"}, folder);
    Sleep(Settle);
    figures.push_back({"paused (a person's run before P)", CoreShare(demon, seconds), true});
    Stop(demon);
  }
  for (const char* fps : {"30", "120"}) {
    const pid_t demon = Start({"play", "--policy", "temperature", "--fps", fps}, folder);
    Sleep(Settle);
    const double share = CoreShare(demon, std::min(seconds, 5.0));
    figures.push_back(
        {std::strcmp(fps, "30") == 0 ? "running, 30 calls/s (the default)" : "running, 120 calls/s",
         share, false});
    Stop(demon);
  }
  {  // The open door at full pace: over in about nine seconds; then the
     // report's boxes (closed with Return by xdotool) and the scoreboard.
    const pid_t demon = Start({"play", "--policy", "open", "--fps", "120"}, folder);
    Figure report{"the library's report box up", -1.0, false};
    Figure board{"finished, on the scoreboard", -1.0, true};
    if (WaitFor([] { return !ReportBox().empty(); }, demon, 60.0)) {
      report.share = CoreShare(demon, std::min(seconds, 3.0));
      for (int box = 0; box < 2; ++box) {
        const std::string id = ReportBox();
        if (id.empty() ||
            std::system(("xdotool windowfocus --sync " + id + " key Return").c_str()) != 0)
          break;
        WaitFor([&] { return ReportBox() != id; }, demon, 10.0);
        WaitFor([] { return !ReportBox().empty(); }, demon, box == 0 ? 10.0 : 0.5);
      }
      Sleep(0.5);
      if (ReportBox().empty() && Alive(demon)) board.share = CoreShare(demon, seconds);
    }
    figures.push_back(report);
    figures.push_back(board);
    Stop(demon);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  bool failed = false;
  std::printf("| state of the window | CPU, %% of one core |\n|---|---:|\n");
  for (const Figure& f : figures) {
    if (f.share < 0.0) {
      std::printf("| %s | not measured |\n", f.state);
      failed = failed || (check && f.idle);
      continue;
    }
    std::printf("| %s | %.1f |\n", f.state, f.share * 100.0);
    failed = failed || (check && f.idle && f.share >= 0.05);
  }
  if (failed)
    std::fprintf(stderr, "an idle window used 5 %% of a core or more, or was not measured\n");
  return failed ? 1 : 0;
}
