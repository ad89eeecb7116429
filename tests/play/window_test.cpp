// demon play for real: the window opened on an X display (the test runs
// under xvfb-run), a few dozen calls made, the last frame saved as PNG and
// its pixels read where the door, the atoms and the panel are drawn.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/play/palette.h"
#include "host/play/window_layout.h"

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

}  // namespace
}  // namespace demon::play
