#include <unistd.h>

#include <string>
#include <vector>

#include "host/loader/executable_directory.h"

namespace demon {

std::string ExecutableDirectory() {
  // /proc/self/exe names the binary itself, symbolic links resolved, which
  // argv[0] does not when demon is started through PATH or a link.
  std::vector<char> buffer(4096);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
  const std::string path(buffer.data(), static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace demon
