// The Windows window's parts that need no window: its keys and mouse as
// virtual-key codes and client coordinates, and the scoreboard's text.
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/play/scoreboard.h"
#include "host/play/window_layout.h"
#include "host/play_win32/key_input.h"
#include "host/play_win32/scoreboard_text.h"

namespace {

using demon::play::PlayControls;

struct KeyCase {
  const char* name;
  unsigned key;
  bool repeated;
  int fps;
  int width;
  bool paused;
  int queuedSteps;
  bool flag;  // the request the key makes, read by `request`
  bool (*request)(const PlayControls&);
};

bool Restart(const PlayControls& c) { return c.restart; }
bool Next(const PlayControls& c) { return c.nextPlayer; }
bool Save(const PlayControls& c) { return c.saveRun; }
bool Shot(const PlayControls& c) { return c.screenshot; }
bool Quit(const PlayControls& c) { return c.quit; }
bool Eye(const PlayControls& c) { return c.eye; }
bool TakeOver(const PlayControls& c) { return c.plannerTakeOver; }
bool Nothing(const PlayControls&) { return false; }

// From paused controls at 30 calls a second and the door's width 10.
const KeyCase KeyCases[] = {
    {"plus", VK_OEM_PLUS, false, 35, 10, true, 0, false, Nothing},
    {"keypad plus, repeated", VK_ADD, true, 35, 10, true, 0, false, Nothing},
    {"minus", VK_OEM_MINUS, false, 25, 10, true, 0, false, Nothing},
    {"keypad minus", VK_SUBTRACT, false, 25, 10, true, 0, false, Nothing},
    {"up, repeated", VK_UP, true, 30, 11, true, 0, false, Nothing},
    {"down", VK_DOWN, false, 30, 9, true, 0, false, Nothing},
    {"page up", VK_PRIOR, false, 30, 15, true, 0, false, Nothing},
    {"page down", VK_NEXT, false, 30, 5, true, 0, false, Nothing},
    {"P", 'P', false, 30, 10, false, 0, false, Nothing},
    {"P held down does not toggle again", 'P', true, 30, 10, true, 0, false, Nothing},
    {"N", 'N', false, 30, 10, true, 1, false, Nothing},
    {"N held down is one call", 'N', true, 30, 10, true, 0, false, Nothing},
    {"R", 'R', false, 30, 10, true, 0, true, Restart},
    {"A", 'A', false, 30, 10, true, 0, true, Next},
    {"B", 'B', false, 30, 10, true, 0, true, TakeOver},
    {"E", 'E', false, 30, 10, true, 0, true, Eye},
    {"S", 'S', false, 30, 10, true, 0, true, Save},
    {"F12", VK_F12, false, 30, 10, true, 0, true, Shot},
    {"Esc", VK_ESCAPE, false, 30, 10, true, 0, true, Quit},
    {"Q does nothing", 'Q', false, 30, 10, true, 0, false, Nothing},
};

TEST(PlayWin32Keys, EachKeyDoesWhatTheKeyListSays) {
  for (const KeyCase& c : KeyCases) {
    PlayControls controls;
    controls.paused = true;
    demon::win32::KeyPressed(c.key, c.repeated, controls);
    EXPECT_EQ(controls.fps, c.fps) << c.name;
    EXPECT_EQ(controls.door.Width(), c.width) << c.name;
    EXPECT_EQ(controls.paused, c.paused) << c.name;
    EXPECT_EQ(controls.queuedSteps, c.queuedSteps) << c.name;
    EXPECT_EQ(c.request(controls), c.flag) << c.name;
    EXPECT_EQ(controls.door.Door(), 0) << c.name;
  }
}

TEST(PlayWin32Keys, PaceStaysWithinItsRange) {
  PlayControls controls;
  for (int i = 0; i < 40; ++i) demon::win32::KeyPressed(VK_OEM_PLUS, true, controls);
  EXPECT_EQ(controls.fps, demon::play::MaxFps);
  for (int i = 0; i < 40; ++i) demon::win32::KeyPressed(VK_OEM_MINUS, true, controls);
  EXPECT_EQ(controls.fps, demon::play::MinFps);
}

TEST(PlayWin32Keys, SpaceHoldsTheDoorAndABriefPressStillCounts) {
  PlayControls controls;
  demon::win32::KeyPressed(VK_SPACE, false, controls);
  EXPECT_EQ(controls.door.Door(), 10);
  demon::win32::KeyReleased(VK_SPACE, controls);
  EXPECT_EQ(controls.door.Door(), 0);
  // Let go before the call: the call still gets the open door, once.
  EXPECT_EQ(controls.door.NextCallDoor(), 10);
  controls.door.CallMade();
  EXPECT_EQ(controls.door.NextCallDoor(), 0);
  // Windows hands out Print Screen's release only.
  demon::win32::KeyReleased(VK_SNAPSHOT, controls);
  EXPECT_TRUE(controls.screenshot);
}

TEST(PlayWin32Mouse, TheButtonOpensTheDoorOverTheChamberOnly) {
  const demon::play::WindowLayout layout = demon::play::LayOutWindow(1280, 720);
  const demon::play::PixelRect& box = layout.chamber;
  const struct {
    int x, y;
    bool opens;
  } points[] = {{box.x, box.y, true},
                {box.x + box.w - 1, box.y + box.h - 1, true},
                {box.x - 1, box.y, false},
                {box.x + box.w, box.y + 10, false},
                {layout.panel.x + 5, layout.panel.y + 5, false}};
  for (const auto& p : points) {
    PlayControls controls;
    demon::win32::ButtonPressed(layout, p.x, p.y, controls);
    EXPECT_EQ(controls.door.Held(), p.opens) << p.x << "," << p.y;
    demon::win32::ButtonReleased(controls);
    EXPECT_FALSE(controls.door.Held());
  }
  PlayControls controls;
  demon::win32::WheelTurned(3, controls);
  EXPECT_EQ(controls.door.Width(), 13);
  demon::win32::WheelTurned(-20, controls);
  EXPECT_EQ(controls.door.Width(), 0);
}

TEST(PlayWin32Scoreboard, RanksRunsInAlignedColumnsAndMarksThisRun) {
  std::vector<demon::play::ScoreRow> rows(3);
  rows[0].summary.policy = "temperature";
  rows[0].summary.atomDifference = 274;
  rows[0].summary.temperatureDifference = 2586.4;
  rows[0].summary.entropyChange = -118.64;
  rows[0].summary.informationBits = 171.1;
  rows[1].thisRun = true;
  rows[1].summary.atomDifference = 26;
  rows[1].summary.temperatureDifference = 8.1;
  rows[1].summary.entropyChange = -0.01;
  rows[2].summary.policy = "closed";
  rows[2].summary.atomDifference = -16;
  rows[2].summary.temperatureDifference = 35.0;
  rows[2].summary.entropyChange = 0.2;
  const std::string text = demon::win32::ScoreboardText(rows, "human, then open");
  std::istringstream lines(text);
  std::vector<std::string> table;
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 2 && (line[2] == '#' || (line[2] >= '1' && line[2] <= '9')))
      table.push_back(line);
  ASSERT_EQ(table.size(), 4u) << text;
  EXPECT_EQ(table[1].substr(0, 5), "  1  ");
  EXPECT_NE(table[1].find("temperature"), std::string::npos);
  EXPECT_NE(table[1].find("+274"), std::string::npos);
  EXPECT_NE(table[1].find("-118.6"), std::string::npos);
  EXPECT_EQ(table[2].substr(0, 5), "> 2  ") << "this run is marked";
  EXPECT_NE(table[2].find("this run (human, then open)"), std::string::npos);
  // Rounded to -0.0, shown as no change.
  EXPECT_NE(table[2].find("+0.0"), std::string::npos);
  EXPECT_NE(table[3].find("closed (*)"), std::string::npos);
  // Every row as long as the header: the columns line up.
  for (const std::string& row : table) EXPECT_EQ(row.size(), table[0].size()) << row;
  EXPECT_NE(text.find("(*) Why -16"), std::string::npos);
  EXPECT_NE(text.find("\r\n"), std::string::npos);
}

}  // namespace
