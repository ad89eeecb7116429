// `demon play` on Windows, on the Win32 API alone: the same game (PlayGame),
// policies, scoreboard and saved files as the SDL window, with the
// library's report in the DLL's own message boxes. Calls go at the chosen
// rate on a fixed time step whatever the painting costs; the loop sleeps in
// MsgWaitForMultipleObjectsEx until a message comes or a call is due, and
// with nothing to do (paused, the run over) until a message comes.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/exit_codes.h"
#include "host/language/text.h"
#include "host/loader/kordun_library.h"
#include "host/output/atomic_file.h"
#include "host/planner/background.h"
#include "host/play/demons_eye.h"
#include "host/play/frame_calls.h"
#include "host/play/play_controls.h"
#include "host/play/play_files.h"
#include "host/play/play_game.h"
#include "host/play/run_saving.h"
#include "host/play/scoreboard.h"
#include "host/play/window_text.h"
#include "host/play_command.h"
#include "host/play_win32/frame_drawing.h"
#include "host/play_win32/panel_lines.h"
#include "host/play_win32/play_window.h"
#include "host/play_win32/png_screenshot.h"
#include "host/play_win32/scoreboard_text.h"
#include "host/play_win32/wide_text.h"
#include "host/policies/planner_policy.h"

namespace demon {
namespace {

// Whether the console is this program's alone: Explorer made it for a
// double-clicked demon.exe, and it closes with the program.
bool OwnConsole() {
  DWORD processes[2];
  return GetConsoleWindow() != nullptr && GetConsoleProcessList(processes, 2) == 1;
}

// An error on standard error, and in a box where the console that shows it
// would vanish with the program before anyone read it.
int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "demon: %s\n", message.c_str());
  std::fflush(stderr);
  if (OwnConsole())
    MessageBoxW(nullptr, win32::Wide(message).c_str(), L"demon", MB_OK | MB_ICONERROR);
  return code;
}

// Checks before the window opens that a path given for the played run can
// be written (and leaves nothing there).
// Input that arrived while the library's modal boxes were up was meant for
// them: a queued Esc must not close the window the moment they go. Holds
// are let go, since their releases may have gone to the boxes.
void DropInputDuringModal(play::PlayControls& controls) {
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  controls.door.Release();
  controls.queuedSteps = 0;
}

// The planner in the window leaves a core or more to the window and the
// library's calls.
planner::SearchOptions WindowPlanning() {
  planner::SearchOptions options;
  options.threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2);
  return options;
}

// The window needs no black box beside it; a console the user typed the
// command in stays.
void HideOwnConsole() {
  if (OwnConsole()) ShowWindow(GetConsoleWindow(), SW_HIDE);
}

class Ticks {
 public:
  Ticks() { QueryPerformanceFrequency(&frequency_); }
  long long Now() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
  }
  long long PerSecond() const { return frequency_.QuadPart; }
  // Whole milliseconds, rounded up so a wait never ends just short of its time.
  DWORD Milliseconds(long long ticks) const {
    return static_cast<DWORD>((ticks * 1000 + frequency_.QuadPart - 1) / frequency_.QuadPart);
  }

 private:
  LARGE_INTEGER frequency_{};
};

}  // namespace

bool WindowAvailable() {
  // A service, or a program started without a desktop, has no visible
  // window station to open a window on.
  USEROBJECTFLAGS flags{};
  const HWINSTA station = GetProcessWindowStation();
  return station != nullptr &&
         GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
         (flags.dwFlags & WSF_VISIBLE) != 0;
}

int RunPlay(const PlayOptions& options) {
  play::Roster roster = play::MakeRoster(options.policy);
  if (!roster.error.empty()) return UsageError("--policy: " + roster.error, "play");

  std::string error;
  std::optional<play::PlayFiles> files = play::PreparePlayFiles(options, error);
  if (!files) return UsageError(error, "play");
  const std::string& path = files->library;
  std::optional<AtomicFile>& screenshot = files->screenshot;
  const play::SaveTargets keep = files->keep;
  if (!WindowAvailable()) return UsageError(Tr("no desktop to open the window on"), "play");

  const LoadResult loaded = LoadKordunLibrary(path);
  if (!loaded.error.empty()) return Fail(ExitLibrary, loaded.error);

  play::PlayControls controls;
  controls.fps = options.fps;
  // The library runs one run at a time: the scoreboard's runs go first.
  const std::vector<RunSummary> references = play::RunReferencePlayers(loaded.library);
  play::PlayGame game(loaded.library, std::move(roster));
  if (!game.Restart()) return Fail(ExitLibrary, NoStatusBlock(path));
  // A person starts paused, to find the keys first; a demon starts at once.
  controls.paused = game.PersonPlays();

  const win32::FramePainter painter;
  win32::PlayWindow window(controls);
  if (!window.Open(play::Text().windowTitle, painter.FixedFont(), error))
    return Fail(ExitLibrary, error);
  HideOwnConsole();

  // Where the run is kept as it ends and as the window closes: --record and
  // --csv, or else the files S last saved this run to.
  play::SaveTargets keptTo = keep;
  // Keeps the run there; false when it cannot.
  const auto keepRun = [&] {
    if ((keptTo.record.empty() && keptTo.csv.empty()) || game.Calls() == 0) return true;
    std::string message;
    if (play::SaveRun(game.Session(), game.Players(), keptTo, message)) return true;
    Fail(ExitUsage, message);
    return false;
  };

  win32::PanelFacts facts;
  facts.references = &references;
  BackgroundPlanner takeOver;  // the planning demon's plan while B is pending
  bool takeOverPending = false;
  bool reported = false;
  const Ticks ticks;
  long long lastCall = ticks.Now();
  bool changed = true;
  // Sleeps of a millisecond where Windows would round them to its 15.6 ms
  // tick: 120 calls a second need them.
  timeBeginPeriod(1);
  struct EndPeriod {
    ~EndPeriod() { timeEndPeriod(1); }
  } endPeriod;

  for (;;) {
    const bool allMade = options.frames > 0 && game.Calls() >= options.frames;
    const bool running = !controls.paused && !game.Finished() && !allMade && !takeOverPending;
    const long long interval = ticks.PerSecond() / controls.fps;

    DWORD wait = INFINITE;
    const long long now = ticks.Now();
    if (running)
      wait = lastCall + interval > now ? ticks.Milliseconds(lastCall + interval - now) : 0;
    if (takeOverPending) wait = std::min<DWORD>(wait, 50);  // the progress shown
    if (controls.queuedSteps > 0 || controls.restart || controls.nextPlayer || controls.saveRun ||
        controls.quit || changed)
      wait = 0;
    MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (window.TakeChange()) changed = true;

    if (controls.quit) return keepRun() ? ExitSuccess : ExitUsage;
    if (controls.restart) {
      controls.restart = false;
      if (!game.Restart()) return Fail(ExitLibrary, NoStatusBlock(path));
      reported = false;
      window.ShowScoreboard("");
      controls.paused = game.PersonPlays();
      keptTo = keep;  // S's files hold the run they were saved for
      controls.queuedSteps = 0;
      takeOver.Clear();
      takeOverPending = false;
      lastCall = ticks.Now();
      changed = true;
    }
    if (controls.nextPlayer) {
      controls.nextPlayer = false;
      game.NextPlayer();
      // A demon handed the door before the run began starts it: A is how
      // one watches the automatic demons.
      if (!game.PersonPlays() && game.Calls() == 0) controls.paused = false;
      changed = true;
    }
    if (controls.plannerTakeOver) {
      controls.plannerTakeOver = false;
      if (!game.Finished() && !takeOverPending) {
        takeOver.Start(game.Session().Block(), game.Calls() + 1, WindowPlanning());
        takeOverPending = true;
      }
    }
    if (takeOverPending) {
      if (std::optional<planner::Plan> plan = takeOver.PlanOf(planner::Objective::Report)) {
        game.TakeOver({"planner:report", MakePlayedPlan(std::move(*plan), takeOver.NextCall())});
        takeOverPending = false;
        facts.planner.clear();
        lastCall = ticks.Now();
      } else {
        facts.planner =
            Format(Tr("planning the take-over... {percent} %"),
                   {{"percent", std::to_string(static_cast<int>(takeOver.Progress() * 100.0))}});
      }
      changed = true;
    }

    if (play::MakeFrameCalls(game, controls, options.frames, running, takeOverPending, ticks.Now(),
                             interval, lastCall))
      changed = true;
    std::string detail;
    if (const std::optional<bool> saved = play::SaveRunIfAsked(game, controls, keptTo, detail)) {
      facts.message =
          win32::Printed(*saved ? play::Text().saved : play::Text().notSaved, detail.c_str());
      changed = true;
    }

    const bool runOver = game.Finished() && !reported;
    const bool framesDone = options.frames > 0 && game.Calls() >= options.frames;
    // The last frame, which --screenshot keeps: the report is not shown.
    const bool last = framesDone || (screenshot && runOver);
    if (changed || runOver || last || controls.screenshot) {
      const std::vector<play::Sighting> sightings =
          controls.eye ? play::ForeseeCrossings(game.Session().Block())
                       : std::vector<play::Sighting>{};
      facts.sightings = static_cast<int>(sightings.size());
      painter.Paint(window.BackBuffer(), window.Width(), window.Height(), window.Layout(), game,
                    controls, win32::PanelLines(game, controls, facts), sightings,
                    !window.ScoreboardShown());
      window.Present();
      changed = false;
    }
    if (last && screenshot) {
      if (!win32::SavePng(window.BackBuffer(), window.Width(), window.Height(), *screenshot, error))
        return Fail(ExitUsage, error);
      return keepRun() ? ExitSuccess : ExitUsage;
    }
    if (controls.screenshot) {
      controls.screenshot = false;
      const std::string name = play::ScreenshotName(play::TimeStamp());
      std::optional<AtomicFile> file = AtomicFile::Create(name, error);
      const bool saved = file && win32::SavePng(window.BackBuffer(), window.Width(),
                                                window.Height(), *file, error);
      facts.message = win32::Printed(saved ? play::Text().saved : play::Text().notSaved,
                                     saved ? name.c_str() : error.c_str());
      changed = true;
    }
    if (runOver) {
      // The library's own report, in its modal boxes over the last frame;
      // then this run on the scoreboard.
      game.Session().ShowReport();
      DropInputDuringModal(controls);
      // The boxes had the keyboard; the keys are the window's again.
      SetForegroundWindow(window.Handle());
      reported = true;
      window.ShowScoreboard(win32::ScoreboardText(
          play::RankRuns(references, Summarize(game.Session(), game.Players())), game.Players()));
      lastCall = ticks.Now();
      changed = true;
      if (!keepRun()) return ExitUsage;
      if (options.frames > 0) return ExitSuccess;
    }
    if (framesDone) return keepRun() ? ExitSuccess : ExitUsage;
  }
}

}  // namespace demon
