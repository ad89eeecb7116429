// Both windows in every language demon speaks: their figures in the
// language's decimal separator, as the command line's summary writes them,
// and every policy of the registry among the players A cycles through. The
// Windows window as its panel's lines and scoreboard text, the SDL window's
// panel and scoreboard as Dear ImGui draws them (read back from its log of
// the texts it drew).
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "host/language/catalog_table.h"
#include "host/language/text.h"
#include "host/loader/kordun_library.h"
#include "host/play/control_panel.h"
#include "host/play/play_game.h"
#include "host/play/scoreboard.h"
#include "host/play/scoreboard_window.h"
#include "host/play/window_layout.h"
#include "host/play/window_text.h"
#include "host/play_win32/panel_lines.h"
#include "host/play_win32/scoreboard_text.h"
#include "host/policies/door_policy.h"

namespace demon::play {
namespace {

const KordunLibrary& Library() {
  static const LoadResult loaded = LoadKordunLibrary(KORDUN_LIBRARY_PATH);
  return loaded.library;
}

struct LanguageCase {
  const char* language;
  const char* separator;
};

const LanguageCase Languages[] = {{"en", "."}, {"ru", ","}, {"uk", ","},
                                  {"de", ","}, {"es", ","}, {"fr", ","}};

TEST(WindowFigures, TheTableHasEveryLanguage) {
  std::set<std::string> spoken = {"en"};
  for (const catalog::Language& language : catalog::Languages()) spoken.emplace(language.code);
  std::set<std::string> listed;
  for (const LanguageCase& c : Languages) listed.insert(c.language);
  EXPECT_EQ(listed, spoken);
}

// A reference run with figures that need the separator: dS/k -118.64 shows
// as -118.6 in the marks, its 171.14 bits as 171.1 on the scoreboard.
RunSummary KnownRun() {
  RunSummary run;
  run.policy = "pressure";
  run.atomDifference = 274;
  run.temperatureDifference = 2586.4;
  run.entropyChange = -118.64;
  run.informationBits = 171.14;
  return run;
}

// A run of the temperature demon some calls in, so every figure is shown.
PlayGame GameInProgress() {
  PlayGame game(Library(), MakeRoster("temperature"));
  EXPECT_TRUE(game.Restart());
  for (int call = 0; call < 40; ++call) game.Step(0);
  return game;
}

// The figures a line must hold, with the language's separator in them.
struct Expected {
  std::string change;       // the known run's dS/k in the marks
  std::string bits;         // its bits on the scoreboard
  std::regex temperature;   // a chamber's temperature, alone
  std::regex entropyLine;   // the ledger's line
  std::regex withFraction;  // any figure with a fraction
};

Expected ExpectedIn(const LanguageCase& c) {
  const std::string point = c.separator[0] == '.' ? "\\." : c.separator;
  return {"-118" + std::string(c.separator) + "6", "171" + std::string(c.separator) + "1",
          std::regex("[0-9]+" + point + "[0-9]{3}"),
          std::regex("dS/k = [-+][0-9]+" + point + "[0-9]{2}"),
          std::regex("[0-9]" + point + "[0-9]")};
}

const std::vector<std::string>* RowNamed(const std::vector<win32::PanelLine>& lines,
                                         const std::string& first) {
  for (const win32::PanelLine& line : lines)
    if (line.cells.size() > 1 && line.cells[0] == first) return &line.cells;
  return nullptr;
}

TEST(WindowFigures, TheWindowsPanelAndScoreboardUseTheLanguagesSeparator) {
  ASSERT_NE(Library().step, nullptr);
  const PlayGame game = GameInProgress();
  const std::vector<RunSummary> references = {KnownRun()};
  PlayControls controls;
  win32::PanelFacts facts;
  facts.references = &references;
  for (const LanguageCase& c : Languages) {
    ASSERT_TRUE(UseLanguage(c.language)) << c.language;
    const Expected expected = ExpectedIn(c);
    const std::vector<win32::PanelLine> lines = win32::PanelLines(game, controls, facts);

    const std::vector<std::string>* temperatures = RowNamed(lines, Text().temperature);
    ASSERT_NE(temperatures, nullptr) << c.language;
    EXPECT_TRUE(std::regex_match((*temperatures)[1], expected.temperature))
        << c.language << ": " << (*temperatures)[1];
    EXPECT_TRUE(std::regex_match((*temperatures)[2], expected.temperature))
        << c.language << ": " << (*temperatures)[2];

    const std::vector<std::string>* mark = RowNamed(lines, "pressure");
    ASSERT_NE(mark, nullptr) << c.language;
    EXPECT_EQ(mark->back(), expected.change) << c.language;

    std::string text;
    for (const win32::PanelLine& line : lines)
      for (const std::string& cell : line.cells) text += cell + "\n";
    EXPECT_TRUE(std::regex_search(text, expected.entropyLine)) << c.language << ":\n" << text;

    const std::string board =
        win32::ScoreboardText(RankRuns(references, KnownRun()), "temperature");
    EXPECT_NE(board.find(expected.change), std::string::npos) << c.language << ":\n" << board;
    EXPECT_NE(board.find(expected.bits), std::string::npos) << c.language << ":\n" << board;
  }
  UseLanguage("en");
}

// Dear ImGui without a screen, logging the texts it draws. Its log of a
// window ends with the window and goes to the clipboard, which is taken here.
class ImGuiLog {
 public:
  ImGuiLog() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DeltaTime = 1.0f / 60.0f;
    io.DisplaySize = {static_cast<float>(DefaultWindowWidth),
                      static_cast<float>(DefaultWindowHeight)};
    io.ClipboardUserData = &logged_;
    io.SetClipboardTextFn = [](void* logged, const char* text) {
      *static_cast<std::string*>(logged) = text;
    };
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }
  ~ImGuiLog() { ImGui::DestroyContext(); }
  ImGuiLog(const ImGuiLog&) = delete;
  ImGuiLog& operator=(const ImGuiLog&) = delete;

  // What the first window draw() opens shows in the last frame; the frames
  // before lay it out.
  template <typename Draw>
  std::string Drawn(Draw draw) {
    for (int frame = 0; frame < 3; ++frame) {
      logged_.clear();
      ImGui::NewFrame();
      ImGui::LogToClipboard();
      draw();
      ImGui::Render();
    }
    return logged_;
  }

 private:
  std::string logged_;
};

TEST(WindowFigures, TheSdlPanelAndScoreboardUseTheLanguagesSeparator) {
  ASSERT_NE(Library().step, nullptr);
  const PlayGame game = GameInProgress();
  const std::vector<RunSummary> references = {KnownRun()};
  const WindowLayout layout = LayOutWindow(DefaultWindowWidth, DefaultWindowHeight);
  ImGuiLog log;
  for (const LanguageCase& c : Languages) {
    ASSERT_TRUE(UseLanguage(c.language)) << c.language;
    const Expected expected = ExpectedIn(c);
    PlayControls controls;
    const std::string panel =
        log.Drawn([&] { DrawControlPanel(layout, game, references, {}, controls); });
    EXPECT_NE(panel.find(expected.change), std::string::npos) << c.language << ":\n" << panel;
    EXPECT_TRUE(std::regex_search(panel, expected.temperature)) << c.language << ":\n" << panel;
    EXPECT_TRUE(std::regex_search(panel, expected.entropyLine)) << c.language << ":\n" << panel;
    EXPECT_NE(panel.find(WithSpeeds(Text().fast)), std::string::npos) << c.language;
    // No figure with the other separator.
    const LanguageCase& other = c.separator[0] == '.' ? Languages[1] : Languages[0];
    EXPECT_FALSE(std::regex_search(panel, ExpectedIn(other).withFraction)) << c.language << ":\n"
                                                                           << panel;

    bool open = true;
    const std::vector<ScoreRow> rows = RankRuns(references, KnownRun());
    const std::string board = log.Drawn([&] { DrawScoreboard(layout, rows, "temperature", open); });
    EXPECT_NE(board.find(expected.change), std::string::npos) << c.language << ":\n" << board;
    EXPECT_NE(board.find(expected.bits), std::string::npos) << c.language << ":\n" << board;
  }
  UseLanguage("en");
}

// The players A cycles through, as the registry lists them: the person,
// then every kind with a ready form, in the registry's order.
std::vector<std::string> RegistryPlayers() {
  std::vector<std::string> players = {std::string(PersonName)};
  for (const PolicyKind& kind : PolicyKinds())
    if (!kind.example.empty()) players.emplace_back(kind.example);
  return players;
}

// In every language A hands the door to every policy of the registry in
// turn, and both panels name each in that language's words for who plays,
// by its written form: what one types after --policy.
TEST(WindowPlayers, BothPanelsNameEveryPolicyOfTheRegistryInEveryLanguage) {
  ASSERT_NE(Library().step, nullptr);
  const std::vector<std::string> players = RegistryPlayers();
  ASSERT_GE(players.size(), 8u);
  const WindowLayout layout = LayOutWindow(DefaultWindowWidth, DefaultWindowHeight);
  ImGuiLog log;
  for (const LanguageCase& c : Languages) {
    ASSERT_TRUE(UseLanguage(c.language)) << c.language;
    PlayGame game(Library(), MakeRoster(PersonName));
    ASSERT_TRUE(game.Restart());
    std::vector<std::string> cycled;
    for (std::size_t i = 0; i < players.size(); ++i) {
      cycled.push_back(game.PlayerName());
      const std::string named = win32::Printed(Text().demon, game.PlayerName().c_str());
      PlayControls controls;
      const std::vector<win32::PanelLine> lines = win32::PanelLines(game, controls, {});
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front().cells.front().substr(0, named.size()), named) << c.language;
      const std::string panel =
          log.Drawn([&] { DrawControlPanel(layout, game, {}, {}, controls); });
      EXPECT_NE(panel.find(named), std::string::npos) << c.language << ":\n" << panel;
      game.NextPlayer();
    }
    EXPECT_EQ(cycled, players) << c.language;
    EXPECT_EQ(game.PlayerName(), PersonName) << c.language << ": A comes round to the person";
  }
  UseLanguage("en");
}

}  // namespace
}  // namespace demon::play
