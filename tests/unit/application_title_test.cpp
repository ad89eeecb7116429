// The message windows' caption on Linux: the program's file name without
// its extension, whatever dots the name or its folders hold.
#include <gtest/gtest.h>

#include <string>

#include "platform/application_title.h"

namespace {

TEST(ApplicationTitle, DropsOnlyTheLastExtension) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/usr/bin/demon", "demon"},
      {"/opt/my.host.bin", "my.host"},  // only the last dot starts the extension
      {"a.b.c.d", "a.b.c"},
      {"/home/x/dir.d/host", "host"},  // a dot in a folder is no extension
      {"/tmp/.hidden", ".hidden"},     // a leading dot is the name
      {"/tmp/.hidden.bin", ".hidden"},
      {"/tmp/trailing.", "trailing"},
      {"/usr/bin/Демон.run", "Демон"},
      {"relative", "relative"},
  };
  for (const auto& c : cases) {
    platform::TitleChar title[platform::ApplicationTitleCapacity];
    platform::ApplicationTitleFromPath(c.path, title);
    EXPECT_EQ(std::string(title), c.title) << c.path;
  }
}

TEST(ApplicationTitle, IsCutToItsCapacity) {
  const std::string path = "/tmp/" + std::string(400, 'n') + ".bin";
  platform::TitleChar title[platform::ApplicationTitleCapacity];
  platform::ApplicationTitleFromPath(path.c_str(), title);
  EXPECT_EQ(std::string(title), std::string(platform::ApplicationTitleCapacity - 1, 'n'));
}

TEST(ApplicationTitle, OfThisProgram) {
  platform::TitleChar title[platform::ApplicationTitleCapacity];
  platform::ApplicationTitle(title);
  EXPECT_EQ(std::string(title), "kordun_platform_tests");
}

}  // namespace
