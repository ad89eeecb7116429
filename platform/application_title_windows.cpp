#include <windows.h>

#include <cwchar>

#include "platform/application_title.h"

namespace platform {
namespace {

// Long enough for any path the system hands out, and taken from the heap
// only when the first, short attempt was cut off.
constexpr DWORD ShortPath = MAX_PATH + 1;
constexpr DWORD LongestPath = 32768;

}  // namespace

void ApplicationTitleFromPath(const wchar_t* path, TitleChar* out) {
  const wchar_t* name = path;
  for (const wchar_t* p = path; *p != L'\0'; ++p) {
    if (*p == L'\\' || *p == L'/' || *p == L':') name = p + 1;
  }
  std::size_t keep = std::wcslen(name);
  // A leading dot names a file, not an extension.
  const wchar_t* dot = std::wcsrchr(name, L'.');
  if (dot != nullptr && dot != name) keep = static_cast<std::size_t>(dot - name);
  if (keep > ApplicationTitleCapacity - 1) keep = ApplicationTitleCapacity - 1;
  std::wmemcpy(out, name, keep);
  out[keep] = L'\0';
}

void ApplicationTitle(TitleChar* out) {
  out[0] = L'\0';
  wchar_t path[ShortPath];
  DWORD length = GetModuleFileNameW(nullptr, path, ShortPath);
  if (length == 0) return;
  if (length < ShortPath) {
    ApplicationTitleFromPath(path, out);
    return;
  }
  // The path was cut, and with it the name at its end.
  HANDLE heap = GetProcessHeap();
  auto* longPath = static_cast<wchar_t*>(HeapAlloc(heap, 0, LongestPath * sizeof(wchar_t)));
  if (longPath == nullptr) return;
  length = GetModuleFileNameW(nullptr, longPath, LongestPath);
  if (length != 0 && length < LongestPath) ApplicationTitleFromPath(longPath, out);
  HeapFree(heap, 0, longPath);
}

}  // namespace platform
