// demon's number texts as the C library writes them (what the WebAssembly
// module, without a floating-point std::to_chars, writes the page's files
// with) against std::to_chars, which the native builds use: tricky values by
// the table and a great many random ones, singles and doubles.
#include "host/output/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

template <typename Number, typename... Format>
std::string ToChars(Number value, Format... format) {
  char buffer[512];  // fixed notation of the largest double and a few decimals
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
  EXPECT_EQ(result.ec, std::errc{}) << value;
  return std::string(buffer, result.ptr);
}

// Values where a shortest text goes wrong if it goes wrong anywhere: zeros,
// the ends of the range, subnormals, powers of two and ten and their
// neighbours (where the gaps between values change), halfway cases, and the
// switches between fixed and scientific notation.
template <typename Number>
std::vector<Number> TrickyValues() {
  using Limits = std::numeric_limits<Number>;
  std::vector<Number> values = {0,
                                Limits::min(),
                                Limits::max(),
                                Limits::denorm_min(),
                                Limits::epsilon(),
                                Limits::infinity(),
                                Limits::quiet_NaN(),
                                Number(0.1),
                                Number(0.2),
                                Number(0.3),
                                Number(1) / 3,
                                Number(2) / 3,
                                Number(5.275447),
                                Number(3.6625926),
                                Number(2586.41886711121),
                                Number(118.601),
                                Number(1.5e-5),
                                Number(0.0001234),
                                Number(123456),
                                Number(16777216),
                                Number(9007199254740993.0),
                                Number(1e21),
                                Number(1e23),
                                Number(5e-324),
                                Number(2.2250738585072011e-308),
                                Number(1.7976931348623157e308),
                                Number(8.589973e9),
                                Number(7.038531e-26),
                                Number(9.5e-6),
                                Number(0.5),
                                Number(2.5),
                                Number(1.25),
                                Number(1000000.5),
                                Number(4.35)};
  for (int exponent = Limits::min_exponent - Limits::digits; exponent <= Limits::max_exponent;
       ++exponent) {
    const Number power = std::ldexp(Number(1), exponent - 1);
    if (!std::isfinite(power)) continue;
    values.push_back(power);
    values.push_back(std::nextafter(power, Number(0)));
    values.push_back(std::nextafter(power, Limits::infinity()));
  }
  for (int exponent = Limits::min_exponent10 - 20; exponent <= Limits::max_exponent10; ++exponent) {
    const Number power = static_cast<Number>(std::pow(10.0L, exponent));
    values.push_back(power);
    values.push_back(std::nextafter(power, Number(0)));
    values.push_back(std::nextafter(power, Limits::infinity()));
    values.push_back(static_cast<Number>(1.5L * std::pow(10.0L, exponent)));
    values.push_back(static_cast<Number>(9.999999L * std::pow(10.0L, exponent)));
  }
  // The subnormals nearest zero, where one digit often reads back.
  for (int units = 1; units <= 300; ++units) values.push_back(Limits::denorm_min() * Number(units));
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  return values;
}

// Bit patterns drawn evenly (every exponent as likely), and values drawn
// evenly in one range the runs' files hold, temperatures and entropies.
template <typename Number, typename Bits>
std::vector<Number> RandomValues(std::size_t count) {
  std::mt19937_64 random(20261225);
  std::vector<Number> values;
  std::uniform_real_distribution<double> ordinary(-300.0, 300.0);
  for (std::size_t i = 0; i < count; ++i) {
    values.push_back(std::bit_cast<Number>(static_cast<Bits>(random())));
    values.push_back(static_cast<Number>(ordinary(random)));
  }
  return values;
}

template <typename Number>
void ExpectSameAsToChars(const std::vector<Number>& values) {
  int wrong = 0;
  for (const Number value : values) {
    const std::string expected = ToChars(value);
    const std::string written = demon::printed::ShortestText(value);
    if (written != expected && ++wrong <= 20)
      ADD_FAILURE() << "to_chars " << expected << ", ours " << written;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(NumberFormat, ShortestTextIsToCharsForTrickyValues) {
  ExpectSameAsToChars(TrickyValues<double>());
  ExpectSameAsToChars(TrickyValues<float>());
}

TEST(NumberFormat, ShortestTextIsToCharsForRandomValues) {
  ExpectSameAsToChars(RandomValues<double, uint64_t>(100000));
  ExpectSameAsToChars(RandomValues<float, uint32_t>(100000));
}

TEST(NumberFormat, ShortestTextOfSignsAndSpecialValues) {
  for (const auto& [value, expected] : std::vector<std::pair<double, std::string>>{
           {0.0, "0"},
           {-0.0, "-0"},
           {1e-7, "1e-07"},
           {1e5, "1e+05"},
           {100.0, "100"},
           {1e100, "1e+100"},
           {std::numeric_limits<double>::infinity(), "inf"},
           {-std::numeric_limits<double>::infinity(), "-inf"},
           {std::numeric_limits<double>::quiet_NaN(), "nan"},
           {-std::numeric_limits<double>::quiet_NaN(), "-nan"}}) {
    EXPECT_EQ(demon::ShortestText(value), expected) << expected;
    EXPECT_EQ(demon::printed::ShortestText(value), expected) << expected;
  }
  EXPECT_EQ(demon::ShortestText(0.1f), "0.1");
  EXPECT_EQ(demon::printed::ShortestText(0.1f), "0.1");
  EXPECT_EQ(demon::printed::ShortestText(-std::numeric_limits<float>::quiet_NaN()),
            ToChars(-std::numeric_limits<float>::quiet_NaN()));
}

// printf's %g and %f forms against to_chars' general and fixed ones, at
// the precisions demon asks for.
TEST(NumberFormat, GeneralAndFixedTextsAreToChars) {
  std::vector<double> values = TrickyValues<double>();
  const std::vector<double> random = RandomValues<double, uint64_t>(20000);
  values.insert(values.end(), random.begin(), random.end());
  struct Form {
    const char* name;
    std::string (*ours)(double, int);
    std::chars_format format;
    std::vector<int> precisions;
  };
  for (const Form& form :
       {Form{"general", demon::printed::GeneralText, std::chars_format::general, {1, 2, 6, 15, 17}},
        Form{"fixed", demon::printed::FixedText, std::chars_format::fixed, {0, 1, 2, 3}}}) {
    int wrong = 0;
    for (const double value : values)
      for (const int precision : form.precisions) {
        const std::string expected = ToChars(value, form.format, precision);
        const std::string written = form.ours(value, precision);
        if (written != expected && ++wrong <= 20)
          ADD_FAILURE() << form.name << " " << value << " at " << precision << ": to_chars "
                        << expected << ", ours " << written;
      }
    EXPECT_EQ(wrong, 0) << form.name;
  }
}

}  // namespace
