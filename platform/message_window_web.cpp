// The message window in the browser: the page's own modal dialog
// (window.alert: modal, one OK button, blocks until closed), unless the host
// installed a handler of its own as the module's kordunShowMessage. Under
// node, where there is no window, the text goes to standard error as the
// Linux build's fallback writes it: the program's name in brackets on a line
// of its own, then the text in UTF-8 with plain LF breaks.
#include <emscripten/emscripten.h>

#include <cstring>

#include "platform/message_window.h"

namespace {

// Returns 1 once the text was shown or written, 0 when nobody could get it.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, KordunWebShowMessage, (const char* text, int length), {
  var message;
  try {
    message = new TextDecoder("windows-1251").decode(HEAPU8.slice(text, text + length));
  } catch (error) {
    return 0;
  }
  message = message.split(String.fromCharCode(13, 10)).join(String.fromCharCode(10));
  if (typeof Module["kordunShowMessage"] === "function") {
    Module["kordunShowMessage"](message);
    return 1;
  }
  if (typeof window !== "undefined" && typeof window.alert === "function") {
    window.alert(message);
    return 1;
  }
  if (typeof process !== "undefined" && process.stderr) {
    var script = (process.argv && process.argv[1]) || "node";
    var name = script.split("/").pop();
    var dot = name.lastIndexOf(".");
    if (dot > 0) name = name.substring(0, dot);
    if (!message.endsWith("\n")) message += "\n";
    process.stderr.write("[" + name + "]\n" + message);
    return 1;
  }
  return 0;
});
// clang-format on

}  // namespace

namespace platform {

bool ShowMessageWindow(const char* cp1251Text) {
  return KordunWebShowMessage(cp1251Text, static_cast<int>(std::strlen(cp1251Text))) != 0;
}

}  // namespace platform
