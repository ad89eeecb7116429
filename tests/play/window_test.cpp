// demon play for real: the window opened on an X display (the test runs
// under xvfb-run), a few dozen calls made, the last frame saved as PNG and
// its pixels read where the door, the atoms and the panel are drawn; and
// the window driven as a person drives it, keys and mouse through the X
// server with xdotool.
#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/play/door_control.h"
#include "host/play/palette.h"
#include "host/play/window_layout.h"
#include "tests/play/report_box.h"
#include "tests/play/window_pixels.h"

namespace demon::play {
namespace {

namespace fs = std::filesystem;

// A folder of its own for this test's files, removed at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "demon-play-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
  }
  ~Scratch() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  fs::path Path(const char* name) const { return fs::path(path_) / name; }

 private:
  std::string path_;
};

struct Outcome {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

// Runs demon with the arguments; without a display when asked.
Outcome RunDemon(const std::vector<std::string>& arguments, const fs::path& log,
                 bool withoutDisplay = false) {
  std::vector<std::string> line = {DEMON_PATH};
  line.insert(line.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : line) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    if (withoutDisplay) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
    }
    std::FILE* out = std::freopen(log.c_str(), "w", stdout);
    if (out == nullptr || dup2(fileno(stdout), STDERR_FILENO) < 0) _exit(120);
    execv(argv[0], argv.data());
    _exit(121);
  }
  Outcome outcome;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return outcome;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  outcome.output = text.str();
  return outcome;
}

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && display[0] != '\0';
}

// A screenshot, read back.
class Picture {
 public:
  explicit Picture(const fs::path& path) {
    int channels = 0;
    pixels_ = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
  }
  ~Picture() { stbi_image_free(pixels_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool Loaded() const { return pixels_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const {
    const unsigned char* p = pixels_ + (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {p[0], p[1], p[2]};
  }

 private:
  unsigned char* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Grey: the walls, the door leaf, text; an atom's colour is never grey.
bool Coloured(Rgb c) {
  const int high = std::max({c.r, c.g, c.b});
  const int low = std::min({c.r, c.g, c.b});
  return high - low > 40;
}

// The pixels of the partition's middle column between two heights.
std::vector<Rgb> PartitionColumn(const Picture& picture, const WindowLayout& layout, double y0,
                                 double y1) {
  std::vector<Rgb> column;
  const int x = PixelX(layout, 100.0);
  for (int y = PixelY(layout, y1) + 1; y < PixelY(layout, y0) - 1; ++y)
    column.push_back(picture.At(x, y));
  return column;
}

int CountSame(const std::vector<Rgb>& pixels, Rgb colour) {
  int count = 0;
  for (const Rgb& pixel : pixels) count += Same(pixel, colour) ? 1 : 0;
  return count;
}

// demon running in the background, for a test to drive its window.
class LiveDemon {
 public:
  // environment: variables to set ("NAME=value") or, with no '=', unset.
  LiveDemon(const std::vector<std::string>& arguments, const fs::path& folder,
            const std::vector<std::string>& environment = {}) {
    std::vector<std::string> line = {DEMON_PATH};
    line.insert(line.end(), arguments.begin(), arguments.end());
    log_ = folder / "live.log";
    child_ = fork();
    if (child_ == 0) {
      for (const std::string& variable : environment) {
        const std::size_t equals = variable.find('=');
        if (equals == std::string::npos)
          unsetenv(variable.c_str());
        else
          setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
      }
      // As a terminal starts it, whatever this test was started with (a
      // script's background job ignores Ctrl-C).
      for (const int ending : {SIGINT, SIGTERM, SIGHUP}) signal(ending, SIG_DFL);
      std::vector<char*> argv;
      for (std::string& argument : line) argv.push_back(argument.data());
      argv.push_back(nullptr);
      std::FILE* out = std::freopen(log_.c_str(), "w", stdout);
      if (out == nullptr || dup2(fileno(stdout), STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0)
        _exit(120);
      execv(argv[0], argv.data());
      _exit(121);
    }
  }
  ~LiveDemon() {
    if (child_ > 0 && exitCode_ < 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
  }
  LiveDemon(const LiveDemon&) = delete;
  LiveDemon& operator=(const LiveDemon&) = delete;

  pid_t Pid() const { return child_; }

  bool Running() {
    Reap(WNOHANG);
    return exitCode_ < 0;
  }

  // Its exit code once it ends; -1 (and killed) if it has not ended within
  // the deadline, which only a hung window misses.
  int Wait(std::chrono::seconds deadline = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (Running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return exitCode_;
  }

  std::string Output() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  void Reap(int options) {
    if (child_ <= 0 || exitCode_ >= 0) return;
    int status = 0;
    if (waitpid(child_, &status, options) != child_) return;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  pid_t child_ = -1;
  int exitCode_ = -1;
  fs::path log_;
};

// xdotool drives the window; xwininfo (x11-utils) finds the library's boxes.
bool HaveXdotool() {
  return std::system("command -v xdotool >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1") ==
         0;
}

// Runs xdotool with the arguments and returns what it printed, or nothing
// when it failed; every wait of its own ends within 20 s.
std::optional<std::string> Xdotool(const std::string& arguments) {
  const std::string line = "timeout 20 xdotool " + arguments + " 2>/dev/null";
  std::FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  if (pclose(pipe) != 0) return std::nullopt;
  return out;
}

// Waits until the process's window is on screen, gives it the keyboard and
// returns its X id.
std::string ShownWindow(const LiveDemon& demon, const std::string& name = "^demon play") {
  const std::optional<std::string> found =
      Xdotool("search --sync --onlyvisible --pid " + std::to_string(demon.Pid()) + " --name '" +
              name + "'");
  if (!found || found->empty()) return "";
  const std::string id = found->substr(0, found->find('\n'));
  if (!Xdotool("windowfocus --sync " + id)) return "";
  return id;
}

// The doors of a saved record, one per call.
std::vector<int> RecordedDoors(const fs::path& record) {
  std::ifstream in(record);
  std::vector<int> doors;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') doors.push_back(std::stoi(line));
  return doors;
}

// The files in folder whose names start with prefix.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

// A display number with no X server behind it.
std::string UnreachableDisplay() {
  for (int n = 4242;; ++n)
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      return ":" + std::to_string(n);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display: this test runs under xvfb-run";
  }

  // Plays `frames` calls with the policy and returns the screenshot's path.
  fs::path Shoot(const std::string& policy, int frames) {
    const fs::path png = scratch_.Path((policy + ".png").c_str());
    const Outcome outcome =
        RunDemon({"play", "--policy", policy, "--frames", std::to_string(frames), "--fps", "120",
                  "--screenshot", png.string()},
                 scratch_.Path((policy + ".log").c_str()));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    return png;
  }

  Scratch scratch_;
};

TEST_F(WindowTest, DoorIsDrawnShutOrOpenAsThePolicySetsIt) {
  const Picture closed(Shoot("closed", 60));
  const Picture open(Shoot("open", 60));
  ASSERT_TRUE(closed.Loaded());
  ASSERT_TRUE(open.Loaded());
  ASSERT_EQ(closed.Width(), open.Width());
  ASSERT_EQ(closed.Height(), open.Height());
  const WindowLayout layout = LayOutWindow(closed.Width(), closed.Height());

  // Shut: the door leaf fills the door's range, y 25..75.
  const std::vector<Rgb> shut = PartitionColumn(closed, layout, 25.0, 75.0);
  ASSERT_FALSE(shut.empty());
  EXPECT_EQ(CountSame(shut, DoorLeafColour), static_cast<int>(shut.size()));

  // Open at 25: nothing of the partition there, only the chamber and any
  // atom passing through.
  const std::vector<Rgb> gap = PartitionColumn(open, layout, 25.0, 75.0);
  EXPECT_EQ(CountSame(gap, DoorLeafColour), 0);
  EXPECT_EQ(CountSame(gap, WallColour), 0);
  EXPECT_GT(CountSame(gap, ChamberColour), static_cast<int>(gap.size()) / 2);

  // Outside the door's range both show the wall.
  for (const Picture* picture : {&closed, &open}) {
    for (const auto& [y0, y1] : {std::pair{2.0, 23.0}, std::pair{77.0, 98.0}}) {
      const std::vector<Rgb> wall = PartitionColumn(*picture, layout, y0, y1);
      EXPECT_EQ(CountSame(wall, WallColour), static_cast<int>(wall.size()))
          << "y " << y0 << ".." << y1;
    }
  }
}

TEST_F(WindowTest, AtomsAreDrawnInTheChamberInScaleColours) {
  const Picture picture(Shoot("temperature", 40));
  ASSERT_TRUE(picture.Loaded());
  const WindowLayout layout = LayOutWindow(picture.Width(), picture.Height());
  int atomPixels = 0;
  int background = 0;
  const PixelRect& box = layout.chamber;
  for (int y = box.y; y < box.y + box.h; ++y) {
    for (int x = box.x; x < box.x + box.w; ++x) {
      const Rgb pixel = picture.At(x, y);
      atomPixels += Coloured(pixel) ? 1 : 0;
      background += Same(pixel, ChamberColour) ? 1 : 0;
    }
  }
  // 1000 atoms of (scale - 1)^2 pixels, some overlapping: at least a third
  // of the area they could cover, and far from all of the chamber.
  const int side = layout.scale - 1;
  EXPECT_GT(atomPixels, 1000 * side * side / 3);
  EXPECT_GT(background, box.w * box.h / 2);
  // Atoms of the lightest and the darkest end of the scale: the speeds
  // spread over it, so both halves show.
  int light = 0;
  int dark = 0;
  for (int y = box.y; y < box.y + box.h; ++y) {
    for (int x = box.x; x < box.x + box.w; ++x) {
      const Rgb pixel = picture.At(x, y);
      if (!Coloured(pixel)) continue;
      (pixel.g > 150 ? light : dark) += 1;
    }
  }
  EXPECT_GT(light, 100);
  EXPECT_GT(dark, 100);
}

TEST_F(WindowTest, PanelAndPlotsAreThere) {
  const Picture picture(Shoot("open", 30));
  ASSERT_TRUE(picture.Loaded());
  const WindowLayout layout = LayOutWindow(picture.Width(), picture.Height());
  // Text is light grey on the panel's dark background; the window behind
  // it is neither.
  const auto count = [&](const PixelRect& area, auto test) {
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
      for (int x = area.x; x < area.x + area.w; ++x) n += test(picture.At(x, y)) ? 1 : 0;
    return n;
  };
  const auto text = [](Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; };
  const auto behind = [](Rgb c) { return Same(c, WindowColour); };
  EXPECT_GT(count(layout.panel, text), 2000);
  EXPECT_LT(count(layout.panel, behind), layout.panel.w * layout.panel.h / 100);
  // The plots: the curves' colours appear under the chamber.
  const auto left = [](Rgb c) { return Same(c, LeftColour); };
  const auto right = [](Rgb c) { return Same(c, RightColour); };
  EXPECT_GT(count(layout.plots, left), 50);
  EXPECT_GT(count(layout.plots, right), 50);
}

// At the size the window opens at, the key list is at the panel's foot, in
// sight: its lines are drawn in the dim grey of notes, and none of the
// panel's white figures is there.
TEST_F(WindowTest, TheKeysStayInSightAtThePanelsFoot) {
  const Picture picture(Shoot("closed", 5));
  ASSERT_TRUE(picture.Loaded());
  ASSERT_EQ(picture.Width(), DefaultWindowWidth);
  ASSERT_EQ(picture.Height(), DefaultWindowHeight);
  const WindowLayout layout = LayOutWindow(picture.Width(), picture.Height());
  int white = 0;
  int dim = 0;
  for (int y = picture.Height() - 80; y < picture.Height() - 4; ++y)
    for (int x = layout.panel.x + 8; x < layout.panel.x + layout.panel.w - 24; ++x) {
      const Rgb c = picture.At(x, y);
      const bool grey = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 12;
      white += grey && c.r > 200 ? 1 : 0;
      dim += grey && c.r >= 90 && c.r <= 170 ? 1 : 0;
    }
  EXPECT_EQ(white, 0);
  EXPECT_GT(dim, 300);
}

TEST_F(WindowTest, UnwritableScreenshotFailsBeforeTheWindowOpens) {
  const Outcome outcome =
      RunDemon({"play", "--frames", "5", "--screenshot", "/nonexistent-folder/shot.png"},
               scratch_.Path("unwritable.log"));
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.output.find("/nonexistent-folder/shot.png"), std::string::npos)
      << outcome.output;
}

TEST(PlayCommand, UnknownPolicyIsAUsageError) {
  Scratch scratch;
  const Outcome outcome =
      RunDemon({"play", "--policy", "nonsense", "--frames", "5"}, scratch.Path("policy.log"));
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.output.find("unknown policy 'nonsense'"), std::string::npos) << outcome.output;
}

TEST(PlayCommand, WithoutADisplayPlayRefusesAndDemonRunsHeadless) {
  Scratch scratch;
  const Outcome play = RunDemon({"play", "--frames", "5"}, scratch.Path("play.log"), true);
  EXPECT_EQ(play.exitCode, 2);
  EXPECT_NE(play.output.find("no display"), std::string::npos) << play.output;

  // demon alone falls back to the temperature demon's headless run, which
  // ends with the library's report on standard error.
  const Outcome plain = RunDemon({}, scratch.Path("plain.log"), true);
  EXPECT_EQ(plain.exitCode, 0) << plain.output;
  EXPECT_NE(plain.output.find("temperature"), std::string::npos) << plain.output;
}

TEST(PlayCommand, TwoOutputsInOneFileAreRefused) {
  Scratch scratch;
  const std::string path = scratch.Path("same").string();
  const Outcome outcome = RunDemon({"play", "--record", path, "--csv", path, "--frames", "5"},
                                   scratch.Path("clash.log"));
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.output.find("--record"), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find("--csv"), std::string::npos) << outcome.output;
  EXPECT_FALSE(fs::exists(path));
}

TEST(PlayCommand, AnUnreachableDisplayIsRefusedAndDemonRunsHeadless) {
  // SDL would fall back to drawing nowhere and play on unseen at full speed.
  Scratch scratch;
  const std::string display = UnreachableDisplay();
  LiveDemon play({"play", "--policy", "open", "--frames", "5"}, scratch.Path(""),
                 {"DISPLAY=" + display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(play.Wait(), 2) << play.Output();
  EXPECT_NE(play.Output().find("cannot open display " + display), std::string::npos)
      << play.Output();

  // demon alone then runs the temperature demon headless, as without a display.
  LiveDemon plain({}, scratch.Path(""),
                  {"DISPLAY=" + display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(plain.Wait(), 0) << plain.Output();
  EXPECT_NE(plain.Output().find("policy temperature, 1000 calls"), std::string::npos)
      << plain.Output();
}

// The window as a person drives it: keys and the mouse through the X server.
class DrivenWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display: this test runs under xvfb-run";
    if (!HaveXdotool())
      GTEST_SKIP() << "xdotool or xwininfo is not installed (Debian packages xdotool, x11-utils)";
  }
  fs::path Folder() const { return scratch_.Path(""); }
  Scratch scratch_;
};

TEST_F(DrivenWindowTest, APersonStartsPausedAndEveryPressIsACall) {
  const fs::path record = scratch_.Path("mine.doors");
  LiveDemon demon({"play", "--record", record.string()}, Folder());
  const std::string window = ShownWindow(demon);
  ASSERT_FALSE(window.empty()) << demon.Output();
  // Paused: no call goes by on its own while the person finds the keys.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  // Ten presses of N, 30 ms apart: ten calls, none lost.
  ASSERT_TRUE(Xdotool("key --delay 30 n n n n n n n n n n"));
  // A door held with Space, then one with the mouse over the chamber.
  const WindowLayout layout = LayOutWindow(DefaultWindowWidth, DefaultWindowHeight);
  ASSERT_TRUE(Xdotool("keydown space key n keyup space key n"));
  ASSERT_TRUE(Xdotool("mousemove --window " + window + " " +
                      std::to_string(layout.chamber.x + layout.chamber.w / 4) + " " +
                      std::to_string(layout.chamber.y + layout.chamber.h / 2) +
                      " mousedown 1 key n mouseup 1 key n"));
  ASSERT_TRUE(Xdotool("key Escape"));
  ASSERT_EQ(demon.Wait(), 0) << demon.Output();

  std::vector<int> expected(10, 0);
  for (const int door : {DoorControl::StartWidth, 0, DoorControl::StartWidth, 0})
    expected.push_back(door);
  EXPECT_EQ(RecordedDoors(record), expected);
}

// A on a fresh window hands the door to the temperature demon, which plays
// at once: the record holds its calls.
TEST_F(DrivenWindowTest, AStartsTheAutomaticDemonsOnAFreshWindow) {
  const fs::path record = scratch_.Path("watched.doors");
  LiveDemon demon({"play", "--record", record.string(), "--fps", "60"}, Folder());
  ASSERT_FALSE(ShownWindow(demon).empty()) << demon.Output();
  ASSERT_TRUE(Xdotool("key a"));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_TRUE(Xdotool("key Escape"));
  ASSERT_EQ(demon.Wait(), 0) << demon.Output();
  EXPECT_GT(RecordedDoors(record).size(), 5u) << demon.Output();
}

// S without --record or --csv saves the run so far, and the files it named
// keep the rest of that run as it goes on.
TEST_F(DrivenWindowTest, AfterSTheSavedFilesKeepTheWholeRun) {
  LiveDemon demon({"play"}, Folder());
  ASSERT_FALSE(ShownWindow(demon).empty()) << demon.Output();
  ASSERT_TRUE(Xdotool("key --delay 30 n n n s"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Xdotool("key --delay 30 n n"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Xdotool("key Escape"));
  ASSERT_EQ(demon.Wait(), 0) << demon.Output();
  const std::vector<fs::path> saved = FilesStartingWith(Folder(), "demon-run-");
  ASSERT_EQ(saved.size(), 2u) << "a record and a table";
  EXPECT_EQ(RecordedDoors(saved[1]), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(DrivenWindowTest, SaveScreenshotAndTheDemonsEyeKeys) {
  LiveDemon demon({"play"}, Folder());
  ASSERT_FALSE(ShownWindow(demon).empty()) << demon.Output();
  // Three calls, saved with S; a screenshot, then another with the eye on.
  // The keys are pressed while the demon is stopped, so that they reach it
  // in one batch, as on a machine too busy to draw between them.
  ASSERT_EQ(kill(demon.Pid(), SIGSTOP), 0);
  const bool pressed = Xdotool("key --delay 30 n n n s").has_value();
  ASSERT_EQ(kill(demon.Pid(), SIGCONT), 0);
  ASSERT_TRUE(pressed);
  ASSERT_TRUE(Xdotool("key F12"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // a new second's name
  ASSERT_TRUE(Xdotool("key --delay 30 e F12"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Xdotool("key Escape"));
  ASSERT_EQ(demon.Wait(), 0) << demon.Output();

  const std::vector<fs::path> records = FilesStartingWith(Folder(), "demon-run-");
  ASSERT_EQ(records.size(), 2u) << "a record and a table";
  EXPECT_EQ(records[0].extension(), ".csv");
  EXPECT_EQ(RecordedDoors(records[1]), (std::vector<int>{0, 0, 0}));
  const std::vector<fs::path> shots = FilesStartingWith(Folder(), "demon-play-");
  ASSERT_EQ(shots.size(), 2u);
  const Picture plain(shots[0]);
  const Picture eye(shots[1]);
  ASSERT_TRUE(plain.Loaded());
  ASSERT_TRUE(eye.Loaded());
  const WindowLayout layout = LayOutWindow(eye.Width(), eye.Height());
  // The eye frames the atoms about to cross in their chamber's colours,
  // which no atom is drawn in.
  const auto framed = [&](const Picture& picture) {
    int n = 0;
    const PixelRect& box = layout.chamber;
    for (int y = box.y; y < box.y + box.h; ++y)
      for (int x = box.x; x < box.x + box.w; ++x)
        n += Same(picture.At(x, y), LeftColour) || Same(picture.At(x, y), RightColour) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(framed(plain), 0);
  EXPECT_GT(framed(eye), 20);
}

TEST_F(DrivenWindowTest, KeysPressedWhileTheReportIsUpAreDropped) {
  // The open door at full pace: the run ends in about nine seconds and the
  // library's report comes up in its two modal boxes.
  LiveDemon demon({"play", "--policy", "open", "--fps", "120"}, Folder());
  const std::string window = ShownWindow(demon);
  ASSERT_FALSE(window.empty()) << demon.Output();
  const auto box = demon_test::ReportBox;
  // Waits until a box is up (or, with up false, until none is) and returns
  // it; empty if the demon ended first or it took over 90 s (a loaded machine draws slower and
  // makes fewer calls a second).
  const auto await = [&](bool up) {
    for (int i = 0; i < 4500 && demon.Running(); ++i) {
      const std::string id = box();
      if (id.empty() != up) return up ? id : std::string("gone");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::string();
  };
  for (int report = 1; report <= 2; ++report) {
    const std::string shown = await(true);
    ASSERT_FALSE(shown.empty()) << "report box " << report << "\n" << demon.Output();
    // Esc aimed at the main window while the box is up, then OK on the box.
    ASSERT_TRUE(Xdotool("windowfocus --sync " + window + " key Escape"));
    ASSERT_TRUE(Xdotool("windowfocus --sync " + shown + " key Return"));
    // X may give the next box the same id: this one must go first.
    ASSERT_FALSE(await(false).empty()) << "report box " << report << " stays\n" << demon.Output();
  }
  // The scoreboard is up and the queued Esc did not close the window.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(demon.Running()) << demon.Output();
  ASSERT_TRUE(Xdotool("windowfocus --sync " + window + " key Escape"));
  EXPECT_EQ(demon.Wait(), 0) << demon.Output();
}

// Waits until the library's report box is up (or, with up false, until none
// is) and returns it; empty if the demon ended first or it took over 90 s (a
// loaded machine draws slower and makes fewer calls a second).
std::string AwaitReportBox(LiveDemon& demon, bool up) {
  for (int i = 0; i < 4500 && (demon.Running() || !up); ++i) {
    const std::string id = demon_test::ReportBox();
    if (id.empty() != up) return up ? id : std::string("gone");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::string();
}

// The scoreboard comes up once the report's boxes are closed, with no key
// pressed and the mouse left alone: what the window shows then is what a
// moved mouse would show.
TEST_F(DrivenWindowTest, TheScoreboardAppearsWithoutInput) {
  LiveDemon demon({"play", "--policy", "open", "--fps", "120"}, Folder());
  const std::string window = ShownWindow(demon);
  ASSERT_FALSE(window.empty()) << demon.Output();
  for (int report = 1; report <= 2; ++report) {
    const std::string shown = AwaitReportBox(demon, true);
    ASSERT_FALSE(shown.empty()) << "report box " << report << "\n" << demon.Output();
    ASSERT_TRUE(Xdotool("windowfocus --sync " + shown + " key Return"));
    ASSERT_FALSE(AwaitReportBox(demon, false).empty()) << demon.Output();
  }
  // Until the picture stays put (the best runs may still be planned).
  std::vector<uint32_t> still = demon_test::WindowPixels(window);
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<uint32_t> now = demon_test::WindowPixels(window);
    if (now == still) break;
    still = now;
  }
  ASSERT_FALSE(still.empty());
  ASSERT_TRUE(Xdotool("mousemove --window " + window + " 1 1"));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(demon_test::WindowPixels(window) == still) << "the frame changed on a mouse move";
  ASSERT_TRUE(Xdotool("windowfocus --sync " + window + " key Escape"));
  EXPECT_EQ(demon.Wait(), 0) << demon.Output();
}

// Every signal that ends demon closes the window as its close button does:
// the run so far is kept, whole, and no temporary file is left.
TEST_F(DrivenWindowTest, ASignalClosesTheWindowKeepingTheRun) {
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    Scratch scratch;
    const fs::path folder = scratch.Path("");
    const fs::path record = scratch.Path("mine.doors");
    LiveDemon demon({"play", "--policy", "open", "--fps", "60", "--record", record.string(),
                     "--csv", scratch.Path("mine.csv").string()},
                    folder);
    ASSERT_FALSE(ShownWindow(demon).empty()) << demon.Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(demon.Pid(), signal), 0);
    EXPECT_EQ(demon.Wait(), 128 + signal) << demon.Output();
    const std::vector<int> doors = RecordedDoors(record);
    EXPECT_FALSE(doors.empty());
    EXPECT_EQ(doors, std::vector<int>(doors.size(), 25));
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (entry.path().filename() != "live.log") files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"mine.csv", "mine.doors"}));
  }
}

// kill on a headless run whose report is up takes the report's box with it.
TEST_F(DrivenWindowTest, TheReportBoxEndsWithAKilledRun) {
  LiveDemon demon({"run", "-q", "-p", "closed"}, Folder());
  ASSERT_FALSE(AwaitReportBox(demon, true).empty()) << demon.Output();
  ASSERT_EQ(kill(demon.Pid(), SIGTERM), 0);
  EXPECT_EQ(demon.Wait(), 128 + SIGTERM) << demon.Output();
  EXPECT_FALSE(AwaitReportBox(demon, false).empty()) << "the box stays on screen";
  // For the suite's later tests, whatever happened.
  for (std::string box; !(box = demon_test::ReportBox()).empty();)
    if (!Xdotool("windowkill " + box)) break;
}

// The least size is a hint the window manager enforces, set on the X
// window the window is drawn in.
TEST_F(DrivenWindowTest, TheWindowTellsTheWindowManagerItsLeastSize) {
  LiveDemon demon({"play"}, Folder());
  const std::string window = ShownWindow(demon);
  ASSERT_FALSE(window.empty()) << demon.Output();
  std::string hints;
  std::FILE* pipe = popen(("xprop -id " + window + " WM_NORMAL_HINTS 2>&1").c_str(), "r");
  char line[256];
  while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) hints += line;
  if (pipe != nullptr) pclose(pipe);
  EXPECT_NE(hints.find("minimum size: " + std::to_string(MinWindowWidth) + " by " +
                       std::to_string(MinWindowHeight)),
            std::string::npos)
      << hints;
  ASSERT_TRUE(Xdotool("key Escape"));
  EXPECT_EQ(demon.Wait(), 0) << demon.Output();
}

TEST_F(DrivenWindowTest, ANarrowWindowPutsThePanelBelowTheChamber) {
  LiveDemon demon({"play", "--policy", "closed", "--fps", "1"}, Folder());
  const std::string window = ShownWindow(demon);
  ASSERT_FALSE(window.empty()) << demon.Output();
  ASSERT_TRUE(Xdotool("windowsize --sync " + window + " 700 900"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Xdotool("key F12"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Xdotool("key Escape"));
  ASSERT_EQ(demon.Wait(), 0) << demon.Output();
  const std::vector<fs::path> shots = FilesStartingWith(Folder(), "demon-play-");
  ASSERT_EQ(shots.size(), 1u);
  const Picture picture(shots[0]);
  ASSERT_TRUE(picture.Loaded());
  ASSERT_EQ(picture.Width(), 700);
  ASSERT_EQ(picture.Height(), 900);
  const WindowLayout layout = LayOutWindow(700, 900);
  ASSERT_TRUE(layout.panelBelow);
  // The door shut where the narrow layout puts the partition, and the
  // panel's text under the chamber.
  const std::vector<Rgb> shut = PartitionColumn(picture, layout, 25.0, 75.0);
  ASSERT_FALSE(shut.empty());
  EXPECT_EQ(CountSame(shut, DoorLeafColour), static_cast<int>(shut.size()));
  int text = 0;
  for (int y = layout.panel.y; y < layout.panel.y + layout.panel.h; ++y)
    for (int x = layout.panel.x; x < layout.panel.x + layout.panel.w; ++x) {
      const Rgb c = picture.At(x, y);
      text += c.r > 180 && c.g > 180 && c.b > 180 ? 1 : 0;
    }
  EXPECT_GT(text, 1000);
}

TEST_F(DrivenWindowTest, TheWindowSpeaksRussianWhereTheLocaleDoes) {
  LiveDemon demon({"play"}, Folder(), {"LANG=ru_RU.UTF-8", "LC_ALL", "LC_MESSAGES"});
  EXPECT_FALSE(ShownWindow(demon, "демон Максвелла").empty()) << demon.Output();
  ASSERT_TRUE(Xdotool("key Escape"));
  EXPECT_EQ(demon.Wait(), 0) << demon.Output();
  EXPECT_EQ(demon.Output().find("missing"), std::string::npos) << demon.Output();
}

}  // namespace
}  // namespace demon::play
