#include "host/play_win32/frame_drawing.h"

#include <algorithm>
#include <string>

#include "host/play/palette.h"
#include "host/play/window_text.h"
#include "host/play_win32/chamber_picture.h"
#include "host/play_win32/wide_text.h"
#include "library/B_KORDUN.h"

namespace demon::win32 {
namespace {

using play::PixelRect;
using play::Rgb;

COLORREF Ref(Rgb c) { return RGB(c.r, c.g, c.b); }

void Fill(HDC dc, const PixelRect& r, Rgb colour) {
  SetDCBrushColor(dc, Ref(colour));
  const RECT rect{r.x, r.y, r.x + r.w, r.y + r.h};
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Frame(HDC dc, int left, int top, int right, int bottom, Rgb colour) {
  SetDCPenColor(dc, Ref(colour));
  SelectObject(dc, GetStockObject(DC_PEN));
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, left, top, right, bottom);
}

HFONT Font(int height, int weight, const wchar_t* face) {
  return CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, face);
}

// Text at (x, y) wrapped to width; returns its height.
int Write(HDC dc, const std::string& utf8, int x, int y, int width, Rgb colour) {
  const std::wstring text = Wide(utf8);
  SetTextColor(dc, Ref(colour));
  RECT box{x, y, x + width, y};
  const UINT format = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT);
  box.right = x + width;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
  return box.bottom - box.top;
}

// The atoms the demon's eye foresees at the partition: a frame in the
// colour of the chamber each leaves, and a tick pointing where it goes.
void PaintEye(HDC dc, const play::WindowLayout& layout, const TStatusBlock& block,
              const std::vector<play::Sighting>& sightings) {
  const PixelRect& box = layout.chamber;
  const HRGN clip = CreateRectRgn(box.x, box.y, box.x + box.w, box.y + box.h);
  SelectClipRgn(dc, clip);
  const int side = std::max(2, layout.scale - 1) + 4;
  for (const play::Sighting& s : sightings) {
    const TAtom& atom = block.Atoms[s.atom];
    const bool rightwards = s.direction == Approach::LeftToRight;
    const Rgb colour = rightwards ? play::LeftColour : play::RightColour;
    const int x = play::PixelX(layout, atom.X);
    const int y = play::PixelY(layout, atom.Y);
    Frame(dc, x - side / 2, y - side / 2, x - side / 2 + side, y - side / 2 + side, colour);
    const int reach = side / 2 + 2 * layout.scale;
    const int tip = rightwards ? x + reach : x - reach;
    MoveToEx(dc, rightwards ? x + side / 2 : x - side / 2, y, nullptr);
    LineTo(dc, tip, y);
  }
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
}

struct Series {
  Rgb colour;
  double (*value)(const CallRecord&);
};

// One plot over the whole run: x from call 0 to 1000, y from low to high.
void PaintPlot(HDC dc, const PixelRect& area, const char* title,
               const std::vector<CallRecord>& records, std::initializer_list<Series> series,
               double low, double high) {
  Fill(dc, area, play::ChamberColour);
  Write(dc, title, area.x + 4, area.y + 2, area.w - 8, {150, 152, 160});
  if (records.size() < 2 || high <= low) return;
  const int top = area.y + 20;
  const int height = std::max(1, area.h - 24);
  std::vector<POINT> points(records.size());
  for (const Series& s : series) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      const double fraction = (s.value(records[i]) - low) / (high - low);
      points[i] = {area.x + 2 + records[i].call * (area.w - 4) / CallsPerRun,
                   top + height - static_cast<int>(std::clamp(fraction, 0.0, 1.0) * height)};
    }
    SetDCPenColor(dc, Ref(s.colour));
    SelectObject(dc, GetStockObject(DC_PEN));
    Polyline(dc, points.data(), static_cast<int>(points.size()));
  }
}

void PaintPlots(HDC dc, const PixelRect& area, const play::PlayGame& game) {
  const play::WindowText& text = play::Text();
  // From the first call: right after M_BEGIN the block's counts are the
  // last run's.
  const std::vector<CallRecord>& calls = game.Session().Trace();
  double hottest = 0.0, lowest = 0.0, highest = 0.0;
  for (const CallRecord& r : calls) {
    hottest = std::max(
        {hottest, static_cast<double>(r.leftTemperature), static_cast<double>(r.rightTemperature)});
    lowest = std::min(lowest, r.entropyChange);
    highest = std::max(highest, r.entropyChange);
  }
  constexpr int Gap = 8;
  const int w = (area.w - Gap) / 2;
  const int h = (area.h - Gap) / 2;
  if (w < 40 || h < 40) return;
  PaintPlot(dc, {area.x, area.y, w, h}, text.plotAtoms, calls,
            {{play::LeftColour, [](const CallRecord& r) { return double(r.leftAtoms); }},
             {play::RightColour, [](const CallRecord& r) { return double(r.rightAtoms); }}},
            0.0, double(KORDUN_ATOM_COUNT));
  PaintPlot(dc, {area.x + w + Gap, area.y, w, h}, text.plotTemperature, calls,
            {{play::LeftColour, [](const CallRecord& r) { return double(r.leftTemperature); }},
             {play::RightColour, [](const CallRecord& r) { return double(r.rightTemperature); }}},
            0.0, hottest * 1.1);
  PaintPlot(dc, {area.x, area.y + h + Gap, w, h}, text.plotEntropy, calls,
            {{play::EntropyColour, [](const CallRecord& r) { return r.entropyChange; }}},
            lowest - 0.5, highest + 0.5);
  PaintPlot(dc, {area.x + w + Gap, area.y + h + Gap, w, h}, text.plotDoor, calls,
            {{play::DoorColour, [](const CallRecord& r) { return double(r.door); }}}, 0.0,
            double(KORDUN_WIDEST_DOOR));
}

}  // namespace

FramePainter::FramePainter()
    : text_(Font(13, FW_NORMAL, L"Tahoma")),
      bold_(Font(13, FW_BOLD, L"Tahoma")),
      large_(Font(20, FW_BOLD, L"Tahoma")),
      fixed_(CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                         FIXED_PITCH | FF_MODERN, L"Courier New")) {}

FramePainter::~FramePainter() {
  for (HFONT font : {text_, bold_, large_, fixed_})
    if (font != nullptr) DeleteObject(font);
}

void FramePainter::Paint(HDC dc, int width, int height, const play::WindowLayout& layout,
                         const play::PlayGame& game, const play::PlayControls& controls,
                         const std::vector<PanelLine>& panel,
                         const std::vector<play::Sighting>& sightings, bool showPlots) const {
  Fill(dc, {0, 0, width, height}, play::WindowColour);
  const TStatusBlock& block = game.Session().Block();
  const int door = game.PersonPlays() ? controls.door.Door() : game.LastDoor();
  for (const FilledRect& part : ChamberPicture(layout, block, door))
    Fill(dc, part.rect, part.colour);
  if (controls.eye) PaintEye(dc, layout, block, sightings);
  SetBkMode(dc, TRANSPARENT);
  // Where the panel goes below the chamber it has too little height for
  // its lines: they flow on into the plots' place, and the plots go.
  std::vector<PixelRect> columns;
  if (layout.panelBelow) {
    if (showPlots) columns.push_back(layout.plots);
  } else if (showPlots) {
    PaintPlots(dc, layout.plots, game);
  }
  columns.push_back(layout.panel);
  for (const PixelRect& column : columns) Fill(dc, column, {28, 30, 36});

  std::size_t column = 0;
  const auto left = [&] { return columns[column].x + 12; };
  const auto inner = [&] { return columns[column].w - 24; };
  const auto bottom = [&] { return columns[column].y + columns[column].h - 4; };
  int y = columns[column].y + 8;
  SelectObject(dc, bold_);
  y += Write(dc, play::Text().panelTitle, left(), y, inner(), {230, 230, 230}) + 4;
  for (std::size_t i = 0; i < panel.size(); ++i) {
    const PanelLine& line = panel[i];
    using Style = PanelLine::Style;
    SelectObject(dc, line.style == Style::Large     ? large_
                     : line.style == Style::Heading ? bold_
                                                    : text_);
    // A heading moves on with its section; any line that would run past
    // the column's foot starts the next column.
    const int needed = line.style == Style::Heading ? 60 : line.style == Style::Large ? 26 : 16;
    if (y + needed > bottom() && column + 1 < columns.size()) {
      ++column;
      y = columns[column].y + 8;
    } else if (y + 16 > bottom()) {
      break;
    }
    if (line.style == Style::Heading) {
      y += 4;
      y += Write(dc, line.cells.front(), left(), y, inner(), line.colour);
      Fill(dc, {left(), y + 1, inner(), 1}, {70, 74, 84});
      y += 4;
      continue;
    }
    if (line.cells.size() == 1) {
      y += Write(dc, line.cells.front(), left(), y, inner(), line.colour) + 1;
      continue;
    }
    static constexpr int Stops[] = {0, 42, 62, 82};  // percent of the column's width
    int tallest = 0;
    for (std::size_t c = 0; c < line.cells.size() && c < std::size(Stops); ++c) {
      const int x = left() + inner() * Stops[c] / 100;
      const int end =
          c + 1 < std::size(Stops) ? left() + inner() * Stops[c + 1] / 100 : left() + inner();
      tallest = std::max(tallest, Write(dc, line.cells[c], x, y, end - x - 4, line.colour));
    }
    y += tallest + 1;
  }
  SelectObject(dc, text_);
}

}  // namespace demon::win32
