#include "host/play/best_possible_view.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "host/policies/planner_policy.h"

namespace demon::play {

void DrawBestPossible(const BackgroundPlanner& best, bool takeOverPending) {
  ImGui::Spacing();
  ImGui::Separator();
  if (best.NextCall() <= 1)
    ImGui::TextUnformatted("Best possible (planning demon, whole run)");
  else
    ImGui::Text("Best possible from call %d on", best.NextCall());
  if (best.Busy()) {
    const std::string label = takeOverPending ? "planning the take-over..." : "planning...";
    ImGui::ProgressBar(static_cast<float>(best.Progress()), {-1.0f, 0.0f}, label.c_str());
  }
  if (ImGui::BeginTable("best", 4, ImGuiTableFlags_SizingStretchProp)) {
    ImGui::TableSetupColumn("goal");
    ImGui::TableSetupColumn("R-L");
    ImGui::TableSetupColumn("dT x1000");
    ImGui::TableSetupColumn("bound");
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
      ImGui::Text("%.2f", (static_cast<double>(f.rightTemperature) - f.leftTemperature) * 1000.0);
      ImGui::TableNextColumn();
      const char* mark = plan->proven ? "reached" : "";
      if (goal == planner::Objective::Pressure)
        ImGui::Text("%.0f %s", plan->bound, mark);
      else
        ImGui::Text("%.2f %s", plan->bound, mark);
    }
    ImGui::EndTable();
  }
  ImGui::TextDisabled("B: the planner (report) plays on from here");
}

}  // namespace demon::play
