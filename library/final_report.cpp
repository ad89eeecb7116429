#include "library/final_report.h"

#include <cmath>
#include <cstring>

#include "library/B_KORDUN.h"
#include "platform/message_window.h"
#include "platform/number_text.h"
#include "simulation/B_DEMON.h"

namespace kordun {
namespace {

// The texts are kept as code page 1251 bytes; the window converts them.
constexpr char ResultLine[] = "\xD0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2:";  // "Результат:"
constexpr char AtomsLabel[] =  // "Разность атомов "
    "\xD0\xE0\xE7\xED\xEE\xF1\xF2\xFC \xE0\xF2\xEE\xEC\xEE\xE2 ";
constexpr char TemperatureLabel[] =  // "Разность температур "
    "\xD0\xE0\xE7\xED\xEE\xF1\xF2\xFC \xF2\xE5\xEC\xEF\xE5\xF0\xE0\xF2\xF3\xF0 ";
constexpr char LineBreak[] = "\r\n";

std::size_t Append(char* out, std::size_t length, const char* piece) {
  const std::size_t pieceLength = std::strlen(piece);
  std::memcpy(out + length, piece, pieceLength + 1);
  return length + pieceLength;
}

}  // namespace

const char AllDoneText[] = "\xC2\xD1\xC5!";  // "ВСЕ!"

std::size_t BuildReportText(char* out) {
  char number[platform::NumberTextCapacity];
  std::size_t length = 0;
  out[0] = '\0';
  length = Append(out, length, ResultLine);
  length = Append(out, length, LineBreak);

  length = Append(out, length, AtomsLabel);
  platform::IntegerText(B_DEMON::RightAtoms - B_DEMON::LeftAtoms, number);
  length = Append(out, length, number);
  length = Append(out, length, LineBreak);

  // Widened before subtracting, so the difference of the two singles is exact.
  const double difference = std::fabs(static_cast<double>(B_DEMON::RightTemperature) -
                                      static_cast<double>(B_DEMON::LeftTemperature)) *
                            static_cast<double>(KORDUN_REPORT_SCALE);
  length = Append(out, length, TemperatureLabel);
  platform::FloatText(difference, number);
  length = Append(out, length, number);
  length = Append(out, length, LineBreak);
  return length;
}

void ShowFinalReport() {
  platform::ShowMessageWindow(AllDoneText);
  char report[ReportTextCapacity];
  BuildReportText(report);
  platform::ShowMessageWindow(report);
}

}  // namespace kordun
