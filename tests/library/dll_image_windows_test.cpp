// B_KORDUN.dll as a file: its export table, the addresses the loader gives
// for each export, its hardening flags and the DLLs it needs.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "tests/library/loaded_library.h"
#include "tests/library/pe_image.h"

namespace {

using kordun_test::PeImage;

const kordun_test::LoadedLibrary& Kordun() { return kordun_test::LoadKordun(KORDUN_LIBRARY_PATH); }

class DllImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Kordun().error, "");
    image_ = kordun_test::ReadPeImage(Kordun().file);
    ASSERT_EQ(image_.error, "") << Kordun().file.string();
  }
  PeImage image_;
};

const struct {
  const char* name;
  uint32_t ordinal;
} Exports[] = {{"M_RAB", 1}, {"M_BEGIN", 2}, {"STRUK", 3}};

TEST_F(DllImageTest, ExportsExactlyTheThreeNamesWithTheirOrdinals) {
  std::map<std::string, uint32_t> ordinals;
  for (const auto& [name, entry] : image_.exports) ordinals[name] = entry.ordinal;
  std::map<std::string, uint32_t> expected;
  for (const auto& e : Exports) expected[e.name] = e.ordinal;
  EXPECT_EQ(ordinals, expected);
  // No export by ordinal only, hidden from the names.
  EXPECT_EQ(image_.exportedFunctions, 3u);
}

TEST_F(DllImageTest, NameOrdinalAndTableGiveTheSameAddress) {
  const auto module = static_cast<HMODULE>(Kordun().handle);
  const auto base = reinterpret_cast<uintptr_t>(module);
  for (const auto& e : Exports) {
    const auto byName = reinterpret_cast<uintptr_t>(GetProcAddress(module, e.name));
    const auto byOrdinal = reinterpret_cast<uintptr_t>(
        GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(e.ordinal))));
    ASSERT_NE(byName, 0u) << e.name;
    EXPECT_EQ(byOrdinal, byName) << e.name;
    EXPECT_EQ(byName - base, image_.exports[e.name].rva) << e.name;
  }
  // The pointers the tests drive are the ones found by ordinal.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(Kordun().struk) - base, image_.exports["STRUK"].rva);
}

TEST_F(DllImageTest, IsAHardened32BitDll) {
  EXPECT_EQ(image_.machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_NE(image_.characteristics & IMAGE_FILE_DLL, 0);
  const struct {
    uint16_t flag;
    const char* name;
  } flags[] = {{IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE, "DYNAMIC_BASE"},
               {IMAGE_DLLCHARACTERISTICS_NX_COMPAT, "NX_COMPAT"}};
  for (const auto& f : flags) EXPECT_NE(image_.dllCharacteristics & f.flag, 0) << f.name;
  // Without relocations a DYNAMIC_BASE image cannot be moved after all.
  EXPECT_TRUE(image_.hasRelocations);
}

TEST_F(DllImageTest, ImportsOnlyTheSystemsOwnDlls) {
  // Anything else (libgcc_s_dw2-1.dll, libstdc++-6.dll, libssp-0.dll,
  // libwinpthread-1.dll) would have to ship beside the DLL.
  const std::string system[] = {"kernel32.dll", "user32.dll", "advapi32.dll", "msvcrt.dll"};
  ASSERT_FALSE(image_.imports.empty());
  for (std::string name : image_.imports) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool known = std::find(std::begin(system), std::end(system), name) != std::end(system);
    EXPECT_TRUE(known || name.rfind("api-ms-win-", 0) == 0) << name;
  }
}

}  // namespace
