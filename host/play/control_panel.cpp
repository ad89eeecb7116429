#include "host/play/control_panel.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "host/ledger/entropy_ledger.h"
#include "host/play/colour_scale.h"
#include "host/play/palette.h"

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
  ImGui::Text("Demon: %s", game.PlayerName().c_str());
  ImGui::SameLine();
  if (ImGui::SmallButton("next (A)")) controls.nextPlayer = true;
  const int calls = game.Calls();
  const char* state = game.Finished() ? "run over" : controls.paused ? "paused" : "running";
  ImGui::Text("Call %d of %d, %s", calls, CallsPerRun, state);
  ImGui::ProgressBar(static_cast<float>(calls) / CallsPerRun, {-1.0f, 4.0f}, "");
}

void DoorSection(const PlayGame& game, PlayControls& controls) {
  Heading("Door");
  // The door as the chamber shows it: the person's control, or the last
  // door a demon chose.
  const int shown = game.PersonPlays() ? controls.door.Door() : std::min<int>(game.LastDoor(), 25);
  ImGui::Text("half-width");
  ImGui::SameLine();
  ImGui::SetWindowFontScale(1.6f);
  ImGui::TextColored(shown > 0 ? Colour(JambColour) : ImVec4(0.8f, 0.8f, 0.8f, 1.0f), "%2d  %s",
                     shown, shown > 0 ? "open" : "shut");
  ImGui::SetWindowFontScale(1.0f);
  if (game.PersonPlays()) {
    int width = controls.door.Width();
    if (ImGui::SliderInt("while held", &width, 0, DoorControl::MaxWidth))
      controls.door.SetWidth(width);
  } else {
    ImGui::TextDisabled("%s sets the door; A hands it on", game.PlayerName().c_str());
  }
}

void RateSection(const PlayGame& game, PlayControls& controls) {
  Heading("Pace");
  ImGui::SliderInt("calls/s", &controls.fps, MinFps, MaxFps);
  ImGui::Checkbox("paused (P)", &controls.paused);
  ImGui::SameLine();
  ImGui::BeginDisabled(!controls.paused || game.Finished());
  if (ImGui::Button("step (N)")) controls.stepOnce = true;
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button("restart (R)")) controls.restart = true;
}

void ChamberSection(const PlayGame& game) {
  Heading("Chambers");
  const TStatusBlock& block = game.Session().Block();
  // Right after M_BEGIN the block still holds the previous run's counts;
  // the figures count from the first call.
  const bool counted = game.Calls() > 0;
  if (ImGui::BeginTable("chambers", 3, ImGuiTableFlags_SizingStretchSame)) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TableNextColumn();
    ImGui::TextColored(Colour(LeftColour), "left");
    ImGui::TableNextColumn();
    ImGui::TextColored(Colour(RightColour), "right");
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::Text("atoms");
    ImGui::TableNextColumn();
    if (counted) ImGui::Text("%d", block.LeftAtoms);
    ImGui::TableNextColumn();
    if (counted) ImGui::Text("%d", block.RightAtoms);
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::Text("temperature");
    ImGui::TableNextColumn();
    if (counted) ImGui::Text("%.3f", static_cast<double>(block.LeftTemperature));
    ImGui::TableNextColumn();
    if (counted) ImGui::Text("%.3f", static_cast<double>(block.RightTemperature));
    ImGui::EndTable();
  }
  if (counted) {
    const double heat = std::fabs(static_cast<double>(block.RightTemperature) -
                                  static_cast<double>(block.LeftTemperature)) *
                        1000.0;
    ImGui::Text("report: atoms R-L %+d, |T R - T L| x 1000 = %.0f",
                block.RightAtoms - block.LeftAtoms, heat);
  }
  const double change = game.Session().Ledger().Change(block);
  ImGui::TextColored(Colour(EntropyColour), "gas entropy change dS/k = %+.2f", change);
  ImGui::Text("the demon must have recorded >= %.1f bits", LeastInformationBits(change));
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextDisabled(
      "Temperature here means the mean of |VX| + |VY| over a chamber's atoms (units per step). "
      "The gas has no collisions, so the entropy is an estimate (each chamber as an ideal gas "
      "of the same energy), not an equilibrium entropy.");
  ImGui::PopTextWrapPos();
}

void ScaleSection() {
  Heading("Atom colour: speed |VX| + |VY|");
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  constexpr int Steps = 64;
  for (int i = 0; i < Steps; ++i) {
    const double speed = SlowestSpeed + (FastestSpeed - SlowestSpeed) * (i + 0.5) / Steps;
    const Rgb c = SpeedColour(speed);
    const float x0 = origin.x + width * static_cast<float>(i) / Steps;
    const float x1 = origin.x + width * static_cast<float>(i + 1) / Steps;
    draw->AddRectFilled({x0, origin.y}, {x1 + 0.5f, origin.y + 10.0f},
                        IM_COL32(c.r, c.g, c.b, 255));
  }
  ImGui::Dummy({width, 10.0f});
  ImGui::TextDisabled("slow 0.2");
  ImGui::SameLine(width - ImGui::CalcTextSize("10.2 fast").x);
  ImGui::TextDisabled("10.2 fast");
}

void MarksSection(const PlayGame& game, const std::vector<RunSummary>& references) {
  Heading("To beat (whole runs from the same layout)");
  if (!ImGui::BeginTable("marks", 4, ImGuiTableFlags_SizingStretchProp)) return;
  ImGui::TableSetupColumn("demon");
  ImGui::TableSetupColumn("R-L");
  ImGui::TableSetupColumn("dT x1000");
  ImGui::TableSetupColumn("dS/k");
  ImGui::TableHeadersRow();
  const auto row = [](const char* name, int atoms, double heat, double change) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(name);
    ImGui::TableNextColumn();
    ImGui::Text("%+d", atoms);
    ImGui::TableNextColumn();
    ImGui::Text("%.0f", heat);
    ImGui::TableNextColumn();
    // Rounded first, and + 0.0 turns a rounded -0.0 into 0.0, so a change
    // too small to show reads "+0.0".
    ImGui::Text("%+.1f", std::round(change * 10.0) / 10.0 + 0.0);
  };
  for (const RunSummary& s : references)
    row(s.policy.c_str(), s.atomDifference, s.temperatureDifference, s.entropyChange);
  if (game.Calls() > 0) {
    const TStatusBlock& block = game.Session().Block();
    const double heat = std::fabs(static_cast<double>(block.RightTemperature) -
                                  static_cast<double>(block.LeftTemperature)) *
                        1000.0;
    row("this run so far", block.RightAtoms - block.LeftAtoms, heat,
        game.Session().Ledger().Change(block));
  }
  ImGui::EndTable();
}

void KeysSection() {
  Heading("Keys");
  ImGui::TextDisabled("hold Space / left button: open the door");
  ImGui::TextDisabled("Up Down / wheel: its width    + -: calls/s");
  ImGui::TextDisabled("P pause  N step  R restart  A next  Esc quit");
}

}  // namespace

void DrawControlPanel(const WindowLayout& layout, const PlayGame& game,
                      const std::vector<RunSummary>& references, PlayControls& controls) {
  const PixelRect& box = layout.panel;
  ImGui::SetNextWindowPos({static_cast<float>(box.x), static_cast<float>(box.y)});
  ImGui::SetNextWindowSize({static_cast<float>(box.w), static_cast<float>(box.h)});
  ImGui::Begin("Maxwell's demon: B_KORDUN", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings);
  PlayerSection(game, controls);
  DoorSection(game, controls);
  RateSection(game, controls);
  ChamberSection(game);
  ScaleSection();
  MarksSection(game, references);
  KeysSection();
  ImGui::End();
}

}  // namespace demon::play
