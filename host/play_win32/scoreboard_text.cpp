#include "host/play_win32/scoreboard_text.h"

#include <algorithm>
#include <string>

#include "host/play/panel_figures.h"
#include "host/play/window_text.h"
#include "host/play_win32/panel_lines.h"

namespace demon::win32 {
namespace {

// Characters, not bytes: a Russian name takes two bytes a letter.
std::size_t Width(const std::string& utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, std::size_t width, bool right) {
  const std::string fill(width > Width(text) ? width - Width(text) : 0, ' ');
  return right ? fill + text : text + fill;
}

}  // namespace

std::string ScoreboardText(const std::vector<play::ScoreRow>& rows,
                           const std::string& thisRunPlayers) {
  const play::WindowText& text = play::Text();
  std::vector<std::vector<std::string>> table{
      {"#", text.demonColumn, text.atomsColumn, text.heatColumn, "dS/k", text.bitsColumn}};
  int rank = 0;
  for (const play::ScoreRow& row : rows) {
    const RunSummary& s = row.summary;
    std::string name = row.thisRun ? Printed(text.thisRun, thisRunPlayers.c_str()) : s.policy;
    // The closed door's -16 puzzles everyone: its note follows the table.
    if (!row.thisRun && s.policy == "closed") name += " (*)";
    const play::RunCells cells = play::CellsOf(s);
    table.push_back(
        {std::to_string(++rank), name, cells.atoms, cells.heat, cells.change, cells.bits});
  }
  std::vector<std::size_t> widths(table.front().size(), 0);
  for (const auto& cells : table)
    for (std::size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], Width(cells[i]));

  std::string out = std::string(text.scoreboardTitle) + "\r\n" + text.scoreboardIntro + "\r\n\r\n";
  for (std::size_t r = 0; r < table.size(); ++r) {
    std::string line;
    for (std::size_t i = 0; i < table[r].size(); ++i) {
      // Names to the left, figures to the right, two spaces apart.
      line += (i == 0 ? "" : "  ") + Padded(table[r][i], widths[i], i != 1);
    }
    const bool thisRun = r > 0 && rows[r - 1].thisRun;
    out += (thisRun ? "> " : "  ") + line + "\r\n";
  }
  out += std::string("\r\n(*) ") + text.closedNote + "\r\n";
  return out;
}

}  // namespace demon::win32
