// A one-line progress bar on standard error, redrawn in place.
#pragma once

#include <cstdio>
#include <string>

namespace demon {

// The bar itself: `filled` cells of '#' and the rest of `width` of '.'.
std::string BarCells(int filled, int width);

// Blanks a line of `columns` drawn in place and returns to its start, so
// that whatever is written next starts on a clean line.
void ClearLine(std::FILE* out, int columns);

class ProgressBar {
 public:
  // A disabled bar draws nothing (for --quiet, or standard error not a
  // terminal).
  ProgressBar(bool enabled, int total, std::FILE* out = stderr)
      : enabled_(enabled), total_(total), out_(out) {}

  // Shows `done` of the total; redraws only when the bar visibly changes.
  void Update(int done);

  // Clears the line, so whatever is written next starts on a clean line.
  void Finish();

 private:
  bool enabled_;
  int total_;
  std::FILE* out_;
  int drawn_ = -1;  // the filled width last drawn
};

}  // namespace demon
