// The version resources of B_KORDUN.dll and demon.exe, read the way any
// Windows host reads them: GetFileVersionInfoW and VerQueryValueW.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

struct VersionInfo {
  std::vector<char> data;  // empty when the file has no version resource
  DWORD error = 0;
};

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Beside this program, as the build puts them.
std::wstring Beside(const std::wstring& name) {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  const std::wstring self(path.data(), length);
  return self.substr(0, self.find_last_of(L"\\/") + 1) + name;
}

VersionInfo Read(const std::wstring& name) {
  const std::wstring file = Beside(name);
  VersionInfo info;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) {
    info.error = GetLastError();
    return info;
  }
  info.data.resize(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, info.data.data())) {
    info.error = GetLastError();
    info.data.clear();
  }
  return info;
}

// A string of the US English, Unicode table, as UTF-8 (the values are ASCII).
std::string Value(const VersionInfo& info, const std::string& name) {
  const std::wstring path = L"\\StringFileInfo\\040904b0\\" + Wide(name);
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data.data(), path.c_str(), &value, &length) || value == nullptr)
    return "(missing)";
  const std::wstring text(static_cast<const wchar_t*>(value));
  return std::string(text.begin(), text.end());
}

struct Expected {
  const wchar_t* file;
  const char* originalName;
  const char* description;
  DWORD fileType;
};

constexpr Expected Files[] = {
    {L"B_KORDUN.dll", "B_KORDUN.dll", "B_KORDUN, Maxwell's demon chamber library", VFT_DLL},
    {L"demon.exe", "demon.exe", "demon, the host of the B_KORDUN chamber library", VFT_APP},
};

TEST(VersionResource, NamesTheFileAndTheProjectVersion) {
  for (const Expected& expected : Files) {
    SCOPED_TRACE(expected.originalName);
    const VersionInfo info = Read(expected.file);
    ASSERT_FALSE(info.data.empty()) << "Windows error " << info.error;

    void* fixedValue = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data.data(), L"\\", &fixedValue, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(fixedValue);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    const DWORD high = MAKELONG(KORDUN_VERSION_MINOR, KORDUN_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, KORDUN_VERSION_PATCH);
    EXPECT_EQ(fixed.dwFileVersionMS, high);
    EXPECT_EQ(fixed.dwFileVersionLS, low);
    EXPECT_EQ(fixed.dwProductVersionMS, high);
    EXPECT_EQ(fixed.dwProductVersionLS, low);
    EXPECT_EQ(fixed.dwFileType, expected.fileType);

    EXPECT_EQ(Value(info, "FileVersion"), KORDUN_VERSION);
    EXPECT_EQ(Value(info, "ProductVersion"), KORDUN_VERSION);
    EXPECT_EQ(Value(info, "ProductName"), "B_KORDUN");
    EXPECT_EQ(Value(info, "OriginalFilename"), expected.originalName);
    EXPECT_EQ(Value(info, "FileDescription"), expected.description);
  }
}

}  // namespace
