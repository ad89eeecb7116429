#include <windows.h>

#include <cstring>
#include <string>

#include "host/language/system_error.h"
#include "host/language/text.h"

namespace demon {
namespace {

std::string Utf8(const wchar_t* text, int length) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

// The system's message for error in one language (0: the system's choice).
std::string Message(DWORD error, DWORD language) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) return {};
  std::wstring text(buffer, length);
  LocalFree(buffer);
  // The system ends its messages with a full stop and a line break.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                           text.back() == L'.'))
    text.pop_back();
  return Utf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

// The C run-time's messages are English only.
std::string SystemErrorText(int error) {
  if (const char* common = CommonErrorText(error)) return common;
  return std::strerror(error);
}

std::string WindowsErrorText(unsigned long error) {
  const std::string_view code = LanguageCode();
  const std::wstring name(code.begin(), code.end());
  const LCID locale = LocaleNameToLCID(name.c_str(), 0);
  std::string text;
  if (locale != 0) text = Message(error, LANGIDFROMLCID(locale));
  if (text.empty()) text = Message(error, 0);
  if (text.empty()) text = Format(Tr("system error {number}"), {{"number", std::to_string(error)}});
  return text;
}

}  // namespace demon
