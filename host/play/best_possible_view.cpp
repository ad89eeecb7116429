#include "host/play/best_possible_view.h"

#include <imgui.h>

#include <string>

#include "host/language/text.h"
#include "host/output/local_figures.h"
#include "host/play/window_text.h"
#include "host/policies/planner_policy.h"

namespace demon::play {

void DrawBestPossible(const BackgroundPlanner& best, bool takeOverPending) {
  ImGui::Spacing();
  ImGui::Separator();
  if (best.NextCall() <= 1)
    ImGui::TextUnformatted(Tr("Best possible (planning demon, whole run)"));
  else
    ImGui::TextUnformatted(
        Format(Tr("Best possible from call {call} on"), {{"call", std::to_string(best.NextCall())}})
            .c_str());
  if (best.NextCall() == 0) ImGui::TextDisabled("%s", Tr("planned once the run starts"));
  if (best.Busy()) {
    const std::string label = takeOverPending ? Tr("planning the take-over...") : Tr("planning...");
    ImGui::ProgressBar(static_cast<float>(best.Progress()), {-1.0f, 0.0f}, label.c_str());
  }
  if (ImGui::BeginTable("best", 4, ImGuiTableFlags_SizingStretchProp)) {
    ImGui::TableSetupColumn(TrC("table heading", "goal"));
    ImGui::TableSetupColumn(Text().atomsColumn);
    // Signed: the planner's temperature goal wants the right chamber hot.
    ImGui::TableSetupColumn(Tr("(T R - T L) x 1000"));
    ImGui::TableSetupColumn(TrC("table heading", "bound"));
    ImGui::TableHeadersRow();
    for (const planner::Objective goal : BackgroundPlanner::Goals) {
      const std::optional<planner::Plan> plan = best.PlanOf(goal);
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(std::string(ObjectiveName(goal)).c_str());
      if (!plan) continue;
      const planner::Figures& f = plan->figures;
      ImGui::TableNextColumn();
      ImGui::Text("%+d", f.rightAtoms - f.leftAtoms);
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(
          LocalFixed(
              (static_cast<double>(f.rightTemperature) - f.leftTemperature) * KORDUN_REPORT_SCALE,
              2)
              .c_str());
      ImGui::TableNextColumn();
      // TRANSLATORS: beside a bound the planner proved it reaches.
      const char* mark = plan->proven ? Tr("reached") : "";
      // The pressure goal's bound counts atoms, the others' are temperatures.
      const int decimals = goal == planner::Objective::Pressure ? 0 : 2;
      ImGui::Text("%s %s", LocalFixed(plan->bound, decimals).c_str(), mark);
    }
    ImGui::EndTable();
  }
  ImGui::TextDisabled("%s", Tr("B: the planner (report) plays on from here"));
}

}  // namespace demon::play
