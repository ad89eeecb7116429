// The decimal separator in the browser and under node: the one
// Intl.NumberFormat uses for the user's language, navigator.language in a
// browser and the process's locale (LC_ALL, else LC_NUMERIC, else LANG, as
// the POSIX build reads it) under node.
#include <emscripten/emscripten.h>

#include "platform/decimal_separator.h"

namespace {

// The separator's character code, or 0 when there is no language to follow
// (a "C" or POSIX process) or the language cannot be read.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, KordunWebDecimalSeparator, (), {
  var language = null;
  if (typeof navigator !== "undefined" && navigator.language) {
    language = navigator.language;
  } else if (typeof process !== "undefined" && process.env) {
    var name = process.env.LC_ALL || process.env.LC_NUMERIC || process.env.LANG || "";
    name = name.split(".")[0].split("@")[0].replace(/_/g, "-");
    if (name !== "" && name !== "C" && name !== "POSIX") language = name;
  }
  if (language === null) return 0;
  try {
    var parts = new Intl.NumberFormat(language).formatToParts(1.5);
    for (var i = 0; i < parts.length; ++i)
      if (parts[i].type === "decimal") return parts[i].value.length === 1 ? parts[i].value.charCodeAt(0) : 0;
  } catch (error) {
  }
  return 0;
});
// clang-format on

}  // namespace

namespace platform {

std::size_t UserDecimalSeparator(char* out) {
  const int code = KordunWebDecimalSeparator();
  // Every separator a language uses in ASCII ('.', ',', '\'') is its own
  // 1251 byte; others (the Arabic one) have no 1251 form and fall back.
  out[0] = code > 0x20 && code < 0x7F ? static_cast<char>(code) : '.';
  out[1] = '\0';
  return 1;
}

}  // namespace platform
