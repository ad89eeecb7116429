#include "host/play/scoreboard_window.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "host/play/best_possible_view.h"
#include "host/play/panel_figures.h"
#include "host/play/window_text.h"

namespace demon::play {

const char* RowNote(const ScoreRow& row) {
  return !row.thisRun && row.summary.policy == "closed" ? Text().closedNote : nullptr;
}

void DrawScoreboard(const WindowLayout& layout, const std::vector<ScoreRow>& rows,
                    const std::string& thisRunPlayers, bool& open, const BackgroundPlanner* best) {
  // Over the chamber, but as wide as its table needs and inside the window
  // however narrow the window is.
  const PixelRect& box = layout.chamber;
  const float windowWidth = ImGui::GetIO().DisplaySize.x;
  const float width = std::min(windowWidth - 16.0f, 640.0f);
  const float centre = std::clamp(static_cast<float>(box.x + box.w / 2), width / 2 + 8.0f,
                                  windowWidth - width / 2 - 8.0f);
  ImGui::SetNextWindowPos({centre, static_cast<float>(box.y + 40)}, ImGuiCond_Appearing,
                          {0.5f, 0.0f});
  ImGui::SetNextWindowSize({width, 0.0f}, ImGuiCond_Appearing);
  const WindowText& text = Text();
  if (!ImGui::Begin(text.scoreboardTitle, &open, ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::End();
    return;
  }
  // Kept inside the window when the window is made smaller under it.
  const ImVec2 size = ImGui::GetWindowSize();
  if (size.x > windowWidth - 16.0f) ImGui::SetWindowSize({windowWidth - 16.0f, 0.0f});
  const ImVec2 at = ImGui::GetWindowPos();
  const ImVec2 inside = {
      std::clamp(at.x, 0.0f, std::max(0.0f, windowWidth - std::min(size.x, windowWidth - 16.0f))),
      std::clamp(at.y, 0.0f, std::max(0.0f, ImGui::GetIO().DisplaySize.y - size.y))};
  if (inside.x != at.x || inside.y != at.y) ImGui::SetWindowPos(inside);
  ImGui::TextWrapped("%s", text.scoreboardIntro);
  const ImGuiTableFlags flags =
      ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp;
  if (ImGui::BeginTable("scores", 6, flags)) {
    ImGui::TableSetupColumn("#");
    ImGui::TableSetupColumn(text.demonColumn, ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn(text.atomsColumn);
    ImGui::TableSetupColumn(text.heatColumn);
    ImGui::TableSetupColumn("dS/k");
    ImGui::TableSetupColumn(text.bitsColumn);
    ImGui::TableHeadersRow();
    int rank = 0;
    for (const ScoreRow& row : rows) {
      const RunSummary& s = row.summary;
      ImGui::TableNextRow();
      if (row.thisRun)
        ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, IM_COL32(0, 114, 178, 110));
      ImGui::TableNextColumn();
      ImGui::Text("%d", ++rank);
      ImGui::TableNextColumn();
      if (row.thisRun)
        ImGui::Text(text.thisRun, thisRunPlayers.c_str());
      else
        ImGui::Text("%s", s.policy.c_str());
      // The closed door's -16 puzzles everyone: the row says why.
      const char* note = RowNote(row);
      if (note != nullptr) {
        ImGui::SameLine();
        ImGui::TextDisabled("(?)");
        if (ImGui::IsItemHovered() || ImGui::IsItemFocused()) {
          ImGui::BeginTooltip();
          ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30.0f);
          ImGui::TextUnformatted(note);
          ImGui::PopTextWrapPos();
          ImGui::EndTooltip();
        }
      }
      const RunCells cells = CellsOf(s);
      for (const std::string* cell : {&cells.atoms, &cells.heat, &cells.change, &cells.bits}) {
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(cell->c_str());
      }
    }
    ImGui::EndTable();
  }
  if (best) DrawBestPossible(*best, false);
  ImGui::End();
}

}  // namespace demon::play
