#include "host/play/best_possible_view.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "host/language/localized.h"
#include "host/policies/planner_policy.h"

namespace demon::play {

void DrawBestPossible(const BackgroundPlanner& best, bool takeOverPending) {
  ImGui::Spacing();
  ImGui::Separator();
  if (best.NextCall() <= 1)
    ImGui::TextUnformatted(Localized("Best possible (planning demon, whole run)",
                                     "Лучшее возможное (планирующий демон, весь прогон)")
                               .c_str());
  else
    ImGui::TextUnformatted((Localized("Best possible from call ", "Лучшее возможное с вызова ") +
                            std::to_string(best.NextCall()) + Localized(" on", ""))
                               .c_str());
  if (best.NextCall() == 0)
    ImGui::TextDisabled(
        "%s",
        Localized("planned once the run starts", "планируется, когда прогон начнётся").c_str());
  if (best.Busy()) {
    const std::string label = takeOverPending
                                  ? Localized("planning the take-over...", "планирую смену...")
                                  : Localized("planning...", "планирую...");
    ImGui::ProgressBar(static_cast<float>(best.Progress()), {-1.0f, 0.0f}, label.c_str());
  }
  if (ImGui::BeginTable("best", 4, ImGuiTableFlags_SizingStretchProp)) {
    ImGui::TableSetupColumn(Localized("goal", "цель").c_str());
    ImGui::TableSetupColumn("R-L");
    ImGui::TableSetupColumn("dT x1000");
    ImGui::TableSetupColumn(Localized("bound", "граница").c_str());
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
      const std::string mark = plan->proven ? Localized("reached", "достигнута") : "";
      if (goal == planner::Objective::Pressure)
        ImGui::Text("%.0f %s", plan->bound, mark.c_str());
      else
        ImGui::Text("%.2f %s", plan->bound, mark.c_str());
    }
    ImGui::EndTable();
  }
  ImGui::TextDisabled("%s", Localized("B: the planner (report) plays on from here",
                                      "B: планировщик (report) играет дальше")
                                .c_str());
}

}  // namespace demon::play
