// The window's loop, after SDL's game examples: the host owns the window,
// the events and a fixed time step, and the game (PlayGame) knows nothing of
// them. Calls to the library go at the chosen rate whatever the drawing
// rate, and a pause or a blocking report banks no calls.
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/exit_codes.h"
#include "host/loader/kordun_library.h"
#include "host/output/atomic_file.h"
#include "host/play/chamber_view.h"
#include "host/play/control_panel.h"
#include "host/play/palette.h"
#include "host/play/play_controls.h"
#include "host/play/play_game.h"
#include "host/play/play_input.h"
#include "host/play/run_plots.h"
#include "host/play/scoreboard.h"
#include "host/play/scoreboard_window.h"
#include "host/play/screenshot.h"
#include "host/play/window_layout.h"
#include "host/play_command.h"

namespace demon {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "demon: %s\n", message.c_str());
  return code;
}

// The window, its renderer and Dear ImGui, set up and torn down together.
class Window {
 public:
  ~Window() {
    if (imguiRenderer_) ImGui_ImplSDLRenderer_Shutdown();
    if (imguiPlatform_) ImGui_ImplSDL2_Shutdown();
    if (ImGui::GetCurrentContext() != nullptr) ImGui::DestroyContext();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // False with error set when any part cannot be made.
  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Failed("cannot start SDL's video", error);
    sdl_ = true;
    window_ = SDL_CreateWindow("demon play: Maxwell's demon", SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, play::DefaultWindowWidth,
                               play::DefaultWindowHeight, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) return Failed("cannot open the window", error);
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A bare X server (Xvfb) or a remote display has no accelerated
    // renderer; SDL's software one draws the same picture.
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return Failed("cannot draw in the window", error);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // No imgui.ini: the layout is fixed, and the working folder is not ours.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 0.0f;
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 1.0f;
    imguiPlatform_ = ImGui_ImplSDL2_InitForSDLRenderer(window_);
    imguiRenderer_ = imguiPlatform_ && ImGui_ImplSDLRenderer_Init(renderer_);
    if (!imguiRenderer_) return Failed("cannot start Dear ImGui", error);
    return true;
  }

  SDL_Renderer* Renderer() const { return renderer_; }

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
};

void DrawFrame(Window& window, const play::PlayGame& game, PlayState& state) {
  const play::WindowLayout layout = window.Layout();
  SDL_Renderer* renderer = window.Renderer();

  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const TStatusBlock& block = game.Session().Block();
  play::PlotData plots{&game.Session(), play::HistogramOf(block, play::Chamber::Left),
                       play::HistogramOf(block, play::Chamber::Right), game.StartingSpeeds()};
  play::DrawRunPlots(layout, plots);
  play::DrawControlPanel(layout, game, state.references, state.controls);
  if (state.scoreboardOpen)
    play::DrawScoreboard(layout, state.scores, game.Players(), state.scoreboardOpen);
  ImGui::Render();

  const play::Rgb back = play::WindowColour;
  SDL_SetRenderDrawColor(renderer, back.r, back.g, back.b, 255);
  SDL_RenderClear(renderer);
  const int door = game.PersonPlays() ? state.controls.door.Door() : game.LastDoor();
  play::DrawChamber(renderer, layout, block, door);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace

bool WindowAvailable() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

int RunPlay(const PlayOptions& options) {
  play::Roster roster = play::MakeRoster(options.policy);
  if (!roster.error.empty()) return UsageError("--policy: " + roster.error, "play");

  // The screenshot's path is tried before the window opens, so a path that
  // cannot be written costs no run and leaves nothing behind.
  std::string error;
  std::optional<AtomicFile> screenshot =
      options.screenshot.empty() ? std::nullopt : AtomicFile::Create(options.screenshot, error);
  if (!options.screenshot.empty() && !screenshot) return UsageError(error, "play");
  if (!WindowAvailable())
    return UsageError("no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)",
                      "play");

  const std::string path = options.library.empty() ? DefaultKordunLibraryPath() : options.library;
  const LoadResult loaded = LoadKordunLibrary(path);
  if (!loaded.error.empty()) return Fail(ExitLibrary, loaded.error);

  PlayState state;
  state.controls.fps = options.fps;
  // The library runs one run at a time: the scoreboard's runs go first,
  // before the played run begins.
  state.references = play::RunReferencePlayers(loaded.library);
  play::PlayGame game(loaded.library, std::move(roster));
  if (!game.Restart())
    return Fail(ExitLibrary, "the library " + path + " handed out no status block");

  Window window;
  if (!window.Open(error)) return Fail(ExitLibrary, error);

  const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
  Uint64 lastCall = SDL_GetPerformanceCounter();
  for (;;) {
    const play::WindowLayout layout = window.Layout();
    const ImGuiIO& io = ImGui::GetIO();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      ImGui_ImplSDL2_ProcessEvent(&event);
      play::HandleEvent(event, layout, io.WantCaptureMouse, io.WantCaptureKeyboard, state.controls);
    }
    play::PlayControls& controls = state.controls;

    if (controls.restart) {
      controls.restart = false;
      if (!game.Restart()) return Fail(ExitLibrary, "the library handed out no status block");
      state.reported = false;
      state.scoreboardOpen = false;
      lastCall = SDL_GetPerformanceCounter();
    }
    if (controls.nextPlayer) {
      controls.nextPlayer = false;
      game.NextPlayer();
    }

    // The fixed time step: as many calls as are due since the last one.
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 interval = ticksPerSecond / static_cast<Uint64>(controls.fps);
    const bool framesDone = options.frames > 0 && game.Calls() >= options.frames;
    if (controls.paused || game.Finished() || framesDone) {
      if (controls.stepOnce && !game.Finished() && !framesDone) game.Step(controls.door.Door());
      lastCall = now;
    } else {
      // After a stall (a dragged window, a slow frame) the calls go on from
      // now instead of racing to catch up.
      if (now - lastCall > 4 * interval) lastCall = now - interval;
      while (now - lastCall >= interval && !game.Finished() &&
             (options.frames == 0 || game.Calls() < options.frames)) {
        game.Step(controls.door.Door());
        lastCall += interval;
      }
    }
    controls.stepOnce = false;

    const bool finishedFrames = options.frames > 0 && game.Calls() >= options.frames;
    const bool runOver = game.Finished() && !state.reported;
    // The last frame: what the screenshot shows.
    const bool last = controls.quit || finishedFrames || (screenshot && runOver);
    DrawFrame(window, game, state);
    if (last && screenshot) {
      if (!play::SaveScreenshot(window.Renderer(), *screenshot, error))
        return Fail(ExitUsage, error);
      SDL_RenderPresent(window.Renderer());
      return ExitSuccess;
    }
    SDL_RenderPresent(window.Renderer());
    if (runOver) {
      // The library's own report, in its modal windows over the last frame;
      // then this run on the scoreboard.
      game.Session().ShowReport();
      state.reported = true;
      state.scores = play::RankRuns(state.references, Summarize(game.Session(), game.Players()));
      state.scoreboardOpen = true;
      lastCall = SDL_GetPerformanceCounter();
      if (options.frames > 0) return ExitSuccess;
    }
    if (last) return ExitSuccess;

    // Sleep until the next call is due, but draw at least 60 times a second
    // so the panel answers the mouse.
    const Uint64 after = SDL_GetPerformanceCounter();
    const Uint64 due = lastCall + interval;
    const Uint64 untilDue = due > after ? due - after : 0;
    const Uint64 ms = std::min<Uint64>(untilDue * 1000 / ticksPerSecond, 16);
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
  }
}

}  // namespace demon
