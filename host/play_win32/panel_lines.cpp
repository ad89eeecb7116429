#include "host/play_win32/panel_lines.h"

#include <algorithm>
#include <cstdio>

#include "host/play/demons_eye.h"
#include "host/play/palette.h"
#include "host/play/panel_figures.h"
#include "host/play/window_text.h"
#include "host/session/run_summary.h"

namespace demon::win32 {
namespace {

using Style = PanelLine::Style;

constexpr play::Rgb TextColour{230, 230, 230};
constexpr play::Rgb QuietColour{150, 152, 160};

}  // namespace

bool ShowsStartHint(const play::PlayGame& game, const play::PlayControls& controls) {
  return game.PersonPlays() && controls.paused && !game.Finished() && game.Calls() == 0;
}

std::vector<PanelLine> PanelLines(const play::PlayGame& game, const play::PlayControls& controls,
                                  const PanelFacts& facts) {
  const play::WindowText& text = play::Text();
  std::vector<PanelLine> lines;
  const auto add = [&](std::string line, play::Rgb colour = TextColour, Style style = Style::Text) {
    lines.push_back({{std::move(line)}, colour, style});
  };
  const auto heading = [&](const char* title) { add(title, QuietColour, Style::Heading); };
  const auto row = [&](std::vector<std::string> cells, play::Rgb colour = TextColour) {
    lines.push_back({std::move(cells), colour, Style::Text});
  };

  add(Printed(text.demon, game.PlayerName().c_str()) + "   [" + text.nextButton + "]");
  const char* state = game.Finished() ? text.runOver : controls.paused ? text.paused : text.running;
  add(Printed(text.callOf, game.Calls(), CallsPerRun, state));
  if (ShowsStartHint(game, controls)) add(text.startHint, play::JambColour);

  heading(text.doorHeading);
  // What is true now: the person's door as held, or the last call's door.
  const int shown = game.PersonPlays() ? controls.door.Door()
                                       : std::min<int>(game.LastDoor(), KORDUN_WIDEST_DOOR);
  add(Printed("%s  %2d  %s", text.halfWidth, shown, shown > 0 ? text.open : text.shut),
      shown > 0 ? play::JambColour : TextColour, Style::Large);
  if (game.PersonPlays())
    add(Printed("%s: %d (Up/Down)", text.whileHeld, controls.door.Width()), QuietColour);
  else
    add(Printed(text.setsTheDoor, game.PlayerName().c_str()), QuietColour);
  if (!game.LastPlayer().empty() && game.LastPlayer() != game.PlayerName())
    add(Printed(text.lastDoor, std::min<int>(game.LastDoor(), KORDUN_WIDEST_DOOR),
                game.LastPlayer().c_str()),
        QuietColour);

  heading(text.paceHeading);
  add(Printed("%s: %d (+ -)", text.callsPerSecond, controls.fps));

  heading(text.chambersHeading);
  const TStatusBlock& block = game.Session().Block();
  // Right after M_BEGIN the block holds the previous run's counts: the
  // figures count from the first call.
  const bool counted = game.Calls() > 0;
  row({"", text.left, text.right});
  lines.back().colour = QuietColour;
  row({text.atoms, counted ? std::to_string(block.LeftAtoms) : "",
       counted ? std::to_string(block.RightAtoms) : ""});
  row({text.temperature, counted ? play::TemperatureText(block.LeftTemperature) : "",
       counted ? play::TemperatureText(block.RightTemperature) : ""});
  const RunSummary run = Summarize(game.Session(), game.PlayerName());
  if (counted) add(play::ReportLine(run));
  add(play::EntropyLine(run), play::EntropyColour);
  add(play::LeastBitsLine(run));
  add(controls.eye ? Printed(text.eyeOn, facts.sightings, play::EyeSteps) : text.eyeOff,
      QuietColour);

  heading(text.marksHeading);
  // The same headings as the SDL window's table and the scoreboard's.
  row({text.demonColumn, text.atomsColumn, text.heatColumn, "dS/k"}, QuietColour);
  const auto mark = [&](std::string name, const play::RunCells& cells,
                        play::Rgb colour = TextColour) {
    row({std::move(name), cells.atoms, cells.heat, cells.change}, colour);
  };
  if (facts.references != nullptr)
    for (const RunSummary& s : *facts.references) mark(s.policy, play::CellsOf(s));
  if (counted) mark(text.thisRunSoFar, play::CellsOf(run), play::LeftColour);
  if (!facts.planner.empty()) add(facts.planner, QuietColour);

  heading(text.keysHeading);
  for (const char* line : text.keyLines) add(line, QuietColour);
  if (!facts.message.empty()) add(facts.message);
  return lines;
}

}  // namespace demon::win32
