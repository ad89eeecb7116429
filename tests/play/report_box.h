// Finds the library's report box on the X server, for the programs that
// drive or measure the window.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

namespace demon_test {

// The id of the library's report box, or "". The box is named for the
// program in UTF-8, which xdotool's search does not read, so the X server's
// own list of windows is asked.
inline std::string ReportBox() {
  std::FILE* pipe = popen("xwininfo -root -children 2>/dev/null", "r");
  std::string id;
  char line[512];
  while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr)
    if (std::strstr(line, "\"demon\":") != nullptr) id = std::strtok(line, " ");
  if (pipe != nullptr) pclose(pipe);
  return id;
}

}  // namespace demon_test
