// The window's parts that need no window: the colour scale, the layout, the
// person's door, the speed histograms, the roster A cycles through, the
// scoreboard's order and notes, the demon's eye, the saved run, the words in
// both languages and the game's run, each as a table of cases.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/language/catalog_table.h"
#include "host/language/text.h"
#include "host/loader/kordun_library.h"
#include "host/play/colour_scale.h"
#include "host/play/control_panel.h"
#include "host/play/demons_eye.h"
#include "host/play/door_control.h"
#include "host/play/play_game.h"
#include "host/play/play_input.h"
#include "host/play/run_saving.h"
#include "host/play/scoreboard.h"
#include "host/play/scoreboard_window.h"
#include "host/play/speed_histogram.h"
#include "host/play/window_layout.h"
#include "host/play/window_text.h"
#include "host/policies/door_policy.h"

namespace demon::play {
namespace {

// ---- colour scale ----------------------------------------------------------

struct ViridisCase {
  // Position along the scale, from 0.0 at the slow end to 1.0 at the fast end.
  double t;
  Rgb expected;  // matplotlib's viridis table
};

// Five points of the scale are checked, the two ends and the quarters between them, so a palette
// that is right at its ends but bends wrongly in the middle still fails.
TEST(ColourScale, FollowsThePublishedViridisTable) {
  const ViridisCase cases[] = {{0.0, {68, 1, 84}},
                               {0.25, {59, 82, 139}},
                               {0.5, {33, 145, 140}},
                               {0.75, {94, 201, 98}},
                               {1.0, {253, 231, 37}}};
  for (const ViridisCase& c : cases) {
    const Rgb got = Viridis(c.t);
    SCOPED_TRACE("t = " + std::to_string(c.t));
    // Each channel may be off by up to 4 of 255, which leaves room for a palette computed by a
    // fitted formula instead of copied entry by entry.
    EXPECT_NEAR(got.r, c.expected.r, 4);
    EXPECT_NEAR(got.g, c.expected.g, 4);
    EXPECT_NEAR(got.b, c.expected.b, 4);
  }
}

// Weighs the channels by the Rec. 709 luma factors, applied straight to the 0 to 255 values with
// no gamma step. The factors add up to 1, so white gives 255. That is enough for comparing two
// colours of the scale, which is its one use here.
double Luminance(Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

TEST(ColourScale, FasterAtomsAreAlwaysLighter) {
  // A scale that reads in order without hue: its lightness grows throughout.
  double previous = -1.0;
  // Neighbouring samples are 0.25 apart and the comparison below is strict, so SpeedColour has to
  // change within that distance: two samples sharing one colour would fail. The -1 above lies
  // below any luminance, which lets the first sample pass.
  for (double speed = SlowestSpeed; speed <= FastestSpeed; speed += 0.25) {
    const double luminance = Luminance(SpeedColour(speed));
    EXPECT_GT(luminance, previous) << "at speed " << speed;
    previous = luminance;
  }
}

TEST(ColourScale, SpeedsOutsideTheRangeTakeTheEnds) {
  // Exact comparison is right here, because a clamped result is exactly 0.0 or 1.0. Speed 0.0 lies
  // below the scale and 50.0 above it.
  EXPECT_EQ(SpeedFraction(0.0), 0.0);
  EXPECT_EQ(SpeedFraction(SlowestSpeed), 0.0);
  EXPECT_EQ(SpeedFraction(FastestSpeed), 1.0);
  EXPECT_EQ(SpeedFraction(50.0), 1.0);
  // 5.2 is the middle of the scale, so the two ends must average 5.2. The shade test below relies
  // on the same middle.
  EXPECT_DOUBLE_EQ(SpeedFraction(5.2), 0.5);
}

TEST(ColourScale, ShadesSplitTheRangeEvenlyAndTakeTheirMiddlesColour) {
  // The span of speed one shade covers. The 0.999 and 1.001 cases below stand just either side of
  // the first border, so that rounding on the border itself cannot decide the result.
  const double width = (FastestSpeed - SlowestSpeed) / SpeedShades;
  // The top speed is the edge case: its fraction is 1.0, and 1.0 times the number of shades is one
  // past the last index, so SpeedShade has to hold it at SpeedShades - 1. Speeds beyond either end
  // are held in the same way.
  for (const auto& [speed, shade] :
       std::vector<std::pair<double, int>>{{0.0, 0},
                                           {SlowestSpeed, 0},
                                           {SlowestSpeed + 0.999 * width, 0},
                                           {SlowestSpeed + 1.001 * width, 1},
                                           {5.2, SpeedShades / 2},
                                           {FastestSpeed - 0.001, SpeedShades - 1},
                                           {FastestSpeed, SpeedShades - 1},
                                           {50.0, SpeedShades - 1}})
    EXPECT_EQ(SpeedShade(speed), shade) << "at speed " << speed;
  // Goes from shade to middle speed and back, which shows that SpeedShade and ShadeColour cut the
  // scale at the same places. If they disagreed, atoms would be drawn in the colour of a
  // neighbouring shade.
  for (int shade = 0; shade < SpeedShades; ++shade) {
    const double middle = SlowestSpeed + (shade + 0.5) * width;
    EXPECT_EQ(SpeedShade(middle), shade);
    const Rgb expected = SpeedColour(middle);
    const Rgb colour = ShadeColour(shade);
    EXPECT_EQ(colour.r, expected.r);
    EXPECT_EQ(colour.g, expected.g);
    EXPECT_EQ(colour.b, expected.b);
  }
}

// ---- layout ------------------------------------------------------------------

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  // Touching edges count as inside: a part that ends exactly at the window's right edge still
  // fits.
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Two rectangles overlap when their spans cross on both axes. The comparisons are strict, so parts
// that share an edge do not overlap: one from x = 0 with width 10 and one starting at x = 10 give
// 10 < 10, which is false.
bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(WindowLayout, ChamberToScaleAndClearOfPanelAndPlotsAtEverySize) {
  // All of these are at least as large as the sizes that keep the panel beside the chamber in the
  // next layout test; the narrow and the too small windows are tried there.
  const int sizes[][2] = {{1280, 720}, {1920, 1080}, {1024, 600}, {800, 600}, {2560, 1440}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
    const WindowLayout layout = LayOutWindow(size[0], size[1]);
    const PixelRect window{0, 0, size[0], size[1]};
    // The chamber is 200 by 100 units, and the scale is a whole number of pixels per unit. At 1280
    // x 720 the scale is 4, so the chamber takes 800 x 400 pixels.
    EXPECT_EQ(layout.chamber.w, 200 * layout.scale);
    EXPECT_EQ(layout.chamber.h, 100 * layout.scale);
    // The walls are drawn just outside the chamber: they too must fit.
    const PixelRect walled{layout.chamber.x - WallThickness, layout.chamber.y - WallThickness,
                           layout.chamber.w + 2 * WallThickness,
                           layout.chamber.h + 2 * WallThickness};
    EXPECT_TRUE(Inside(walled, window));
    EXPECT_TRUE(Inside(layout.panel, window));
    EXPECT_FALSE(Overlap(walled, layout.panel));
    EXPECT_FALSE(Overlap(walled, layout.plots));
    EXPECT_FALSE(Overlap(layout.plots, layout.panel));
    EXPECT_GE(layout.plots.h, 200);
  }
}

// The width each of the six plots gets inside the plots' window (Dear
// ImGui's padding of 8 on each side and 8 between columns).
int PlotWidth(const WindowLayout& layout) {
  // The 16 is the padding of both sides, and there is one gap fewer than there are columns. Plots
  // 640 wide in three columns give (640 - 16 - 16) / 3 = 202, the division rounding down.
  return (layout.plots.w - 16 - 8 * (layout.plotColumns - 1)) / layout.plotColumns;
}

// Whether the panel goes below depends on height as well as width: 800 x 600 keeps it at the side,
// while 800 x 1000 puts it below and gains a scale of 3 instead of 2. A change to the choice
// between the two arrangements should be tried against this whole table.
TEST(WindowLayout, ReflowsWithThePanelBelowWhenNarrow) {
  struct Case {
    int width;
    int height;
    bool panelBelow;
    int scale;
  };
  const Case cases[] = {
      {1280, 720, false, 4},
      {1920, 1080, false, 7},
      {1000, 600, false, 2},
      {800, 600, false, 2},
      {640, 600, true, 2},
      {700, 900, true, 3},
      {800, 1000, true, 3},
      {972, 700, false, 3},
      // Tall and wide: a bigger chamber under the panel is not worth the
      // panel squeezed under it and the width beside it left empty.
      {1280, 860, false, 4},
      {1920, 1200, false, 7},
      // Below the least size the window is laid out as the least size.
      {300, 200, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const WindowLayout layout = LayOutWindow(c.width, c.height);
    // A window below the least size is laid out as if it had that size, so the parts are held
    // against the enlarged rectangle. Against the real 300 x 200 they could not fit.
    const PixelRect window{0, 0, std::max(c.width, MinWindowWidth),
                           std::max(c.height, MinWindowHeight)};
    EXPECT_EQ(layout.panelBelow, c.panelBelow);
    EXPECT_EQ(layout.scale, c.scale);
    EXPECT_EQ(layout.chamber.w, 200 * layout.scale);
    const PixelRect walled{layout.chamber.x - WallThickness, layout.chamber.y - WallThickness,
                           layout.chamber.w + 2 * WallThickness,
                           layout.chamber.h + 2 * WallThickness};
    // The same rules as in the test above, repeated because the arrangement with the panel below
    // places the parts by other sums.
    for (const PixelRect* part : {&walled, &layout.plots, &layout.panel})
      EXPECT_TRUE(Inside(*part, window));
    EXPECT_FALSE(Overlap(walled, layout.panel));
    EXPECT_FALSE(Overlap(walled, layout.plots));
    EXPECT_FALSE(Overlap(layout.plots, layout.panel));
    // With the panel below, it has to start under the lower wall and not merely under the chamber,
    // or it would cover the wall.
    if (layout.panelBelow) {
      EXPECT_GE(layout.panel.y, walled.y + walled.h);
    }
    // Every plot wide enough for its title and legend, and tall enough to read.
    EXPECT_GE(PlotWidth(layout), MinPlotWidth);
    // With three columns a plot must be at least 200 wide. For another number of columns the
    // expression yields 200 itself and passes, leaving MinPlotWidth as the bound.
    EXPECT_GE(layout.plotColumns == 3 ? PlotWidth(layout) : 200, 200);
    // Six plots in three columns make two rows, and in two columns three rows, so 6 / plotColumns
    // is the number of rows and the quotient is the height a row gets.
    EXPECT_GE(layout.plots.h / (6 / layout.plotColumns), 80);
    EXPECT_GE(layout.panel.w, 280);
  }
}

// Pixel rows count downwards while the chamber's y counts upwards, so PixelY has to flip the axis:
// y = 0 is the chamber's bottom edge on the screen and y = 100 its top edge. PixelX needs no flip.
TEST(WindowLayout, ChamberYGrowsUpwards) {
  const WindowLayout layout = LayOutWindow(1280, 720);
  EXPECT_EQ(PixelX(layout, 0.0), layout.chamber.x);
  EXPECT_EQ(PixelX(layout, 200.0), layout.chamber.x + layout.chamber.w);
  EXPECT_EQ(PixelY(layout, 0.0), layout.chamber.y + layout.chamber.h);
  EXPECT_EQ(PixelY(layout, 100.0), layout.chamber.y);
  EXPECT_EQ(PixelY(layout, 50.0), layout.chamber.y + layout.chamber.h / 2);
}

// ---- the person's door -----------------------------------------------------

TEST(DoorControl, OpenOnlyWhileHeld) {
  struct Case {
    bool key;
    bool button;
    int width;
    uint8_t door;
  };
  const Case cases[] = {
      {false, false, 10, 0}, {true, false, 10, 10}, {false, true, 10, 10},
      {true, true, 25, 25},  {true, false, 0, 0},
  };
  for (const Case& c : cases) {
    // A new control for each case, so that no hold or press is carried over. Holding a door of
    // width 0 is still a shut door, as the last case shows.
    DoorControl door;
    door.SetWidth(c.width);
    door.SetKeyHeld(c.key);
    door.SetButtonHeld(c.button);
    EXPECT_EQ(door.Door(), c.door) << c.key << c.button << " width " << c.width;
  }
}

// The key and the mouse button are two separate holds, and the door shuts when both are gone. A
// single shared flag would shut it on the first release while the other is still down.
TEST(DoorControl, ReleasingOneHoldKeepsTheOther) {
  DoorControl door;
  door.SetKeyHeld(true);
  door.SetButtonHeld(true);
  door.SetKeyHeld(false);
  EXPECT_EQ(door.Door(), DoorControl::StartWidth);
  door.SetButtonHeld(false);
  EXPECT_EQ(door.Door(), 0);
}

TEST(DoorControl, WidthStaysWithinTheDoor) {
  struct Case {
    int start;
    int delta;
    int width;
  };
  // The width runs from 0 to 25 and a step past either end stops there: 24 + 5 gives 25, not 29,
  // and 2 - 5 gives 0, not -3.
  const Case cases[] = {{10, 1, 11}, {10, -1, 9}, {25, 3, 25}, {0, -1, 0}, {2, -5, 0}, {24, 5, 25}};
  for (const Case& c : cases) {
    DoorControl door;
    door.SetWidth(c.start);
    door.Adjust(c.delta);
    EXPECT_EQ(door.Width(), c.width) << c.start << " + " << c.delta;
  }
  DoorControl door;
  // SetWidth keeps the same limit as Adjust, so a width that arrives by either way is one the
  // library's door can take.
  door.SetWidth(300);
  EXPECT_EQ(door.Width(), DoorControl::MaxWidth);
}

TEST(DoorControl, EveryPressOpensTheNextCall) {
  // A press released before the next call still opens the door for it, and
  // only for it; the door as shown stays what is held.
  for (const bool key : {true, false}) {
    // At a low rate a quick tap can begin and end between two calls. DoorControl therefore
    // remembers a press until CallMade, and NextCallDoor reports it while Door reports just the
    // present hold. Both ways of pressing must be remembered.
    DoorControl door;
    if (key) {
      door.SetKeyHeld(true);
      door.SetKeyHeld(false);
    } else {
      door.SetButtonHeld(true);
      door.SetButtonHeld(false);
    }
    EXPECT_EQ(door.Door(), 0);
    EXPECT_EQ(door.NextCallDoor(), DoorControl::StartWidth);
    // CallMade uses the press up. Left out, one tap would hold the door open for all later calls.
    door.CallMade();
    EXPECT_EQ(door.NextCallDoor(), 0);
  }
  // With the key still down, CallMade takes away the remembered press but not the hold, so the
  // following call gets an open door too. Release then drops the hold without leaving a new press
  // behind.
  DoorControl held;
  held.SetKeyHeld(true);
  held.CallMade();
  EXPECT_EQ(held.NextCallDoor(), DoorControl::StartWidth) << "still held";
  held.Release();
  EXPECT_EQ(held.NextCallDoor(), 0) << "letting go is no press";
}

// ---- keys and mouse ------------------------------------------------------------

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  // SDL_Event is a union, so it is cleared first and then filled through the member that belongs
  // to the event's type. Fields not set here read as zero, such as the modifier keys.
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

// A left button event at a point given in window pixels, the same units as the layout's
// rectangles.
SDL_Event Button(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// Feeds made-up SDL events to HandleEvent and looks at what they leave in PlayControls; no window
// or SDL start-up is needed. Google Test builds a new fixture for each test, so the controls begin
// at their defaults each time.
class InputTest : public ::testing::Test {
 protected:
  // The two flags stand for Dear ImGui saying that it wants the mouse or the keyboard. They
  // default to false, which leaves the event to the game.
  void Send(const SDL_Event& event, bool imguiMouse = false, bool imguiKeyboard = false) {
    HandleEvent(event, layout_, imguiMouse, imguiKeyboard, controls_);
  }
  // A quarter of the way across and half-way up: well inside the left chamber, away from the walls
  // and the partition.
  int ChamberX() const { return layout_.chamber.x + layout_.chamber.w / 4; }
  int ChamberY() const { return layout_.chamber.y + layout_.chamber.h / 2; }

  WindowLayout layout_ = LayOutWindow(1280, 720);
  // The tests count on the defaults: width 10, 30 calls per second, not paused, no queued steps.
  PlayControls controls_;
};

TEST_F(InputTest, SpaceHoldsTheDoorOpen) {
  Send(Key(SDL_KEYDOWN, SDLK_SPACE));
  EXPECT_EQ(controls_.door.Door(), DoorControl::StartWidth);
  // SDL sends further key-down events with repeat set while a key is held. They must neither shut
  // the door nor change its width.
  Send(Key(SDL_KEYDOWN, SDLK_SPACE, true));  // the key repeating
  EXPECT_EQ(controls_.door.Door(), DoorControl::StartWidth);
  Send(Key(SDL_KEYUP, SDLK_SPACE));
  EXPECT_EQ(controls_.door.Door(), 0);
}

TEST_F(InputTest, KeysSetTheWidthAndTheRate) {
  struct Case {
    SDL_Keycode key;
    int width;
    int fps;
  };
  // The arrows move the width by 1 and the page keys by 5, while the rate moves by 5. Plus is
  // accepted as the equals key, since on many keyboards it is that key with Shift, and from the
  // number pad.
  const Case cases[] = {{SDLK_UP, 11, 30},      {SDLK_DOWN, 9, 30},    {SDLK_PAGEUP, 15, 30},
                        {SDLK_PAGEDOWN, 5, 30}, {SDLK_EQUALS, 10, 35}, {SDLK_KP_PLUS, 10, 35},
                        {SDLK_MINUS, 10, 25}};
  for (const Case& c : cases) {
    // Back to the defaults, so each row is measured from 10 and 30 and not from the row before.
    controls_ = PlayControls{};
    Send(Key(SDL_KEYDOWN, c.key));
    EXPECT_EQ(controls_.door.Width(), c.width) << SDL_GetKeyName(c.key);
    EXPECT_EQ(controls_.fps, c.fps) << SDL_GetKeyName(c.key);
  }
  // The rate stops at its upper limit. This also covers a keyboard that has plus as a key of its
  // own.
  controls_.fps = MaxFps;
  Send(Key(SDL_KEYDOWN, SDLK_PLUS));
  EXPECT_EQ(controls_.fps, MaxFps);
}

TEST_F(InputTest, PauseStepRestartNextAndQuit) {
  // The run is not paused yet, so this N must leave nothing behind. A step queued here would come
  // out later as an unexpected call.
  Send(Key(SDL_KEYDOWN, SDLK_n));
  EXPECT_EQ(controls_.queuedSteps, 0) << "N steps only while paused";
  Send(Key(SDL_KEYDOWN, SDLK_p));
  EXPECT_TRUE(controls_.paused);
  Send(Key(SDL_KEYDOWN, SDLK_p, true));
  EXPECT_TRUE(controls_.paused) << "a repeating P must not toggle again";
  Send(Key(SDL_KEYDOWN, SDLK_n));
  EXPECT_EQ(controls_.queuedSteps, 1);
  // Restart, the next player and quitting are flags that HandleEvent raises. The event handler has
  // no game at hand, so acting on them is left to whoever owns the controls.
  Send(Key(SDL_KEYDOWN, SDLK_r));
  EXPECT_TRUE(controls_.restart);
  Send(Key(SDL_KEYDOWN, SDLK_a));
  EXPECT_TRUE(controls_.nextPlayer);
  EXPECT_FALSE(controls_.quit);
  Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_TRUE(controls_.quit);
}

TEST_F(InputTest, EveryPressOfNIsACall) {
  controls_.paused = true;
  // Steps are counted, not flagged: ten presses arriving before a single call is made still give
  // ten calls.
  for (int i = 0; i < 10; ++i) Send(Key(SDL_KEYDOWN, SDLK_n));
  EXPECT_EQ(controls_.queuedSteps, 10);
  Send(Key(SDL_KEYDOWN, SDLK_n, true));
  EXPECT_EQ(controls_.queuedSteps, 10) << "a held N does not repeat";
}

TEST_F(InputTest, EyeSaveAndScreenshotKeys) {
  // E switches the eye on and off, so two presses bring it back. S and F12 below are requests
  // instead: a press raises the flag and does not toggle it.
  Send(Key(SDL_KEYDOWN, SDLK_e));
  EXPECT_TRUE(controls_.eye);
  Send(Key(SDL_KEYDOWN, SDLK_e));
  EXPECT_FALSE(controls_.eye);
  Send(Key(SDL_KEYDOWN, SDLK_s));
  EXPECT_TRUE(controls_.saveRun);
  Send(Key(SDL_KEYDOWN, SDLK_F12));
  EXPECT_TRUE(controls_.screenshot);
}

TEST_F(InputTest, KeysGoToImGuiWhileItTypes) {
  // The last argument says that ImGui has the keyboard. A space or a p typed into a field must not
  // open the door or pause the run.
  Send(Key(SDL_KEYDOWN, SDLK_SPACE), false, true);
  Send(Key(SDL_KEYDOWN, SDLK_p), false, true);
  EXPECT_EQ(controls_.door.Door(), 0);
  EXPECT_FALSE(controls_.paused);
}

TEST_F(InputTest, LeftButtonOpensOnlyOverTheChamber) {
  // The layout decides whether a click is for the door, which is why HandleEvent is given it. The
  // release has to let go again, as a key-up does.
  Send(Button(SDL_MOUSEBUTTONDOWN, ChamberX(), ChamberY()));
  EXPECT_EQ(controls_.door.Door(), DoorControl::StartWidth);
  Send(Button(SDL_MOUSEBUTTONUP, ChamberX(), ChamberY()));
  EXPECT_EQ(controls_.door.Door(), 0);

  // At this window size the panel stands beside the chamber, so this point is on the panel and
  // outside the chamber.
  Send(Button(SDL_MOUSEBUTTONDOWN, layout_.panel.x + 10, 10));
  EXPECT_EQ(controls_.door.Door(), 0) << "a click on the panel";
  // The same point that opened the door above, now claimed by ImGui, as when one of its windows
  // lies over the chamber. The claim wins over the position.
  Send(Button(SDL_MOUSEBUTTONDOWN, ChamberX(), ChamberY()), true);
  EXPECT_EQ(controls_.door.Door(), 0) << "a click ImGui claims";
}

TEST_F(InputTest, WheelSetsTheWidth) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // A notch of the wheel is one unit of width: 10 + 3 = 13. The second turn, 13 - 20 = -7, is held
  // at 0.
  wheel.wheel.y = 3;
  Send(wheel);
  EXPECT_EQ(controls_.door.Width(), 13);
  wheel.wheel.y = -20;
  Send(wheel);
  EXPECT_EQ(controls_.door.Width(), 0);
}

TEST_F(InputTest, LosingFocusLetsGoOfTheDoor) {
  // Key and button are both down when the focus goes. Their releases may be delivered to another
  // window, so both holds have to be dropped here; otherwise the door would stay open with nobody
  // holding it.
  Send(Key(SDL_KEYDOWN, SDLK_SPACE));
  Send(Button(SDL_MOUSEBUTTONDOWN, ChamberX(), ChamberY()));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(focus);
  EXPECT_EQ(controls_.door.Door(), 0);
}

// ---- speed histograms --------------------------------------------------------

TStatusBlock BlockWith(const std::vector<TAtom>& atoms) {
  // Only the atoms are filled in; the block's own counts stay zero. HistogramOf therefore has to
  // count from the positions, or the totals tested below would come out as 0.
  TStatusBlock block{};
  // Every other slot: a slow atom on the left, so only the planted ones vary.
  for (TAtom& atom : block.Atoms) atom = {10.0f, 10.0f, 0.1f, 0.1f};
  // The planted atoms take the first slots, in the order given. There is no bounds check, so a
  // list may not be longer than the block's 1000 atoms.
  for (std::size_t i = 0; i < atoms.size(); ++i) block.Atoms[i] = atoms[i];
  return block;
}

TEST(SpeedHistogram, CountsEachChamberByPositionAndSpeed) {
  // Three right atoms: speeds 0.2 (first bin), 5.3 (bin 10) and 10.19 (last);
  // an atom on x = 100 counts as left, as the library counts it.
  const TStatusBlock block = BlockWith({{150.0f, 50.0f, 0.1f, -0.1f},
                                        {150.0f, 50.0f, -2.7f, 2.6f},
                                        {199.0f, 50.0f, 5.09f, 5.1f},
                                        {100.0f, 50.0f, 3.0f, 2.3f}});
  // Speed here is |vx| + |vy| and not the length of the vector: -2.7 and 2.6 make 5.3, and 5.09
  // and 5.1 make 10.19. The signs must be dropped before adding, or the second atom would come out
  // at -0.1.
  const SpeedHistogram right = HistogramOf(block, Chamber::Right);
  EXPECT_EQ(right.atoms, 3);
  // A share is a fraction of the atoms in that chamber, not of all 1000. With three atoms on the
  // right, a bin holding one of them has 1/3.
  EXPECT_FLOAT_EQ(right.share[0], 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(right.share[10], 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(right.share[SpeedBins - 1], 1.0f / 3.0f);

  const SpeedHistogram left = HistogramOf(block, Chamber::Left);
  // 1000 atoms less the three on the right. The atom on x = 100 is among them, since a position
  // has to be greater than 100 to count as right.
  EXPECT_EQ(left.atoms, 997);
  EXPECT_FLOAT_EQ(left.share[10], 1.0f / 997.0f);  // the one on x = 100, speed 5.3

  const SpeedHistogram whole = HistogramOf(block, Chamber::Whole);
  EXPECT_EQ(whole.atoms, 1000);
  // Adding rounded floats need not give exactly 1, hence the small tolerance. A sum clearly below
  // 1 would mean that atoms fell outside the bins.
  EXPECT_NEAR(std::accumulate(whole.share.begin(), whole.share.end(), 0.0f), 1.0f, 1e-5f);
}

// Without atoms a share would be 0 / 0. The exact comparison with 0 below fails on NaN, so
// HistogramOf has to leave the shares at zero for an empty chamber.
TEST(SpeedHistogram, EmptyChamberHasNoShares) {
  const SpeedHistogram right = HistogramOf(BlockWith({}), Chamber::Right);
  EXPECT_EQ(right.atoms, 0);
  EXPECT_EQ(std::accumulate(right.share.begin(), right.share.end(), 0.0f), 0.0f);
}

// ---- the roster ----------------------------------------------------------------

std::vector<std::string> Names(const Roster& roster) {
  // Keeps the order of the roster, since that is the order in which A moves from player to player.
  std::vector<std::string> names;
  for (const Player& player : roster.players) names.push_back(player.name);
  return names;
}

TEST(Roster, PersonFirstThenEveryReadyPolicy) {
  const Roster roster = MakeRoster("human");
  // Stops here on an error, because the lines below index into the list of players.
  ASSERT_EQ(roster.error, "");
  EXPECT_EQ(roster.first, 0u);
  const std::vector<std::string> expected = {"human", "temperature", "pressure",       "closed",
                                             "open",  "fixed:10",    "alternate:0,10", "random:1"};
  EXPECT_EQ(Names(roster), expected);
  // The person has no policy object; a null policy is what marks that the door comes from outside.
  // The other entries must have one, or their turn could not decide a door.
  EXPECT_EQ(roster.players[0].policy, nullptr);
  for (std::size_t i = 1; i < roster.players.size(); ++i)
    EXPECT_NE(roster.players[i].policy, nullptr) << roster.players[i].name;
}

TEST(Roster, ChosenPolicyTakesItsKindsPlaceAndPlaysFirst) {
  struct Case {
    const char* chosen;
    std::size_t first;
  };
  // A choice with an argument replaces the ready entry of the same kind: fixed:3 takes the place
  // of fixed:10 at index 5, and random:7 that of random:1 at index 7. The list stays at eight and
  // does not offer one kind twice.
  const Case cases[] = {{"temperature", 1}, {"open", 4}, {"fixed:3", 5}, {"random:7", 7}};
  for (const Case& c : cases) {
    const Roster roster = MakeRoster(c.chosen);
    ASSERT_EQ(roster.error, "") << c.chosen;
    EXPECT_EQ(roster.first, c.first) << c.chosen;
    EXPECT_EQ(roster.players[roster.first].name, c.chosen);
    EXPECT_EQ(roster.players.size(), 8u) << c.chosen;
  }
}

TEST(Roster, BadPolicyIsNamed) {
  struct Case {
    const char* chosen;
    const char* inMessage;
  };
  // Four ways to fail: an unknown name, an argument out of range (a door goes to 25), a missing
  // argument and a script that cannot be read. Each message has to repeat the part that was wrong.
  const Case cases[] = {{"nonsense", "unknown policy 'nonsense'"},
                        {"fixed:300", "300"},
                        {"fixed", "needs an argument"},
                        {"script:/nonexistent/doors.txt", "/nonexistent/doors.txt"}};
  for (const Case& c : cases) {
    const Roster roster = MakeRoster(c.chosen);
    EXPECT_NE(roster.error.find(c.inMessage), std::string::npos)
        << c.chosen << " gave: " << roster.error;
  }
}

// ---- the scoreboard's order ----------------------------------------------------

RunSummary Summary(const char* policy, double entropyChange) {
  // The other figures keep their defaults, as the ranking tests need nothing beyond the name and
  // the entropy.
  RunSummary summary;
  summary.policy = policy;
  summary.entropyChange = entropyChange;
  return summary;
}

TEST(Scoreboard, RanksByHowFarTheEntropyFell) {
  // Given out of order on purpose, so that the result shows a sort. The most negative change comes
  // first: -306, -118, -50, 0, 0.2.
  const std::vector<RunSummary> references = {Summary("closed", 0.2), Summary("open", 0.0),
                                              Summary("temperature", -118.0),
                                              Summary("pressure", -306.0)};
  const std::vector<ScoreRow> rows = RankRuns(references, Summary("human", -50.0));
  std::vector<std::string> order;
  for (const ScoreRow& row : rows) order.push_back(row.summary.policy);
  EXPECT_EQ(order,
            (std::vector<std::string>{"pressure", "temperature", "human", "open", "closed"}));
  // The flag has to travel with its row through the sorting: this run, at -50, ends up third.
  EXPECT_TRUE(rows[2].thisRun);
  EXPECT_FALSE(rows[0].thisRun);
}

// The scoreboard drawn by Dear ImGui without a screen, in a window made as
// small as it may be: the scoreboard inside the window, and every column of
// its table inside the scoreboard, with figures as wide as real runs give.
TEST(Scoreboard, FitsTheLeastWindowWithEveryColumn) {
  // The context has to exist before any other ImGui call. No backend is attached, so this test
  // supplies what a backend would: a display size, a frame time and a built font atlas.
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Without a file name ImGui neither loads nor saves window positions, so an earlier run cannot
  // influence the result.
  io.IniFilename = nullptr;
  io.DeltaTime = 1.0f / 60.0f;
  unsigned char* pixels = nullptr;
  int atlasWidth = 0, atlasHeight = 0;
  // Called for its side effect of building the font atlas, which has to be ready before a frame
  // begins and gives the text its widths. The pixels themselves are not used.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &atlasWidth, &atlasHeight);
  std::vector<RunSummary> references;
  for (const char* policy : {"closed", "open", "temperature", "pressure"}) {
    // The same wide figures for all four references: this test is about the space they take, so
    // their order does not matter.
    RunSummary summary = Summary(policy, -306.4);
    summary.atomDifference = 730;
    summary.temperatureDifference = 2586.4;
    summary.informationBits = 442.0;
    references.push_back(summary);
  }
  const std::vector<ScoreRow> rows =
      RankRuns(references, Summary("human, then temperature", -118.6));
  // Shown at the size the window opens at, then the window made as small as
  // it may be.
  bool open = true;
  // The order matters. ImGui remembers a window's place and size from frame to frame, so going
  // from large to small shows whether the scoreboard is fitted again when the window shrinks.
  for (const auto& [width, height] : {std::pair{DefaultWindowWidth, DefaultWindowHeight},
                                      std::pair{MinWindowWidth, MinWindowHeight}}) {
    io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
    const WindowLayout layout = LayOutWindow(width, height);
    // ImGui sizes windows and table columns from what it measured in the frame before, so the
    // first frame is not settled yet. A few frames let the sizes come to rest before they are
    // measured.
    for (int frame = 0; frame < 3; ++frame) {
      ImGui::NewFrame();
      DrawScoreboard(layout, rows, "human, then temperature", open);
      ImGui::Render();
    }
  }
  // ImGui finds a window by its title, so this needs the same language as the drawing above. The
  // window's data stays readable until the context is destroyed.
  const ImGuiWindow* window = ImGui::FindWindowByName(Text().scoreboardTitle);
  ASSERT_NE(window, nullptr);
  // Both sides are tested: a scoreboard wider than the least window could be pushed off to the
  // left as easily as to the right.
  EXPECT_GE(window->Pos.x, 0.0f);
  EXPECT_LE(window->Pos.x + window->Size.x, static_cast<float>(MinWindowWidth));
  // What it holds, at most as wide as its inside.
  EXPECT_LE(window->ContentSize.x, window->Size.x - 2 * ImGui::GetStyle().WindowPadding.x + 1.0f);
  ImGui::DestroyContext();
}

TEST(Scoreboard, ThisRunStandsAboveAnEqualReference) {
  // Equal entropy leaves the order open, so the ranking needs a rule for ties: this run goes
  // first.
  const std::vector<ScoreRow> rows = RankRuns({Summary("closed", 0.2)}, Summary("closed", 0.2));
  EXPECT_TRUE(rows[0].thisRun);
}

// ---- the game, on the real library -------------------------------------------

const KordunLibrary& Library() {
  // Loaded at the first use and kept until the program ends, so the tests share one library and
  // the reference returned stays valid. A failed load shows as a null step, which is why tests
  // that use the library check that first.
  static const LoadResult loaded = LoadKordunLibrary(KORDUN_LIBRARY_PATH);
  return loaded.library;
}

TEST(PlayGame, PersonsDoorReachesTheLibrary) {
  ASSERT_NE(Library().step, nullptr);
  // The person holding a fully open door on every call is the open door's
  // run: 26 more atoms right at the end.
  PlayGame game(Library(), MakeRoster("human"));
  // A run has to be begun before its first step. Restart reports whether the library accepted the
  // beginning.
  ASSERT_TRUE(game.Restart());
  while (!game.Finished()) game.Step(25);
  EXPECT_EQ(game.Calls(), 1000);
  // With 1000 atoms in all, a difference of 26 means 513 on the right and 487 on the left.
  EXPECT_EQ(game.Session().Block().RightAtoms - game.Session().Block().LeftAtoms, 26);
  EXPECT_EQ(game.LastDoor(), 25);
  EXPECT_EQ(game.Players(), "human");
}

TEST(PlayGame, HandingTheDoorOnMidRun) {
  ASSERT_NE(Library().step, nullptr);
  PlayGame game(Library(), MakeRoster("human"));
  ASSERT_TRUE(game.Restart());
  game.Step(25);
  EXPECT_EQ(game.LastDoor(), 25);
  // NextPlayer changes who decides from the next call on. It neither makes a call nor begins a new
  // run.
  game.NextPlayer();  // temperature
  EXPECT_FALSE(game.PersonPlays());
  EXPECT_EQ(game.PlayerName(), "temperature");
  game.NextPlayer();  // pressure
  game.NextPlayer();  // closed
  // The person's door is ignored once a policy plays.
  game.Step(25);
  // Step was given 25, but the closed policy decides once it plays, so the door that reached the
  // library is 0.
  EXPECT_EQ(game.LastDoor(), 0);
  // Temperature and pressure had their turn without making a call, so they are not named. The
  // record lists those who really set a door in this run.
  EXPECT_EQ(game.Players(), "human, then closed");
  EXPECT_EQ(game.Calls(), 2);

  // A restart is a new M_BEGIN with the same layout and a clean record.
  ASSERT_TRUE(game.Restart());
  // The player chosen last stays in place over a restart, but the calls and the list of names
  // begin anew. With no call made yet, that list holds just the current player.
  EXPECT_EQ(game.Calls(), 0);
  EXPECT_EQ(game.Session().Block().StepsLeft, 1000);
  EXPECT_EQ(game.Players(), "closed");
  EXPECT_EQ(game.StartingSpeeds().atoms, 1000);
}

TEST(PlayGame, RosterWrapsAround) {
  ASSERT_NE(Library().step, nullptr);
  // random:1 is the last of the eight entries, so one step further has to come back to the person
  // at index 0.
  PlayGame game(Library(), MakeRoster("random:1"));
  EXPECT_EQ(game.PlayerName(), "random:1");
  game.NextPlayer();
  EXPECT_TRUE(game.PersonPlays());
}

TEST(ReferenceRuns, MatchTheLibrarysWholeRuns) {
  ASSERT_NE(Library().step, nullptr);
  // Plays the four reference policies from beginning to end. Their order is fixed, and the tests
  // reach them by index.
  const std::vector<RunSummary> runs = RunReferencePlayers(Library());
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].policy, "closed");
  EXPECT_EQ(runs[0].atomDifference, -16);
  EXPECT_EQ(runs[1].policy, "open");
  EXPECT_EQ(runs[1].atomDifference, 26);
  EXPECT_EQ(runs[2].policy, "temperature");
  // The two clever policies are held to a lower bound and not to an exact figure, unlike the
  // closed and the open door, whose differences are known exactly.
  EXPECT_GE(runs[2].temperatureDifference, 2400.0);
  EXPECT_EQ(runs[3].policy, "pressure");
  EXPECT_GE(runs[3].atomDifference, 690);
  for (const RunSummary& run : runs) EXPECT_EQ(run.calls, 1000) << run.policy;
}

TEST(ReferenceRuns, TheClosedDoorsNoteIsTrue) {
  // The note on the closed run: five atoms start exactly on x = 100, count
  // as left, and are right after the first step with the door shut; the
  // counts go from 513 and 487 to 508 and 492.
  ASSERT_NE(Library().step, nullptr);
  RunSession session(Library());
  ASSERT_TRUE(session.Begin());
  std::vector<int> onThePartition;
  int left = 0;
  for (int i = 0; i < 1000; ++i) {
    // Counted from the positions before the first call, with x = 100 taken as left. The comparison
    // with 100.0f is meant to be exact: 100 has an exact float value, and these atoms start
    // precisely on it.
    const float x = session.Block().Atoms[i].X;
    if (x == 100.0f) onThePartition.push_back(i);
    left += x <= 100.0f ? 1 : 0;
  }
  EXPECT_EQ(onThePartition.size(), 5u);
  EXPECT_EQ(left, 513);
  // One step with the door shut. The five atoms move off to the right from the partition itself,
  // so the shut door does not stop them: 513 - 5 = 508 and 487 + 5 = 492, a difference of -16.
  session.Call(0);
  for (const int i : onThePartition) EXPECT_GT(session.Block().Atoms[i].X, 100.0f) << i;
  EXPECT_EQ(session.Block().LeftAtoms, 508);
  EXPECT_EQ(session.Block().RightAtoms, 492);

  const RunSummary closed = RunReferencePlayers(Library())[0];
  ASSERT_EQ(closed.policy, "closed");
  // The figures are written into the note's text, so they can drift away from the library's
  // behaviour in one language alone. Searching for each of them in both languages catches that.
  for (const char* language : {"en", "ru"}) {
    demon::UseLanguage(language);
    const char* note = RowNote({closed, false});
    ASSERT_NE(note, nullptr);
    const std::string text = note;
    for (const char* figure : {"-16", "x = 100", "513", "487", "508", "492"})
      EXPECT_NE(text.find(figure), std::string::npos) << figure;
  }
  // The language is shared by the whole program, so it is set back before the next test reads any
  // words.
  demon::UseLanguage("en");
  EXPECT_EQ(RowNote({closed, true}), nullptr) << "this run is not the reference";
  // Differs from the closed run in its name alone, so the note has to be chosen by the policy's
  // name and not by the figures.
  RunSummary open = closed;
  open.policy = "open";
  EXPECT_EQ(RowNote({open, false}), nullptr);
}

// The window's words in a language (a copy: Text() follows the language).
WindowText TextIn(const char* language) {
  // The language is one setting for the whole program: it is switched, read and put back to
  // English, so a caller can hold the words of two languages at once. What is copied is the struct
  // and not the text its pointers lead to.
  demon::UseLanguage(language);
  const WindowText text = Text();
  demon::UseLanguage("en");
  return text;
}

// ---- what the panel says -----------------------------------------------------

TEST(Panel, APersonsPausedRunShowsHowToStart) {
  ASSERT_NE(Library().step, nullptr);
  EXPECT_STREQ(TextIn("en").startHint,
               "hold Space or the mouse button to open the door; P to start");
  PlayGame person(Library(), MakeRoster("human"));
  // The hint needs four things together: the person has the door, the run is paused, it has not
  // been started and it is not over. The steps below take these away one by one.
  ASSERT_TRUE(person.Restart());
  PlayControls controls;
  controls.paused = true;
  EXPECT_TRUE(ShowsStartHint(person, controls));
  controls.paused = false;
  EXPECT_FALSE(ShowsStartHint(person, controls));
  controls.paused = true;
  person.Step(0);
  EXPECT_TRUE(ShowsStartHint(person, controls)) << "stepping with N keeps the panel still";
  controls.started = true;
  EXPECT_FALSE(ShowsStartHint(person, controls)) << "a run paused once started says nothing of P";
  controls.started = false;
  while (!person.Finished()) person.Step(0);
  EXPECT_FALSE(ShowsStartHint(person, controls)) << "the run is over";
  // A policy has the door here while the controls are still paused and not started, so it is the
  // player alone that keeps the hint away.
  PlayGame demon(Library(), MakeRoster("temperature"));
  ASSERT_TRUE(demon.Restart());
  EXPECT_FALSE(ShowsStartHint(demon, controls));
}

// A on a window whose person has not started yet is how one watches the
// automatic demons: the run starts. A run paused on purpose stays paused.
TEST(PlayGame, HandingTheDoorToADemonStartsARunNotYetStarted) {
  ASSERT_NE(Library().step, nullptr);
  PlayGame fresh(Library(), MakeRoster("human"));
  ASSERT_TRUE(fresh.Restart());
  // The two halves differ in started alone. With it false, the pause is merely the wait before the
  // first start, and HandDoorOn lifts it; with it true, the pause was the person's own and is
  // kept.
  PlayControls waiting;
  waiting.paused = true;
  HandDoorOn(fresh, waiting);
  EXPECT_EQ(fresh.PlayerName(), "temperature");
  EXPECT_FALSE(waiting.paused);

  PlayGame paused(Library(), MakeRoster("human"));
  ASSERT_TRUE(paused.Restart());
  PlayControls onPurpose;
  onPurpose.started = true;
  onPurpose.paused = true;
  HandDoorOn(paused, onPurpose);
  EXPECT_EQ(paused.PlayerName(), "temperature");
  EXPECT_TRUE(onPurpose.paused);
}

TEST(PlayGame, TheLastCallsDoorKeepsWhoSetIt) {
  // After A the panel must not show the last call's door under the name of
  // the demon that plays next.
  ASSERT_NE(Library().step, nullptr);
  PlayGame game(Library(), MakeRoster("open"));
  ASSERT_TRUE(game.Restart());
  // No call has been made yet, so there is no name to show.
  EXPECT_EQ(game.LastPlayer(), "");
  game.Step(0);
  // The 0 handed to Step would be the person's door. The open policy ignores it and sets 25.
  EXPECT_EQ(game.LastDoor(), 25);
  EXPECT_EQ(game.LastPlayer(), "open");
  game.NextPlayer();  // fixed:10
  EXPECT_EQ(game.PlayerName(), "fixed:10");
  // The name belongs to the call already made, so it changes with the next Step and not with
  // NextPlayer.
  EXPECT_EQ(game.LastPlayer(), "open");
  game.Step(0);
  EXPECT_EQ(game.LastDoor(), 10);
  EXPECT_EQ(game.LastPlayer(), "fixed:10");
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.LastPlayer(), "");
}

// Every word of the window, as the list of its fields.
std::vector<const char*> Words(const WindowText& t) {
  // The order matters, since the tests compare two languages entry by entry and take the start
  // hint as number 8, counting from 0. A new field has to be added by hand to be compared at all,
  // and one put in before the hint shifts that index.
  std::vector<const char*> words = {t.windowTitle,
                                    t.panelTitle,
                                    t.demon,
                                    t.nextButton,
                                    t.callOf,
                                    t.running,
                                    t.paused,
                                    t.runOver,
                                    t.startHint,
                                    t.doorHeading,
                                    t.halfWidth,
                                    t.open,
                                    t.shut,
                                    t.whileHeld,
                                    t.setsTheDoor,
                                    t.lastDoor,
                                    t.paceHeading,
                                    t.callsPerSecond,
                                    t.pauseBox,
                                    t.stepButton,
                                    t.restartButton,
                                    t.chambersHeading,
                                    t.left,
                                    t.right,
                                    t.atoms,
                                    t.temperature,
                                    t.report,
                                    t.entropyChange,
                                    t.leastBits,
                                    t.temperatureNote,
                                    t.scaleHeading,
                                    t.slow,
                                    t.fast,
                                    t.eyeOff,
                                    t.eyeOn,
                                    t.marksHeading,
                                    t.demonColumn,
                                    t.thisRunSoFar,
                                    t.keysHeading,
                                    t.saved,
                                    t.notSaved,
                                    t.scoreboardTitle,
                                    t.scoreboardIntro,
                                    t.atomsColumn,
                                    t.heatColumn,
                                    t.bitsColumn,
                                    t.thisRun,
                                    t.closedNote,
                                    t.plotsWindow,
                                    t.plotAtoms,
                                    t.plotTemperature,
                                    t.plotEntropy,
                                    t.plotLeftSpeeds,
                                    t.plotRightSpeeds,
                                    t.plotDoor,
                                    t.legendNow,
                                    t.legendStart,
                                    t.legendDoor};
  // The key lines are an array and not single fields, so they are added at the end. Only pointers
  // are stored, and the list is used after the WindowText it was read from is gone, so the words
  // themselves must not live inside t.
  words.insert(words.end(), std::begin(t.keyLines), std::end(t.keyLines));
  return words;
}

// The conversions each printf format takes, in order: both languages must
// take the same arguments.
std::string Conversions(const char* format) {
  // Collects the letter after each percent sign, leaving out flags, width and precision: "%d of
  // %.1f" gives "df". A doubled percent sign gives "%", so it is compared as well. Order counts,
  // because printf takes its arguments by position: "df" and "fd" would read the wrong types.
  std::string found;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    while (*p != '\0' && std::string_view("+-.0123456789").find(*p) != std::string_view::npos) ++p;
    // A format that ends inside a conversion stops here. Going on would let the loop's own step
    // move past the terminating zero.
    if (*p == '\0') break;
    found += *p;
  }
  return found;
}

TEST(WindowText, RussianHasEveryWordInCyrillicWithTheSameArguments) {
  const std::vector<const char*> english = Words(TextIn("en"));
  const std::vector<const char*> russian = Words(TextIn("ru"));
  // Checked first, because the loop below uses one index for both lists.
  ASSERT_EQ(english.size(), russian.size());
  int cyrillic = 0;
  for (std::size_t i = 0; i < english.size(); ++i) {
    // Null is ruled out before the pointers are read as strings. A field left out of a catalog
    // would show up here.
    ASSERT_NE(english[i], nullptr) << i;
    ASSERT_NE(russian[i], nullptr) << i;
    EXPECT_EQ(Conversions(english[i]), Conversions(russian[i])) << english[i];
    // UTF-8 Cyrillic letters start with byte 0xD0 or 0xD1.
    const std::string text = russian[i];
    const bool hasCyrillic =
        text.find('\xD0') != std::string::npos || text.find('\xD1') != std::string::npos;
    cyrillic += hasCyrillic ? 1 : 0;
    // A word without Cyrillic letters passes only if it is the same as in English, which sets a
    // word shared by both languages apart from one written in some other way.
    if (!hasCyrillic) {
      EXPECT_STREQ(english[i], russian[i]) << "only shared words stay Latin";
    }
  }
  // At most two words may be without Cyrillic letters. Without this bound, a catalog that was a
  // plain copy of the English would pass the comparison above.
  EXPECT_GE(cyrillic, static_cast<int>(russian.size()) - 2);
  demon::UseLanguage("ru");
  // Confirms that the live Text() follows the language, beyond the copies taken earlier. Entry 8
  // is the start hint.
  EXPECT_STREQ(Text().startHint, russian[8]);
  demon::UseLanguage("en");
  EXPECT_STREQ(Text().startHint, english[8]);
}

// Every catalog's window: the same printf arguments as the English, and its
// own words nearly everywhere (a few, such as "bits", are the same words).
TEST(WindowText, EveryLanguageHasItsOwnWordsWithTheSameArguments) {
  const std::vector<const char*> english = Words(TextIn("en"));
  // Guards against a loop that runs over an empty or cut-down list and so passes without testing
  // much.
  ASSERT_GE(demon::catalog::Languages().size(), 5u);
  for (const demon::catalog::Language& language : demon::catalog::Languages()) {
    const std::string code(language.code);
    const std::vector<const char*> words = Words(TextIn(code.c_str()));
    ASSERT_EQ(words.size(), english.size());
    std::size_t own = 0;
    for (std::size_t i = 0; i < english.size(); ++i) {
      EXPECT_EQ(Conversions(english[i]), Conversions(words[i])) << code << ": " << words[i];
      // Compares the characters and not the pointers. English held against itself would count 0
      // words of its own, so the list of languages has to hold just the others.
      own += std::string_view(english[i]) != words[i] ? 1 : 0;
    }
    // Up to four words may be the same as in English; more than that points to entries that were
    // never translated.
    EXPECT_GE(own, english.size() - 4) << code;
  }
}

// ---- the demon's eye ---------------------------------------------------------

TEST(DemonsEye, MarksWhoReachesTheDoorAndWhen) {
  struct Case {
    TAtom atom;
    int steps;  // 0: not marked
    Approach direction;
    // The smallest door that lets the atom through, counted from the centre at y = 50. The
    // distance has to be less than the door: an atom 10 above the centre needs 11, and one exactly
    // level with it needs 1.
    uint8_t leastDoor;
  };
  // The first case goes 98.5, 99.5, 100.5 and so passes the partition in step 3. The one at y = 10
  // gets past x = 100 in three steps too, but 40 below the centre, while the widest door reaches
  // 25. The one from 97 lands on exactly 100, which is not yet a crossing.
  const Case cases[] = {
      // Reaches the partition in the third step, level with the door's centre.
      {{97.5f, 50.0f, 1.0f, 0.0f}, 3, Approach::LeftToRight, 1},
      // From the right, in the next step, 10 above the centre.
      {{101.0f, 60.0f, -2.0f, 0.0f}, 1, Approach::RightToLeft, 11},
      // Off the right wall and back: still far from the partition.
      {{198.0f, 50.0f, 4.0f, 0.25f}, 0, Approach::Stays, 0},
      // Off the floor, then through the bottom of the door's range.
      {{96.5f, 1.0f, 1.5f, -2.0f}, 0, Approach::Stays, 0},
      {{103.0f, 40.0f, 1.0f, 0.0f}, 0, Approach::Stays, 0},  // moving away
      {{95.0f, 10.0f, 2.0f, 0.0f}, 0, Approach::Stays, 0},   // below the door's range
      {{97.0f, 50.0f, 1.0f, 0.0f}, 0, Approach::Stays, 0},   // lands on x = 100: not stopped
      {{90.0f, 50.0f, 2.5f, 0.0f}, 0, Approach::Stays, 0},   // six steps away: beyond the eye
  };
  TStatusBlock block{};
  // Every other atom slow, high in the left chamber and far from the partition.
  for (TAtom& atom : block.Atoms) atom = {20.0f, 90.0f, 0.1f, 0.1f};
  // Case i sits in slot i, so a sighting's atom number leads straight back to its case.
  for (std::size_t i = 0; i < std::size(cases); ++i) block.Atoms[i] = cases[i].atom;
  const std::vector<Sighting> sightings = ForeseeCrossings(block);
  // Walks the cases and the sightings side by side. This relies on ForeseeCrossings returning its
  // sightings in rising order of atom number; in another order, marked atoms would look unmarked.
  std::size_t next = 0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    const bool marked = next < sightings.size() && sightings[next].atom == static_cast<int>(i);
    EXPECT_EQ(marked, c.steps > 0);
    if (!marked) continue;
    EXPECT_EQ(sightings[next].steps, c.steps);
    EXPECT_EQ(sightings[next].direction, c.direction);
    EXPECT_EQ(sightings[next].leastDoor, c.leastDoor);
    ++next;
  }
  // Had one of the slow atoms been marked, its sighting would remain unread at the end of the
  // walk.
  EXPECT_EQ(next, sightings.size()) << "no other atom is marked";
}

TEST(DemonsEye, AgreesWithTheLibraryOnARealRun) {
  // Every atom the eye marks for the next step crosses when the door is
  // wide open, and none it leaves out does.
  ASSERT_NE(Library().step, nullptr);
  RunSession session(Library());
  ASSERT_TRUE(session.Begin());
  // Fifty calls with the door wide open take the run away from its starting layout, so the eye is
  // tried on positions that the library has made itself.
  for (int call = 0; call < 50; ++call) session.Call(25);
  // The 1 limits the eye to the next step. The sightings have to be taken before the call below,
  // as they are a forecast of it.
  const std::vector<Sighting> sightings = ForeseeCrossings(session.Block(), 1);
  // The sides are noted before the call too, because the library changes the block in place. An
  // atom on x = 100 is noted as left.
  std::vector<bool> wasRight(1000);
  for (int i = 0; i < 1000; ++i) wasRight[i] = session.Block().Atoms[i].X > 100.0f;
  session.Call(25);
  std::vector<bool> marked(1000);
  for (const Sighting& s : sightings) marked[s.atom] = true;
  int crossed = 0;
  for (int i = 0; i < 1000; ++i) {
    const float x = session.Block().Atoms[i].X;
    // An atom has crossed if it is now on the other side than before. One that has stopped exactly
    // on x = 100 is on neither side yet and does not count.
    const bool crossedNow = x != 100.0f && (x > 100.0f) != wasRight[i];
    crossed += crossedNow ? 1 : 0;
    // Atoms leaving x = 100 itself are not at the door: the eye skips them.
    if (session.Block().Atoms[i].X == 100.0f) continue;
    EXPECT_EQ(marked[i], crossedNow) << "atom " << i;
  }
  // If nothing crossed, an eye that marks nothing would agree perfectly. This makes sure that the
  // comparison had something to compare.
  EXPECT_GT(crossed, 0);
}

// ---- keeping a run -------------------------------------------------------------

std::string ReadAll(const std::filesystem::path& path) {
  // A file that cannot be opened yields an empty string and no error, so a missing file shows up
  // in the comparisons that follow.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RunSaving, TheSavedRecordReplaysTheRun) {
  ASSERT_NE(Library().step, nullptr);
  PlayGame game(Library(), MakeRoster("human"));
  ASSERT_TRUE(game.Restart());
  // A shut door, the widest one and some between, without a regular pattern, so that a record with
  // calls lost or swapped would not replay the same. Six calls also show that an unfinished run
  // can be saved.
  const uint8_t doors[] = {0, 10, 25, 3, 0, 7};
  for (const uint8_t door : doors) game.Step(door);
  // The process id in the name keeps test programs that run at the same time out of each other's
  // files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("demon-save-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const SaveTargets targets{(folder / "run.doors").string(), (folder / "run.csv").string()};
  std::string message;
  // The message is filled in on success too, so that the window can tell the person where the
  // files went.
  ASSERT_TRUE(SaveRun(game.Session(), game.Players(), targets, message)) << message;
  EXPECT_NE(message.find("run.doors"), std::string::npos) << message;
  EXPECT_NE(message.find("run.csv"), std::string::npos) << message;
  // Its comment says how the run was played and how to replay it, not a
  // command demon run would refuse.
  const std::string record = ReadAll(targets.record);
  EXPECT_EQ(record.substr(0, record.find('\n')),
            "# demon play, the door set by human: the door of every call; demon run --policy "
            "script:FILE replays it");

  // The record is the script the run replays from.
  PolicyResult replay = MakePolicy("script:" + targets.record);
  ASSERT_TRUE(replay.policy) << replay.error;
  RunSession again(Library());
  ASSERT_TRUE(again.Begin());
  for (std::size_t i = 0; i < std::size(doors); ++i) {
    // Policies count calls from 1, while the array counts from 0. Asked for the wrong call, the
    // script would be one door out of step.
    const uint8_t door = replay.policy->Decide(again.Block(), static_cast<int>(i) + 1);
    EXPECT_EQ(door, doors[i]) << "call " << i + 1;
    again.Call(door);
  }
  // Runs begin from the same layout, so the same doors have to lead to the same block, byte for
  // byte. This is stricter than comparing counts: one float that differs in its last bit is enough
  // to fail.
  EXPECT_EQ(std::memcmp(&again.Block(), &game.Session().Block(), sizeof(TStatusBlock)), 0);
  // The table: a header and a row per call (and perhaps one for call 0).
  const std::string csv = ReadAll(targets.csv);
  const auto rows = std::count(csv.begin(), csv.end(), '\n');
  // Six calls and the header make 7 lines, and a row for call 0 would make 8.
  EXPECT_GE(rows, 7);
  EXPECT_LE(rows, 8);

  std::string failed;
  // The folder in this path does not exist, and SaveRun has to report that instead of creating it.
  // The message must name the path, so that the person can see what to correct.
  EXPECT_FALSE(SaveRun(game.Session(), game.Players(),
                       {(folder / "missing" / "run.doors").string(), ""}, failed));
  EXPECT_NE(failed.find("missing"), std::string::npos) << failed;
  std::filesystem::remove_all(folder);
}

TEST(RunSaving, WithoutPathsTheSaveIsNamedForTheMoment) {
  // With neither path given, both files get a name made from the same time stamp, which keeps the
  // record and the table of one run together.
  const SaveTargets named = SaveRunTargets({}, "20261223-174501");
  EXPECT_EQ(named.record, "demon-run-20261223-174501.doors");
  EXPECT_EQ(named.csv, "demon-run-20261223-174501.csv");
  // One path given means that the person has chosen: the other stays empty and is not filled with
  // a made-up name.
  const SaveTargets given = SaveRunTargets({"mine.doors", ""}, "20261223-174501");
  EXPECT_EQ(given.record, "mine.doors");
  EXPECT_EQ(given.csv, "");
  EXPECT_EQ(ScreenshotName("20261223-174501"), "demon-play-20261223-174501.png");
  // Eight digits for the day, a dash and six digits for the time make 15 characters. The content
  // changes with the clock, so just the length is tested.
  EXPECT_EQ(TimeStamp().size(), 15u);
}

}  // namespace
}  // namespace demon::play
