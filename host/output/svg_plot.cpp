// Four panels over the run's calls, one above the other: the atoms in each
// chamber, each chamber's temperature, the door, and the gas's entropy
// change, as the window shows them. Hand-written SVG, so the picture
// needs nothing to draw it but a browser.
#include <algorithm>
#include <cmath>
#include <functional>

#include "host/output/number_format.h"
#include "host/output/run_files.h"
#include "library/B_KORDUN.h"

namespace demon {
namespace {

// Okabe and Ito's blue and vermilion: told apart with every common form of
// colour blindness.
constexpr const char* LeftColour = "#0072B2";
constexpr const char* RightColour = "#D55E00";
// And their bluish green for the door; the whole gas in black.
constexpr const char* DoorColour = "#009E73";
constexpr const char* GasColour = "#000000";

constexpr double PictureWidth = 900;
constexpr double PlotLeft = 90;
constexpr double PlotRight = 860;
constexpr double PanelGap = 90;  // room for the call axis and the next label

struct Panel {
  double top;  // y of the panel's upper edge in the picture
  double height;
  double low, high;  // the value range shown
  double tick;       // the spacing of the value axis's marks
  const char* label;
};

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters are not allowed in XML 1.0 text.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

std::string Number(double value) { return GeneralText(value, 6); }

double CallX(double call) { return PlotLeft + (PlotRight - PlotLeft) * call / CallsPerRun; }

double ValueY(const Panel& panel, double value) {
  return panel.top + panel.height * (panel.high - value) / (panel.high - panel.low);
}

std::string Text(double x, double y, const std::string& anchor, const std::string& text,
                 const std::string& extra = "") {
  return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor + "\"" +
         extra + ">" + Escaped(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& style) {
  return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) +
         "\" y2=\"" + Number(y2) + "\" " + style + "/>\n";
}

std::string Axes(const Panel& panel) {
  const double bottom = panel.top + panel.height;
  std::string svg = "<rect x=\"" + Number(PlotLeft) + "\" y=\"" + Number(panel.top) +
                    "\" width=\"" + Number(PlotRight - PlotLeft) + "\" height=\"" +
                    Number(panel.height) + "\" fill=\"none\" stroke=\"#444\"/>\n";
  for (int call = 0; call <= CallsPerRun; call += 100) {
    const double x = CallX(call);
    svg += Line(x, bottom, x, bottom + 5, "stroke=\"#444\"");
    svg += Text(x, bottom + 18, "middle", std::to_string(call));
  }
  const int marks = static_cast<int>(std::lround((panel.high - panel.low) / panel.tick));
  for (int mark = 0; mark <= marks; ++mark) {
    const double value = panel.low + mark * panel.tick;
    const double y = ValueY(panel, value);
    svg += Line(PlotLeft - 5, y, PlotLeft, y, "stroke=\"#444\"");
    svg += Line(PlotLeft, y, PlotRight, y, "stroke=\"#ddd\"");
    svg += Text(PlotLeft - 8, y + 4, "end", Number(value));
  }
  svg += Text((PlotLeft + PlotRight) / 2, bottom + 36, "middle", "call");
  // The value axis's name above it, level: every viewer draws level text.
  svg += Text(PlotLeft, panel.top - 8, "start", panel.label, " font-weight=\"bold\"");
  return svg;
}

std::string Series(const Panel& panel, const std::vector<CallRecord>& trace,
                   const std::function<double(const CallRecord&)>& value, const char* colour) {
  std::string points;
  for (const CallRecord& row : trace) {
    if (!points.empty()) points += ' ';
    points += Number(CallX(row.call)) + ',' + Number(ValueY(panel, value(row)));
  }
  return "<polyline fill=\"none\" stroke=\"" + std::string(colour) +
         "\" stroke-width=\"1.5\" points=\"" + points + "\"/>\n";
}

// A range of whole ticks around the values, with at most about eight marks,
// so the panel neither flattens the curves nor crowds its labels.
Panel FittedPanel(double low, double high, double top, double height, const char* label) {
  double tick = 0.25;
  for (const double step : {0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0}) {
    tick = step;
    if ((std::ceil(high / step) - std::floor(low / step)) <= 8) break;
  }
  low = std::floor(low / tick) * tick;
  high = std::ceil(high / tick) * tick;
  if (high - low < tick) high = low + tick;
  return {top, height, low, high, tick, label};
}

Panel TemperaturePanel(const std::vector<CallRecord>& trace, double top) {
  double low = 0, high = 1;
  if (!trace.empty()) {
    low = high = trace.front().leftTemperature;
    for (const CallRecord& row : trace) {
      low = std::min({low, double(row.leftTemperature), double(row.rightTemperature)});
      high = std::max({high, double(row.leftTemperature), double(row.rightTemperature)});
    }
  }
  return FittedPanel(low, high, top, 220, "temperature (mean |VX| + |VY|)");
}

// The change is 0 at the start, so 0 is always in range.
Panel EntropyPanel(const std::vector<CallRecord>& trace, double top) {
  double low = 0, high = 0;
  for (const CallRecord& row : trace) {
    low = std::min(low, row.entropyChange);
    high = std::max(high, row.entropyChange);
  }
  return FittedPanel(low, high, top, 160, "entropy change of the gas, dS/k");
}

// The library opens no wider than 25, whatever the door asked for.
double OpenedDoor(const CallRecord& row) { return std::min<double>(row.door, KORDUN_WIDEST_DOOR); }

}  // namespace

std::string SvgPlot(const std::vector<CallRecord>& trace, const std::string& policy) {
  const Panel counts{60, 220, 0, KORDUN_ATOM_COUNT, 200, "atoms"};
  const Panel temperatures = TemperaturePanel(trace, counts.top + counts.height + PanelGap);
  const Panel doors{temperatures.top + temperatures.height + PanelGap,
                    125,
                    0,
                    KORDUN_WIDEST_DOOR,
                    5,
                    "door half-width (26..255 open as 25)"};
  const Panel entropy = EntropyPanel(trace, doors.top + doors.height + PanelGap);
  const double pictureHeight = entropy.top + entropy.height + 60;
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      Number(PictureWidth) + "\" height=\"" + Number(pictureHeight) + "\" viewBox=\"0 0 " +
      Number(PictureWidth) + " " + Number(pictureHeight) +
      "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += Text(PictureWidth / 2, 22, "middle", "demon run --policy " + policy, " font-size=\"16\"");
  // The legend, once for both panels.
  const double legend = PlotRight - 250;
  svg += Line(legend, 42, legend + 24, 42,
              "stroke=\"" + std::string(LeftColour) + "\" stroke-width=\"3\"");
  svg += Text(legend + 30, 46, "start", "left chamber");
  svg += Line(legend + 140, 42, legend + 164, 42,
              "stroke=\"" + std::string(RightColour) + "\" stroke-width=\"3\"");
  svg += Text(legend + 170, 46, "start", "right chamber");

  svg += Axes(counts);
  svg += Series(
      counts, trace, [](const CallRecord& r) { return double(r.leftAtoms); }, LeftColour);
  svg += Series(
      counts, trace, [](const CallRecord& r) { return double(r.rightAtoms); }, RightColour);
  svg += Axes(temperatures);
  svg += Series(
      temperatures, trace, [](const CallRecord& r) { return double(r.leftTemperature); },
      LeftColour);
  svg += Series(
      temperatures, trace, [](const CallRecord& r) { return double(r.rightTemperature); },
      RightColour);
  svg += Axes(doors);
  svg += Series(doors, trace, OpenedDoor, DoorColour);
  svg += Axes(entropy);
  svg += Series(
      entropy, trace, [](const CallRecord& r) { return r.entropyChange; }, GasColour);
  svg += "</svg>\n";
  return svg;
}

}  // namespace demon
