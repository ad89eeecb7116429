#include "host/output/progress_bar.h"

#include <string>

namespace demon {
namespace {

constexpr int BarWidth = 40;

}  // namespace

std::string BarCells(int filled, int width) {
  return std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(width - filled), '.');
}

void ClearLine(std::FILE* out, int columns) {
  std::fprintf(out, "\r%*s\r", columns, "");
  std::fflush(out);
}

void ProgressBar::Update(int done) {
  if (!enabled_ || total_ <= 0) return;
  const int filled = done >= total_ ? BarWidth : done * BarWidth / total_;
  if (filled == drawn_) return;
  drawn_ = filled;
  std::fprintf(out_, "\rdemon [%s] %d/%d", BarCells(filled, BarWidth).c_str(), done, total_);
  std::fflush(out_);
}

void ProgressBar::Finish() {
  if (!enabled_ || drawn_ < 0) return;
  // Overwrite the bar with blanks: the library's report goes to the same
  // stream when there is no display.
  ClearLine(out_, BarWidth + 24);
  drawn_ = -1;
}

}  // namespace demon
