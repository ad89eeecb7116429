// The window's loop, after SDL's game examples: the host owns the window,
// the events and a fixed time step, and the game (PlayGame) knows nothing of
// them. Calls to the library go at the chosen rate whatever the drawing
// rate, and a pause or a blocking report banks no calls. The loop sleeps in
// SDL_WaitEvent while nothing changes (paused, finished, the scoreboard up)
// and draws at most once per display refresh while the run goes on.
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/ending_signals.h"
#include "host/exit_codes.h"
#include "host/language/text.h"
#include "host/loader/kordun_library.h"
#include "host/output/atomic_file.h"
#include "host/output/terminal.h"
#include "host/planner/background.h"
#include "host/play/chamber_view.h"
#include "host/play/control_panel.h"
#include "host/play/demons_eye.h"
#include "host/play/frame_calls.h"
#include "host/play/palette.h"
#include "host/play/play_controls.h"
#include "host/play/play_files.h"
#include "host/play/play_game.h"
#include "host/play/play_input.h"
#include "host/play/run_plots.h"
#include "host/play/run_saving.h"
#include "host/play/scoreboard.h"
#include "host/play/scoreboard_window.h"
#include "host/play/screenshot.h"
#include "host/play/window_layout.h"
#include "host/play/window_text.h"
#include "host/play_command.h"
#include "host/policies/door_policy.h"
#include "host/policies/planner_policy.h"

namespace demon {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

int Fail(int code, const std::string& message) {
  WriteText(stderr, "demon: " + message + "\n");
  return code;
}

// The display the user's session names, as the message about it quotes it.
std::string DisplayName() {
  if (Set("DISPLAY")) return std::getenv("DISPLAY");
  if (Set("WAYLAND_DISPLAY")) return std::getenv("WAYLAND_DISPLAY");
  return "";
}

// SDL's video on the user's display. When that display cannot be reached
// SDL falls back to its offscreen or dummy driver, which draw nowhere: a
// window nobody sees, playing on at full speed. Those are taken only when
// the user asks for them by SDL_VIDEODRIVER.
bool StartVideo(std::string& error) {
  const std::string refused =
      Format(Tr("cannot open display {display}"), {{"display", DisplayName()}});
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = refused + " (" + SDL_GetError() + ")";
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool nowhere = driver != nullptr &&
                       (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (nowhere && !Set("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = refused;
    return false;
  }
  return true;
}

// Whether the renderer draws with OpenGL that runs on the CPU (Mesa's
// llvmpipe, softpipe or swrast), as it does without a graphics card.
bool DrawsOpenGlOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
      std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  // The renderer's context is current: ask it who draws.
  using GetString = const unsigned char* (*)(unsigned int);
  void* address = SDL_GL_GetProcAddress("glGetString");
  if (address == nullptr) return false;
  constexpr unsigned int GlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(std::bit_cast<GetString>(address)(GlRenderer));
  if (name == nullptr) return false;
  for (const char* rasteriser : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (std::strstr(name, rasteriser) != nullptr) return true;
  return false;
}

// The font for Russian: Dear ImGui's own has no Cyrillic.
constexpr const char* FontPath = DEMON_FONT_PATH;
constexpr float FontSize = 13.0f;
// The letters of every language demon speaks: Latin with its European
// accents (Latin-1 and Extended-A), Cyrillic, and typographic punctuation.
constexpr ImWchar LetterRanges[] = {0x0020, 0x017F, 0x0400, 0x052F, 0x2010, 0x205E, 0};

// The window, its renderer and Dear ImGui, set up and torn down together.
class Window {
 public:
  // The window goes with the process, which ends when RunPlay returns.
  // SDL wakes its own SDL_WaitEvent by sending the window an X event over a
  // second connection; tearing the window down here could let the X server
  // handle the last of those after the window is gone, and closing that
  // connection would then read back the error, which Xlib's default handler
  // answers by ending the process with exit code 1 instead of ours. A
  // closing client's windows are the X server's to free.
  ~Window() {
    if (imguiRenderer_) ImGui_ImplSDLRenderer_Shutdown();
    if (imguiPlatform_) ImGui_ImplSDL2_Shutdown();
    if (ImGui::GetCurrentContext() != nullptr) ImGui::DestroyContext();
    if (window_ == nullptr && sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // SDL's video on a real display; false with error set where there is none.
  bool StartVideo(std::string& error) {
    sdl_ = demon::StartVideo(error);
    return sdl_;
  }

  // False with error set when any part cannot be made. After StartVideo.
  bool Open(std::string& error) {
    window_ = SDL_CreateWindow(play::Text().windowTitle, SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, play::DefaultWindowWidth,
                               play::DefaultWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) return Failed(Tr("cannot open the window"), error);
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A bare X server (Xvfb) or a remote display has no graphics card
    // behind it: there OpenGL is Mesa's rasteriser on the CPU, which costs
    // three times what SDL's own software renderer does for the same
    // picture, and the window's pixels must then not go through OpenGL
    // either.
    if (renderer_ != nullptr && DrawsOpenGlOnTheCpu(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
    if (renderer_ == nullptr) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) return Failed(Tr("cannot draw in the window"), error);
    // Smaller, the panel and the plots would have no room to be read. Set
    // once the renderer is made: making one may make the X window anew,
    // without the size hints of the old one. The window is shown only
    // then, so the window manager never sees it without them.
    SDL_SetWindowMinimumSize(window_, play::MinWindowWidth, play::MinWindowHeight);
    SDL_ShowWindow(window_);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // No imgui.ini: the layout is fixed, and the working folder is not ours.
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    // English keeps Dear ImGui's own crisp pixel font; other languages need
    // letters it lacks.
    if (LanguageCode() != "en") {
      if (std::filesystem::exists(FontPath)) {
        io.Fonts->AddFontFromFileTTF(FontPath, FontSize, nullptr, LetterRanges);
      } else {
        WriteText(stderr, "demon: " +
                              Format(Tr("{font} is missing (Debian package fonts-dejavu-core): "
                                        "the window speaks English"),
                                     {{"font", FontPath}}) +
                              "\n");
        UseLanguage("en");
        SDL_SetWindowTitle(window_, play::Text().windowTitle);
      }
    }
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 0.0f;
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 1.0f;
    imguiPlatform_ = ImGui_ImplSDL2_InitForSDLRenderer(window_);
    imguiRenderer_ = imguiPlatform_ && ImGui_ImplSDLRenderer_Init(renderer_);
    if (!imguiRenderer_) return Failed(Tr("cannot start Dear ImGui"), error);
    return true;
  }

  SDL_Renderer* Renderer() const { return renderer_; }

  // The time between two refreshes of the window's display, in performance
  // counter ticks (60 Hz where the display does not say).
  Uint64 RefreshInterval() const {
    SDL_DisplayMode mode{};
    const int hertz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                          ? mode.refresh_rate
                          : 60;
    return SDL_GetPerformanceFrequency() / static_cast<Uint64>(hertz);
  }

  play::WindowLayout Layout() const {
    int width = play::DefaultWindowWidth;
    int height = play::DefaultWindowHeight;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return play::LayOutWindow(width, height);
  }

 private:
  static bool Failed(const char* what, std::string& error) {
    error = std::string(what) + ": " + SDL_GetError();
    return false;
  }

  bool sdl_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool imguiPlatform_ = false;
  bool imguiRenderer_ = false;
};

// Everything the loop keeps between frames.
struct PlayState {
  play::PlayControls controls;
  std::vector<RunSummary> references;  // the scoreboard's other runs
  bool reported = false;               // this run's report was shown
  bool scoreboardOpen = false;
  std::vector<play::ScoreRow> scores;  // ranked once the run is over
  // The planning demon's best possible runs, planned beside the played run:
  // from the start, or from the call where B asked it to take over.
  BackgroundPlanner best;
  bool takeOverPending = false;  // B was pressed; the planner plays once its plan is made
};

// The planner in the window leaves a core or more to the drawing and the
// library's calls.
planner::SearchOptions WindowPlanning() {
  planner::SearchOptions options;
  options.threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2);
  return options;
}

void DrawFrame(Window& window, const play::PlayGame& game, PlayState& state,
               const play::PanelNotes& notes, const std::vector<play::Sighting>& sightings) {
  const play::WindowLayout layout = window.Layout();
  SDL_Renderer* renderer = window.Renderer();

  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const TStatusBlock& block = game.Session().Block();
  play::PlotData plots{&game.Session(), play::HistogramOf(block, play::Chamber::Left),
                       play::HistogramOf(block, play::Chamber::Right), game.StartingSpeeds()};
  play::DrawRunPlots(layout, plots);
  play::DrawControlPanel(layout, game, state.references, notes, state.controls, &state.best,
                         state.takeOverPending);
  if (state.scoreboardOpen)
    play::DrawScoreboard(layout, state.scores, game.Players(), state.scoreboardOpen, &state.best);
  ImGui::Render();

  const play::Rgb back = play::WindowColour;
  SDL_SetRenderDrawColor(renderer, back.r, back.g, back.b, 255);
  SDL_RenderClear(renderer);
  const int door = game.PersonPlays() ? state.controls.door.Door() : game.LastDoor();
  play::DrawChamber(renderer, layout, block, door);
  if (state.controls.eye) play::DrawDemonsEye(renderer, layout, block, sightings);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

// Input that arrived while a modal box of the library's was up was meant
// for the box, or is stale: a queued Esc must not quit the window the
// moment the box goes. Holds are let go, since their releases may be lost.
void DropInputDuringModal(play::PlayControls& controls) {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  ImGui::GetIO().ClearInputKeys();
  controls.door.Release();
}

// "saved FILE" or "not saved: why", in the window's language.
std::string SaveMessage(bool saved, const std::string& detail) {
  const char* format = saved ? play::Text().saved : play::Text().notSaved;
  const int size = std::snprintf(nullptr, 0, format, detail.c_str());
  std::string text(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, detail.c_str());
  text.pop_back();
  return text;
}

// Checks before the window opens that a path given for the played run can
// be written (and leaves nothing there).
Uint64 Ticks(Uint64 count, Uint64 perSecond) { return count * 1000 / perSecond; }

}  // namespace

bool WindowAvailable() {
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return false;
  std::string ignored;
  if (!StartVideo(ignored)) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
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
  if (DisplayName().empty() && !Set("SDL_VIDEODRIVER"))
    return UsageError(
        Tr("no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)"), "play");

  Window window;
  if (!window.StartVideo(error)) return UsageError(error, "play");

  const LoadResult loaded = LoadKordunLibrary(path);
  if (!loaded.error.empty()) return Fail(ExitLibrary, loaded.error);

  PlayState state;
  state.controls.fps = options.fps;
  // The library runs one run at a time: the scoreboard's runs go first,
  // before the played run begins.
  state.references = play::RunReferencePlayers(loaded.library);
  play::PlayGame game(loaded.library, std::move(roster));
  if (!game.Restart()) return Fail(ExitLibrary, NoStatusBlock(path));
  // A person starts paused, to find the keys first; a demon starts at once.
  state.controls.paused = game.PersonPlays();

  if (!window.Open(error)) return Fail(ExitLibrary, error);
  // A signal that ends demon closes the window as its close button does,
  // keeping the run.
  CloseOnSignal closing([] {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });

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

  play::PanelNotes notes;
  std::vector<play::Sighting> sightings;
  const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
  const Uint64 refresh = window.RefreshInterval();
  Uint64 lastCall = SDL_GetPerformanceCounter();
  Uint64 lastDraw = 0;
  bool changed = true;       // the picture differs from the one shown
  bool wasPlanning = false;  // the planner was planning at the last frame
  // Frames still to draw after input. Dear ImGui follows a click over three
  // frames (press, release, and the frame that tells the loop the keyboard
  // is free again: WantCaptureKeyboard is worked out as a frame begins), and
  // a widget held with the mouse is followed frame by frame.
  constexpr int SettleFrames = 3;
  int settle = 0;
  // One more frame a quarter of a second after the last input: SDL's X11
  // backend hands the window the keyboard focus 200 ms after the X server
  // does, and Dear ImGui follows the mouse only in a focused or hovered
  // window.
  Uint64 lateFrameAt = 0;
  for (;;) {
    play::PlayControls& controls = state.controls;
    const bool framesDone = options.frames > 0 && game.Calls() >= options.frames;
    const bool running = !controls.paused && !game.Finished() && !framesDone;
    const Uint64 interval = ticksPerSecond / static_cast<Uint64>(controls.fps);

    // The panel's progress bar follows the planner while it plans, and its
    // rows once it is done.
    const bool planning = state.best.Busy();
    if (planning || wasPlanning) changed = true;
    wasPlanning = planning;

    // Sleep until an event comes, a call is due or a wanted frame may be
    // drawn; with nothing to do, until an event comes.
    Uint64 now = SDL_GetPerformanceCounter();
    std::optional<Uint64> wait;
    if (changed || settle > 0) wait = lastDraw + refresh > now ? lastDraw + refresh - now : 0;
    if (running) {
      const Uint64 untilCall = lastCall + interval > now ? lastCall + interval - now : 0;
      wait = wait ? std::min(*wait, untilCall) : untilCall;
    }
    if (lateFrameAt != 0) {
      const Uint64 untilLate = lateFrameAt > now ? lateFrameAt - now : 0;
      wait = wait ? std::min(*wait, untilLate) : untilLate;
    }
    if (controls.queuedSteps > 0 || controls.restart || controls.nextPlayer || controls.saveRun)
      wait = 0;
    SDL_Event event;
    bool got = false;
    if (!wait)
      got = SDL_WaitEvent(&event) == 1;
    else if (*wait == 0)
      got = SDL_PollEvent(&event) == 1;
    else  // rounded up, so the wait never ends just short of its time
      got = SDL_WaitEventTimeout(&event, static_cast<int>(Ticks(*wait, ticksPerSecond) + 1)) == 1;
    const play::WindowLayout layout = window.Layout();
    const ImGuiIO& io = ImGui::GetIO();
    while (got) {
      ImGui_ImplSDL2_ProcessEvent(&event);
      play::HandleEvent(event, layout, io.WantCaptureMouse, io.WantCaptureKeyboard, controls);
      settle = SettleFrames;
      lateFrameAt = SDL_GetPerformanceCounter() + ticksPerSecond / 4;
      got = SDL_PollEvent(&event) == 1;
    }
    if (lateFrameAt != 0 && SDL_GetPerformanceCounter() >= lateFrameAt) {
      lateFrameAt = 0;
      settle = std::max(settle, 1);
    }

    if (controls.quit) {
      const int code = keepRun() ? ExitSuccess : ExitUsage;
      if (closing.Received() != 0) EndBySignal(closing.Received());
      return code;
    }
    if (controls.restart) {
      controls.restart = false;
      if (!game.Restart()) return Fail(ExitLibrary, NoStatusBlock(path));
      state.reported = false;
      state.scoreboardOpen = false;
      controls.paused = game.PersonPlays();
      controls.started = false;
      keptTo = keep;  // S's files hold the run they were saved for
      controls.queuedSteps = 0;
      state.takeOverPending = false;
      // Every run starts from the same layout: its best runs stay, and
      // plans from a later call (a take-over's) are dropped, to be planned
      // from the layout again once the run plays.
      if (state.best.NextCall() != 1) state.best.Clear();
      lastCall = SDL_GetPerformanceCounter();
      changed = true;
    }
    if (controls.nextPlayer) {
      controls.nextPlayer = false;
      play::HandDoorOn(game, controls);
      changed = true;
    }
    if (controls.plannerTakeOver) {
      controls.plannerTakeOver = false;
      if (!game.Finished() && !state.takeOverPending) {
        state.best.Start(game.Session().Block(), game.Calls() + 1, WindowPlanning());
        state.takeOverPending = true;
      }
    }
    if (state.takeOverPending) {
      if (std::optional<planner::Plan> plan = state.best.PlanOf(planner::Objective::Report)) {
        const int from = state.best.NextCall();
        game.TakeOver({"planner:report", MakePlayedPlan(std::move(*plan), from)});
        state.takeOverPending = false;
        changed = true;
      }
    }

    // The best runs from the layout are planned once the run is under way,
    // so a window waiting for its person to start does no work.
    if (game.Calls() == 0 && state.best.NextCall() != 1 &&
        (!controls.paused || controls.queuedSteps > 0))
      state.best.Start(game.Session().Block(), 1, WindowPlanning());

    now = SDL_GetPerformanceCounter();
    // While the planner plans its take-over the run waits: the plan is for
    // the chamber as it is now.
    const bool playing =
        !controls.paused && play::CallsLeft(game, options.frames) && !state.takeOverPending;
    if (playing) controls.started = true;
    if (play::MakeFrameCalls(game, controls, options.frames, playing, state.takeOverPending, now,
                             interval, lastCall))
      changed = true;
    std::string message;
    if (const std::optional<bool> saved = play::SaveRunIfAsked(game, controls, keptTo, message)) {
      notes.message = SaveMessage(*saved, message);
      changed = true;
    }

    const bool finishedFrames = options.frames > 0 && game.Calls() >= options.frames;
    const bool runOver = game.Finished() && !state.reported;
    // The last frame: what the screenshot shows.
    const bool last = finishedFrames || (screenshot && runOver);
    const bool drawNow = last || runOver || controls.screenshot ||
                         ((changed || settle > 0) && now >= lastDraw + refresh);
    if (!drawNow) continue;

    if (controls.eye) sightings = play::ForeseeCrossings(game.Session().Block());
    notes.sightings = static_cast<int>(sightings.size());
    DrawFrame(window, game, state, notes, sightings);
    if (last && screenshot) {
      if (!play::SaveScreenshot(window.Renderer(), *screenshot, error))
        return Fail(ExitUsage, error);
      SDL_RenderPresent(window.Renderer());
      return keepRun() ? ExitSuccess : ExitUsage;
    }
    if (controls.screenshot) {
      controls.screenshot = false;
      const std::string name = play::ScreenshotName(play::TimeStamp());
      std::optional<AtomicFile> file = AtomicFile::Create(name, error);
      const bool saved = file && play::SaveScreenshot(window.Renderer(), *file, error);
      notes.message = SaveMessage(saved, saved ? name : error);
      settle = SettleFrames;  // show the message
    }
    SDL_RenderPresent(window.Renderer());
    lastDraw = now;
    changed = false;
    settle = ImGui::IsAnyItemActive() || ImGui::IsAnyMouseDown() ? SettleFrames
                                                                 : std::max(settle - 1, 0);
    if (runOver) {
      // The run is kept before the library's own report, in its modal
      // windows over the last frame (a signal then ends demon at once,
      // losing nothing); then this run goes on the scoreboard.
      if (!keepRun()) return ExitUsage;
      closing.EndAtOnce(true);
      game.Session().ShowReport();
      closing.EndAtOnce(false);
      DropInputDuringModal(controls);
      state.reported = true;
      state.scores = play::RankRuns(state.references, Summarize(game.Session(), game.Players()));
      state.scoreboardOpen = true;
      lastCall = SDL_GetPerformanceCounter();
      changed = true;
      // Dear ImGui measures a new window in its first frame and shows it in
      // the next: frames that no event would ask for.
      settle = SettleFrames;
      if (options.frames > 0) return ExitSuccess;
    }
    if (last) return keepRun() ? ExitSuccess : ExitUsage;
  }
}

}  // namespace demon
