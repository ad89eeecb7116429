#include "host/play/control_panel.h"

#include <imgui.h>

#include <string>
#include <string_view>

#include "host/play/best_possible_view.h"
#include "host/play/colour_scale.h"
#include "host/play/demons_eye.h"
#include "host/play/palette.h"
#include "host/play/panel_figures.h"
#include "host/play/window_text.h"
#include "host/session/run_summary.h"

namespace demon::play {
namespace {

ImVec4 Colour(Rgb rgb) {
  return {static_cast<float>(rgb.r) / 255.0f, static_cast<float>(rgb.g) / 255.0f,
          static_cast<float>(rgb.b) / 255.0f, 1.0f};
}

void Heading(const char* text) {
  ImGui::Spacing();
  ImGui::TextDisabled("%s", text);
  ImGui::Separator();
}

void PlayerSection(const PlayGame& game, PlayControls& controls) {
  const WindowText& text = Text();
  ImGui::Text(text.demon, game.PlayerName().c_str());
  ImGui::SameLine();
  if (ImGui::SmallButton(text.nextButton)) controls.nextPlayer = true;
  const int calls = game.Calls();
  const char* state = game.Finished() ? text.runOver : controls.paused ? text.paused : text.running;
  ImGui::Text(text.callOf, calls, CallsPerRun, state);
  ImGui::ProgressBar(static_cast<float>(calls) / CallsPerRun, {-1.0f, 4.0f}, "");
  if (ShowsStartHint(game, controls)) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextColored(Colour(JambColour), "%s", text.startHint);
    ImGui::PopTextWrapPos();
  }
}

void DoorSection(const PlayGame& game, PlayControls& controls) {
  const WindowText& text = Text();
  Heading(text.doorHeading);
  // What is true now: the person's door as held, or else the door the last
  // call was made with, whoever set it.
  const int shown = game.PersonPlays() ? controls.door.Door()
                                       : std::min<int>(game.LastDoor(), KORDUN_WIDEST_DOOR);
  ImGui::Text("%s", text.halfWidth);
  ImGui::SameLine();
  ImGui::SetWindowFontScale(1.6f);
  ImGui::TextColored(shown > 0 ? Colour(JambColour) : ImVec4(0.8f, 0.8f, 0.8f, 1.0f), "%2d  %s",
                     shown, shown > 0 ? text.open : text.shut);
  ImGui::SetWindowFontScale(1.0f);
  if (game.PersonPlays()) {
    int width = controls.door.Width();
    if (ImGui::SliderInt(text.whileHeld, &width, 0, DoorControl::MaxWidth))
      controls.door.SetWidth(width);
  } else {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextDisabled(text.setsTheDoor, game.PlayerName().c_str());
    ImGui::PopTextWrapPos();
  }
  // Once the door has been handed on, the last call was someone else's.
  if (!game.LastPlayer().empty() && game.LastPlayer() != game.PlayerName())
    ImGui::TextDisabled(text.lastDoor, std::min<int>(game.LastDoor(), KORDUN_WIDEST_DOOR),
                        game.LastPlayer().c_str());
}

void RateSection(const PlayGame& game, PlayControls& controls) {
  const WindowText& text = Text();
  Heading(text.paceHeading);
  ImGui::SliderInt(text.callsPerSecond, &controls.fps, MinFps, MaxFps);
  ImGui::Checkbox(text.pauseBox, &controls.paused);
  ImGui::SameLine();
  ImGui::BeginDisabled(!controls.paused || game.Finished());
  if (ImGui::Button(text.stepButton)) ++controls.queuedSteps;
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button(text.restartButton)) controls.restart = true;
}

// run: the run so far, as both this section and the marks show it.
void ChamberSection(const PlayGame& game, const RunSummary& run) {
  const WindowText& text = Text();
  Heading(text.chambersHeading);
  const TStatusBlock& block = game.Session().Block();
  // Right after M_BEGIN the block still holds the previous run's counts;
  // the figures count from the first call.
  const bool counted = game.Calls() > 0;
  if (ImGui::BeginTable("chambers", 3, ImGuiTableFlags_SizingStretchSame)) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TableNextColumn();
    ImGui::TextColored(Colour(LeftColour), "%s", text.left);
    ImGui::TableNextColumn();
    ImGui::TextColored(Colour(RightColour), "%s", text.right);
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::Text("%s", text.atoms);
    ImGui::TableNextColumn();
    if (counted) ImGui::Text("%d", block.LeftAtoms);
    ImGui::TableNextColumn();
    if (counted) ImGui::Text("%d", block.RightAtoms);
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::Text("%s", text.temperature);
    ImGui::TableNextColumn();
    if (counted) ImGui::TextUnformatted(TemperatureText(block.LeftTemperature).c_str());
    ImGui::TableNextColumn();
    if (counted) ImGui::TextUnformatted(TemperatureText(block.RightTemperature).c_str());
    ImGui::EndTable();
  }
  if (counted) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(ReportLine(run).c_str());
    ImGui::PopTextWrapPos();
  }
  ImGui::TextColored(Colour(EntropyColour), "%s", EntropyLine(run).c_str());
  ImGui::TextUnformatted(LeastBitsLine(run).c_str());
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextDisabled("%s", text.temperatureNote);
  ImGui::PopTextWrapPos();
}

void ScaleSection(const PanelNotes& notes, const PlayControls& controls) {
  const WindowText& text = Text();
  Heading(text.scaleHeading);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  // The atoms' own shades, side by side.
  constexpr int Steps = SpeedShades;
  for (int i = 0; i < Steps; ++i) {
    const Rgb c = ShadeColour(i);
    const float x0 = origin.x + width * static_cast<float>(i) / Steps;
    const float x1 = origin.x + width * static_cast<float>(i + 1) / Steps;
    draw->AddRectFilled({x0, origin.y}, {x1 + 0.5f, origin.y + 10.0f},
                        IM_COL32(c.r, c.g, c.b, 255));
  }
  ImGui::Dummy({width, 10.0f});
  const std::string fast = WithSpeeds(text.fast);
  ImGui::TextDisabled("%s", WithSpeeds(text.slow).c_str());
  ImGui::SameLine(width - ImGui::CalcTextSize(fast.c_str()).x);
  ImGui::TextDisabled("%s", fast.c_str());
  ImGui::PushTextWrapPos(0.0f);
  if (controls.eye)
    ImGui::Text(text.eyeOn, notes.sightings, EyeSteps);
  else
    ImGui::TextDisabled("%s", text.eyeOff);
  ImGui::PopTextWrapPos();
}

void MarksSection(const PlayGame& game, const RunSummary& run,
                  const std::vector<RunSummary>& references) {
  const WindowText& text = Text();
  Heading(text.marksHeading);
  if (!ImGui::BeginTable("marks", 4, ImGuiTableFlags_SizingStretchProp)) return;
  ImGui::TableSetupColumn(text.demonColumn);
  ImGui::TableSetupColumn(text.atomsColumn);
  ImGui::TableSetupColumn(text.heatColumn);
  ImGui::TableSetupColumn("dS/k");
  ImGui::TableHeadersRow();
  const auto row = [](const char* name, const RunCells& cells) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(name);
    if (std::string_view(name) == "closed" && ImGui::IsItemHovered()) {
      ImGui::BeginTooltip();
      ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30.0f);
      ImGui::TextUnformatted(Text().closedNote);
      ImGui::PopTextWrapPos();
      ImGui::EndTooltip();
    }
    for (const std::string* cell : {&cells.atoms, &cells.heat, &cells.change}) {
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(cell->c_str());
    }
  };
  for (const RunSummary& s : references) row(s.policy.c_str(), CellsOf(s));
  if (game.Calls() > 0) row(text.thisRunSoFar, CellsOf(run));
  ImGui::EndTable();
}

void KeysSection(const PanelNotes& notes) {
  const WindowText& text = Text();
  Heading(text.keysHeading);
  // Wrapped in a narrow panel rather than cut at its edge.
  ImGui::PushTextWrapPos(0.0f);
  for (const char* line : text.keyLines) ImGui::TextDisabled("%s", line);
  if (!notes.message.empty()) ImGui::TextUnformatted(notes.message.c_str());
  ImGui::PopTextWrapPos();
}

// The height KeysSection takes at this width: its heading, its lines and
// the last file saved, wrapped as it will be drawn.
float KeysSectionHeight(const PanelNotes& notes, float width) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float line = ImGui::GetTextLineHeightWithSpacing();
  // The heading's spacing, its line and its separator.
  float height = style.ItemSpacing.y * 2 + line + 1.0f + style.ItemSpacing.y;
  height += line * static_cast<float>(std::size(Text().keyLines));
  if (!notes.message.empty())
    height +=
        ImGui::CalcTextSize(notes.message.c_str(), nullptr, false, width).y + style.ItemSpacing.y;
  return height;
}

}  // namespace

bool ShowsStartHint(const PlayGame& game, const PlayControls& controls) {
  return game.PersonPlays() && controls.paused && !controls.started && !game.Finished();
}

void DrawControlPanel(const WindowLayout& layout, const PlayGame& game,
                      const std::vector<RunSummary>& references, const PanelNotes& notes,
                      PlayControls& controls, const BackgroundPlanner* best, bool takeOverPending) {
  const PixelRect& box = layout.panel;
  ImGui::SetNextWindowPos({static_cast<float>(box.x), static_cast<float>(box.y)});
  ImGui::SetNextWindowSize({static_cast<float>(box.w), static_cast<float>(box.h)});
  ImGui::Begin(Text().panelTitle, nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings);
  // The keys stay in sight at the panel's foot whatever its height; what
  // does not fit above them scrolls.
  const float keys = KeysSectionHeight(notes, ImGui::GetContentRegionAvail().x);
  if (ImGui::BeginChild("figures", {0.0f, -keys})) {
    PlayerSection(game, controls);
    DoorSection(game, controls);
    RateSection(game, controls);
    // The run's figures once a frame, for both sections that show them.
    const RunSummary run = Summarize(game.Session(), game.PlayerName());
    ChamberSection(game, run);
    ScaleSection(notes, controls);
    MarksSection(game, run, references);
    if (best) DrawBestPossible(*best, takeOverPending);
  }
  ImGui::EndChild();
  KeysSection(notes);
  ImGui::End();
}

}  // namespace demon::play
