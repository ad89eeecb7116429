#include "host/output/number_format.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace demon {
namespace printed {
namespace {

// A positive value as significant digits d1 d2 ... dn and the decimal
// exponent of d1: the value is d1.d2...dn x 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The nearest decimal of `count` significant digits (printf's %.*e rounds
// correctly), read past whatever decimal point the locale puts in.
Decimal Nearest(double magnitude, int count) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
  Decimal decimal;
  const char* c = text;
  for (; *c != 'e'; ++c)
    if (*c >= '0' && *c <= '9') decimal.digits += *c;
  decimal.exponent = std::atoi(c + 1);
  return decimal;
}

// The decimal read back as Number. Written as an integer times a power of
// ten, the text has no decimal point for the locale to disagree with.
template <typename Number>
Number ReadBack(const Decimal& decimal) {
  const std::string text =
      decimal.digits + "e" +
      std::to_string(decimal.exponent - static_cast<int>(decimal.digits.size()) + 1);
  if constexpr (std::is_same_v<Number, float>)
    return std::strtof(text.c_str(), nullptr);
  else
    return std::strtod(text.c_str(), nullptr);
}

// The decimal one unit in the last digit above or below, with as many digits.
Decimal Neighbour(Decimal decimal, bool up) {
  std::string& d = decimal.digits;
  if (up) {
    std::size_t i = d.size();
    while (i > 0 && d[i - 1] == '9') d[--i] = '0';
    if (i == 0) {  // 99..9 up is 10..0, a place higher
      d.insert(d.begin(), '1');
      d.pop_back();
      ++decimal.exponent;
    } else {
      ++d[i - 1];
    }
  } else if (d.find_first_not_of('0', 1) == std::string::npos && d[0] == '1') {
    d.assign(d.size(), '9');  // 10..0 down is 99..9, a place lower
    --decimal.exponent;
  } else {
    std::size_t i = d.size();
    while (d[i - 1] == '0') d[--i] = '9';
    --d[i - 1];
  }
  return decimal;
}

// The decimal of `count` digits that reads back as the value, the nearest
// where two would: the nearest decimal, else the one on the value's other
// side, as no farther one can read back when neither of these does.
template <typename Number>
std::optional<Decimal> ReadingBack(Number magnitude, int count) {
  const Decimal nearest = Nearest(static_cast<double>(magnitude), count);
  const Number read = ReadBack<Number>(nearest);
  if (read == magnitude) return nearest;
  const Decimal other = Neighbour(nearest, read < magnitude);
  if (ReadBack<Number>(other) == magnitude) return other;
  return std::nullopt;
}

// The fewest digits that read back as the value. A count that has such a
// decimal gives one to every longer count too (put a 0 after it), so the
// least is found by halving: a few printf calls a number, not one per digit,
// which the page's files of thousands of numbers notice in WebAssembly.
template <typename Number>
Decimal Shortest(Number magnitude) {
  int fewest = 1;
  int most = std::numeric_limits<Number>::max_digits10;  // always reads back
  Decimal found = *ReadingBack(magnitude, most);
  while (fewest < most) {
    const int middle = (fewest + most) / 2;
    if (const std::optional<Decimal> decimal = ReadingBack(magnitude, middle)) {
      found = *decimal;
      most = middle;
    } else {
      fewest = middle + 1;
    }
  }
  return found;
}

std::string ScientificLayout(const Decimal& decimal) {
  std::string text = decimal.digits.substr(0, 1);
  if (decimal.digits.size() > 1) text += "." + decimal.digits.substr(1);
  const int exponent = std::abs(decimal.exponent);
  text += decimal.exponent < 0 ? "e-" : "e+";
  if (exponent < 10) text += '0';
  return text + std::to_string(exponent);
}

// A whole number is written out to its last digit, as std::to_chars does,
// not as its shortest digits padded with zeros.
std::string FixedLayout(const Decimal& decimal, double magnitude) {
  const std::string& d = decimal.digits;
  const int count = static_cast<int>(d.size());
  if (decimal.exponent >= count - 1) {
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", magnitude);
    return text;
  }
  if (decimal.exponent >= 0)
    return d.substr(0, decimal.exponent + 1) + "." + d.substr(decimal.exponent + 1);
  return "0." + std::string(-decimal.exponent - 1, '0') + d;
}

// std::to_chars's plain form: the shortest digits, in fixed or scientific
// notation whichever is shorter, fixed on a tie.
template <typename Number>
std::string ShortestOf(Number value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const Number magnitude = std::fabs(value);
  const Decimal decimal = Shortest(magnitude);
  const std::string fixed = FixedLayout(decimal, static_cast<double>(magnitude));
  const std::string scientific = ScientificLayout(decimal);
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

// printf's text of value, with a '.' whatever point the locale writes.
std::string PrintedWithDot(const char* format, int precision, double value) {
  char text[512];  // %.*f of the largest double with a few decimals fits
  std::snprintf(text, sizeof text, format, precision, value);
  std::string written = text;
  const std::string point = std::localeconv()->decimal_point;
  if (point != ".") {
    const std::size_t at = written.find(point);
    if (at != std::string::npos) written.replace(at, point.size(), ".");
  }
  return written;
}

}  // namespace

std::string ShortestText(float value) { return ShortestOf(value); }
std::string ShortestText(double value) { return ShortestOf(value); }
std::string GeneralText(double value, int digits) { return PrintedWithDot("%.*g", digits, value); }
std::string FixedText(double value, int decimals) {
  return PrintedWithDot("%.*f", decimals, value);
}

}  // namespace printed

#if defined(__cpp_lib_to_chars)
namespace {

template <typename Number, typename... Format>
std::string ToCharsText(Number value, Format... format) {
  char text[512];  // fixed notation of the largest double and a few decimals
  const auto result = std::to_chars(text, text + sizeof text, value, format...);
  return std::string(text, result.ptr);
}

}  // namespace

std::string ShortestText(float value) { return ToCharsText(value); }
std::string ShortestText(double value) { return ToCharsText(value); }
std::string GeneralText(double value, int digits) {
  return ToCharsText(value, std::chars_format::general, digits);
}
std::string FixedText(double value, int decimals) {
  return ToCharsText(value, std::chars_format::fixed, decimals);
}
#else
std::string ShortestText(float value) { return printed::ShortestText(value); }
std::string ShortestText(double value) { return printed::ShortestText(value); }
std::string GeneralText(double value, int digits) { return printed::GeneralText(value, digits); }
std::string FixedText(double value, int decimals) { return printed::FixedText(value, decimals); }
#endif

}  // namespace demon
