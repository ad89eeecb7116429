// Which outputs would land in one file, and which names promise the wrong
// format: decided before any run.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "host/output/output_paths.h"
#include "tests/host/demon_process.h"

namespace {

using demon::NamedOutput;

TEST(OutputClash, NamesBothOptionsOfOneFileHoweverItIsSpelled) {
  demon_test::ScratchFolder folder;
  const std::string dir = folder.Path().string();
  demon_test::WriteFile(folder.File("real.csv"), "");
  std::filesystem::create_symlink(folder.File("real.csv"), folder.File("link.csv"));
  std::filesystem::create_symlink(folder.File("later.csv"), folder.File("dangling.csv"));
  std::filesystem::create_directory(folder.File("sub"));
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::string a, b;
    bool clash;
  };
  const Case cases[] = {
      {"same", "same", true},
      {"x", "./x", true},
      {"x", here + "/x", true},
      {dir + "/sub/../run.csv", dir + "/run.csv", true},
      {dir + "/link.csv", dir + "/real.csv", true},
      {dir + "/dangling.csv", dir + "/later.csv", true},
      {"-", "-", true},
      {"a.csv", "b.csv", false},
      {"-", "./-", false},  // a file named '-' in the current folder is not standard output
      {"", "", false},      // neither asked for
      {dir + "/sub/run.csv", dir + "/run.csv", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " | " + c.b);
    const std::array<NamedOutput, 3> outputs = {NamedOutput{"--csv", c.a},
                                                NamedOutput{"--plot", "elsewhere.svg"},
                                                NamedOutput{"--json", c.b}};
    const std::string message = demon::OutputClash(outputs);
    if (!c.clash) {
      EXPECT_EQ(message, "");
      continue;
    }
    EXPECT_NE(message.find("--csv"), std::string::npos) << message;
    EXPECT_NE(message.find("--json"), std::string::npos) << message;
    EXPECT_EQ(message.find("--plot"), std::string::npos) << message;
  }
}

TEST(ExtensionProblem, AcceptsOnlyTheFormatsExtensionsInAnyCase) {
  constexpr std::array<std::string_view, 1> svg = {".svg"};
  for (const char* good : {"run.svg", "RUN.SVG", "a/b.Svg", ".svg"})
    EXPECT_EQ(demon::ExtensionProblem(good, svg, "SVG"), "") << good;
  for (const char* bad : {"x.png", "run", "run.svg.txt", "svg", "x.sv"}) {
    const std::string message = demon::ExtensionProblem(bad, svg, "SVG");
    EXPECT_NE(message.find(".svg"), std::string::npos) << bad << ": " << message;
    EXPECT_NE(message.find(std::string("'") + bad + "'"), std::string::npos) << message;
  }
}

}  // namespace
