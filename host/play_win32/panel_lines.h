// What the Windows window's panel says, as lines of text in the window's
// language: who plays, the call, the door, the pace, both chambers and the
// report's figures so far, the marks to beat and the keys. The painter lays
// them out; nothing here draws.
#pragma once

#include <string>
#include <vector>

#include "host/play/colour_scale.h"
#include "host/play/play_controls.h"
#include "host/play/play_game.h"
#include "host/session/run_summary.h"

namespace demon::win32 {

struct PanelLine {
  enum class Style { Text, Heading, Quiet, Large };
  std::vector<std::string> cells;  // one, or the cells of a table row
  play::Rgb colour;
  Style style = Style::Text;
};

struct PanelFacts {
  const std::vector<RunSummary>* references = nullptr;  // the marks to beat
  std::string planner;  // the planning demon's state ("" when it has nothing to say)
  std::string message;  // the last file saved, or why not
  int sightings = 0;    // atoms the demon's eye marks
};

// A person's paused run, before they start it: the window says how.
bool ShowsStartHint(const play::PlayGame& game, const play::PlayControls& controls);

std::vector<PanelLine> PanelLines(const play::PlayGame& game, const play::PlayControls& controls,
                                  const PanelFacts& facts);

// printf into a string, for the window's texts, which are formats.
template <typename... Values>
std::string Printed(const char* format, Values... values) {
  const int size = std::snprintf(nullptr, 0, format, values...);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, values...);
  text.pop_back();
  return text;
}

}  // namespace demon::win32
