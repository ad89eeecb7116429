#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/application_title.h"

namespace platform {

void ApplicationTitleFromPath(const TitleChar* path, TitleChar* out) {
  const char* slash = std::strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  std::size_t keep = std::strlen(name);
  // Only the last dot starts the extension ("my.host.bin" is "my.host"),
  // and a leading dot names a hidden file, not an extension.
  const char* dot = std::strrchr(name, '.');
  if (dot != nullptr && dot != name) keep = static_cast<std::size_t>(dot - name);
  if (keep > ApplicationTitleCapacity - 1) keep = ApplicationTitleCapacity - 1;
  std::memcpy(out, name, keep);
  out[keep] = '\0';
}

void ApplicationTitle(TitleChar* out) {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length > 0) {
    path[length] = '\0';
    ApplicationTitleFromPath(path, out);
    return;
  }
  ApplicationTitleFromPath(program_invocation_short_name, out);
}

}  // namespace platform
