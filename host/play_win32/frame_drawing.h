// Paints one frame of the Windows window with GDI: the chamber from the
// block, the demon's eye, the plots over the run and the panel's lines.
#pragma once

#include <windows.h>

#include <vector>

#include "host/play/demons_eye.h"
#include "host/play/play_controls.h"
#include "host/play/play_game.h"
#include "host/play/window_layout.h"
#include "host/play_win32/panel_lines.h"

namespace demon::win32 {

class FramePainter {
 public:
  FramePainter();
  ~FramePainter();
  FramePainter(const FramePainter&) = delete;
  FramePainter& operator=(const FramePainter&) = delete;

  // The whole client area (width x height) into dc. showPlots is false
  // while the scoreboard covers them.
  void Paint(HDC dc, int width, int height, const play::WindowLayout& layout,
             const play::PlayGame& game, const play::PlayControls& controls,
             const std::vector<PanelLine>& panel, const std::vector<play::Sighting>& sightings,
             bool showPlots) const;

  // The font of the scoreboard's fixed-width columns.
  HFONT FixedFont() const { return fixed_; }

 private:
  HFONT text_ = nullptr;
  HFONT bold_ = nullptr;
  HFONT large_ = nullptr;
  HFONT fixed_ = nullptr;
};

}  // namespace demon::win32
