#include "host/play/run_plots.h"

#include <imgui.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "host/output/local_figures.h"
#include "host/play/palette.h"
#include "host/play/window_text.h"
#include "library/B_KORDUN.h"

namespace demon::play {
namespace {

ImU32 Colour(Rgb rgb, int alpha = 255) { return IM_COL32(rgb.r, rgb.g, rgb.b, alpha); }

struct Series {
  const char* name;
  std::vector<float> values;  // one per call so far
  Rgb colour;
};

// Where a plot's data goes, in screen pixels.
struct Area {
  ImVec2 min;
  ImVec2 max;
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
};

// Room kept around the curves for the scale.
constexpr float ScaleWidth = 44.0f;

// The frame, title and legend every plot shares; returns the area the data
// goes in. Where the legend does not fit beside the title it takes a line
// of its own, and nothing is drawn outside the plot's frame, so neighbouring
// plots never run into each other however narrow they are.
Area PlotFrame(const char* title, std::span<const Series> legend, ImVec2 size) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  ImGui::Dummy(size);
  const ImVec2 end{origin.x + size.x, origin.y + size.y};
  draw->AddRectFilled(origin, end, ImGui::GetColorU32(ImGuiCol_FrameBg));
  draw->PushClipRect(origin, end, true);
  const float line = ImGui::GetTextLineHeight();
  draw->AddText({origin.x + 4.0f, origin.y + 1.0f}, ImGui::GetColorU32(ImGuiCol_Text), title);
  float legendWidth = 0.0f;
  for (const Series& s : legend) legendWidth += ImGui::CalcTextSize(s.name).x + 10.0f;
  const bool ownLine = ImGui::CalcTextSize(title).x + 12.0f + legendWidth > size.x;
  const float legendY = origin.y + 1.0f + (ownLine ? line : 0.0f);
  // The legend, right-aligned, in the series' colours.
  float x = origin.x + size.x - 4.0f;
  for (auto it = legend.rbegin(); it != legend.rend(); ++it) {
    x -= ImGui::CalcTextSize(it->name).x;
    draw->AddText({x, legendY}, Colour(it->colour), it->name);
    x -= 10.0f;
  }
  draw->PopClipRect();
  const float top = legendY + line + 2.0f;
  return {{origin.x + ScaleWidth, top}, {end.x - 6.0f, std::max(top + 4.0f, end.y - 4.0f)}};
}

// The y axis's ends, with `decimals` digits after the separator and `unit`
// after the figure.
void ScaleLabels(Area area, float low, float high, int decimals, const char* unit = "") {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImU32 dim = ImGui::GetColorU32(ImGuiCol_TextDisabled);
  const std::string top = LocalFixed(static_cast<double>(high), decimals) + unit;
  draw->AddText({area.min.x - ScaleWidth + 2.0f, area.min.y - 2.0f}, dim, top.c_str());
  const std::string bottom = LocalFixed(static_cast<double>(low), decimals) + unit;
  draw->AddText({area.min.x - ScaleWidth + 2.0f, area.max.y - 12.0f}, dim, bottom.c_str());
  draw->AddRect(area.min, area.max, IM_COL32(90, 90, 100, 255));
}

// How a plot's y axis is set.
struct Axis {
  int decimals;        // of the scale's labels
  float minSpan;       // the least range shown, so a flat curve sits mid-plot with a readable scale
  bool fixed = false;  // use low..high as given, not fitted to the values
  float low = 0.0f;
  float high = 0.0f;
};

// Lines over the whole run: x from call 1 to 1000, so the curves grow
// rightwards as the run goes on; y fitted to the values so far.
void LinePlot(const char* title, std::span<const Series> series, ImVec2 size, Axis axis) {
  const Area area = PlotFrame(title, series, size);
  float low = 0.0f;
  float high = 0.0f;
  bool any = false;
  for (const Series& s : series) {
    for (const float v : s.values) {
      low = any ? std::min(low, v) : v;
      high = any ? std::max(high, v) : v;
      any = true;
    }
  }
  if (!any) return;
  if (axis.fixed) {
    low = axis.low;
    high = axis.high;
  } else {
    const float pad = std::max((high - low) * 0.08f, (axis.minSpan - (high - low)) / 2.0f);
    low -= pad;
    high += pad;
  }
  ScaleLabels(area, low, high, axis.decimals);

  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float width = area.Width();
  const float height = area.Height();
  std::vector<ImVec2> points;
  for (const Series& s : series) {
    points.clear();
    for (std::size_t i = 0; i < s.values.size(); ++i) {
      const float x = area.min.x + width * static_cast<float>(i) / (CallsPerRun - 1);
      const float y = area.max.y - height * (s.values[i] - low) / (high - low);
      points.push_back({x, y});
    }
    draw->AddPolyline(points.data(), static_cast<int>(points.size()), Colour(s.colour),
                      ImDrawFlags_None, 1.5f);
  }
}

// One chamber's speeds as bars, the whole gas at the start as an outline
// over them: both as shares, so their shapes compare.
void HistogramPlot(const char* title, const SpeedHistogram& now, const SpeedHistogram& start,
                   Rgb colour, ImVec2 size) {
  const Series legend[] = {{Text().legendNow, {}, colour}, {Text().legendStart, {}, StartColour}};
  const Area area = PlotFrame(title, legend, size);
  float high = 0.0f;
  for (std::size_t i = 0; i < now.share.size(); ++i)
    high = std::max({high, now.share[i], start.share[i]});
  if (high <= 0.0f) return;
  high *= 1.1f;
  ScaleLabels(area, 0.0f, high * 100.0f, 0, "%");

  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float binWidth = area.Width() / SpeedBins;
  const auto top = [&](float share) { return area.max.y - area.Height() * share / high; };
  for (std::size_t i = 0; i < now.share.size(); ++i) {
    const float x = area.min.x + binWidth * static_cast<float>(i);
    draw->AddRectFilled({x + 1.0f, top(now.share[i])}, {x + binWidth - 1.0f, area.max.y},
                        Colour(colour, 200));
  }
  std::vector<ImVec2> outline;
  for (std::size_t i = 0; i < start.share.size(); ++i) {
    const float x = area.min.x + binWidth * static_cast<float>(i);
    outline.push_back({x, top(start.share[i])});
    outline.push_back({x + binWidth, top(start.share[i])});
  }
  draw->AddPolyline(outline.data(), static_cast<int>(outline.size()), Colour(StartColour),
                    ImDrawFlags_None, 1.5f);
}

}  // namespace

void DrawRunPlots(const WindowLayout& layout, const PlotData& data) {
  const PixelRect& box = layout.plots;
  ImGui::SetNextWindowPos({static_cast<float>(box.x), static_cast<float>(box.y)});
  ImGui::SetNextWindowSize({static_cast<float>(box.w), static_cast<float>(box.h)});
  ImGui::Begin(Text().plotsWindow, nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoSavedSettings);

  const WindowText& words = Text();
  Series leftAtoms{words.left, {}, LeftColour};
  Series rightAtoms{words.right, {}, RightColour};
  Series leftHeat{words.left, {}, LeftColour};
  Series rightHeat{words.right, {}, RightColour};
  Series entropy{"dS/k", {}, EntropyColour};
  Series door{words.legendDoor, {}, DoorColour};
  for (const CallRecord& record : data.session->Trace()) {
    // Call 1000 only counts down: it would repeat call 999's figures.
    if (record.stepsLeft == 0) break;
    leftAtoms.values.push_back(static_cast<float>(record.leftAtoms));
    rightAtoms.values.push_back(static_cast<float>(record.rightAtoms));
    leftHeat.values.push_back(record.leftTemperature);
    rightHeat.values.push_back(record.rightTemperature);
    entropy.values.push_back(static_cast<float>(record.entropyChange));
    door.values.push_back(static_cast<float>(std::min<int>(record.door, KORDUN_WIDEST_DOOR)));
  }

  const ImVec2 room = ImGui::GetContentRegionAvail();
  const ImVec2 spacing = ImGui::GetStyle().ItemSpacing;
  const int columns = layout.plotColumns;
  const int rows = (6 + columns - 1) / columns;
  const ImVec2 size{
      (room.x - static_cast<float>(columns - 1) * spacing.x) / static_cast<float>(columns),
      (room.y - static_cast<float>(rows - 1) * spacing.y) / static_cast<float>(rows)};

  const WindowText& text = Text();
  const Series counts[] = {leftAtoms, rightAtoms};
  const Series temperatures[] = {leftHeat, rightHeat};
  const Series change[] = {entropy};
  const Series doors[] = {door};
  // Filled row by row: in two columns the histograms share the middle row.
  int drawn = 0;
  const auto next = [&] {
    if (++drawn % columns != 0) ImGui::SameLine();
  };
  LinePlot(text.plotAtoms, counts, size, {0, 20.0f});
  next();
  LinePlot(text.plotTemperature, temperatures, size, {2, 0.2f});
  next();
  LinePlot(text.plotEntropy, change, size, {1, 4.0f});
  next();
  HistogramPlot(WithSpeeds(text.plotLeftSpeeds).c_str(), data.left, data.start, LeftColour, size);
  next();
  HistogramPlot(WithSpeeds(text.plotRightSpeeds).c_str(), data.right, data.start, RightColour,
                size);
  next();
  LinePlot(text.plotDoor, doors, size,
           {0, 0.0f, true, 0.0f, static_cast<float>(KORDUN_WIDEST_DOOR)});

  ImGui::End();
}

}  // namespace demon::play
