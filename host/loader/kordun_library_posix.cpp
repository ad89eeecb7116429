#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "host/language/system_error.h"
#include "host/language/text.h"
#include "host/loader/kordun_library.h"

namespace demon {
namespace {

// Why the file at path cannot be a whole shared library, or "" when it may
// be one (or cannot be read: dlopen then names the reason). The loader maps
// the segments its program headers name without checking that the file
// holds them, and touching a page past the end of the file kills the
// process with SIGBUS: a truncated library must be refused before dlopen.
std::string WhyNotWhole(const std::string& path) {
  errno = 0;
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  // dlopen's own words for a missing file are English whatever the locale.
  if (!file) return errno == ENOENT ? SystemErrorText(ENOENT) : "";
  const auto size = static_cast<uint64_t>(file.tellg());
  ElfW(Ehdr) header{};
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(&header), sizeof header))
    return size < 4 || std::memcmp(&header, ELFMAG, SELFMAG) != 0
               ? ""
               : std::string(Tr("the file is truncated"));
  // Anything else that is not ELF is dlopen's to name.
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32))
    return "";
  if (header.e_phentsize != sizeof(ElfW(Phdr)) ||
      header.e_phoff + uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)) > size)
    return Tr("the file is truncated (it ends before its program headers)");
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  file.seekg(static_cast<std::streamoff>(header.e_phoff));
  if (!file.read(reinterpret_cast<char*>(segments.data()),
                 static_cast<std::streamsize>(segments.size() * sizeof(ElfW(Phdr)))))
    return Tr("the file is truncated (it ends before its program headers)");
  for (const ElfW(Phdr) & segment : segments) {
    if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
    if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset)
      return Format(Tr("the file is truncated ({size} bytes, but a segment ends at {end})"),
                    {{"size", std::to_string(size)},
                     {"end", std::to_string(uint64_t{segment.p_offset} + segment.p_filesz)}});
  }
  return "";
}

}  // namespace

LoadResult LoadKordunLibrary(const std::string& path) {
  LoadResult result;
  // dlopen would search the library path for a bare name; a name without a
  // slash is meant as a file in the working directory.
  const std::string target = path.find('/') == std::string::npos ? "./" + path : path;
  if (const std::string why = WhyNotWhole(target); !why.empty()) {
    result.error = CannotLoad(path, why);
    return result;
  }
  void* handle = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    result.error = CannotLoad(path, reason ? reason : Tr("unknown error"));
    return result;
  }
  // The handle is kept open for the life of the process: blocks the library
  // handed out stay readable, and the exports stay callable.
  void* begin = dlsym(handle, "M_BEGIN");
  void* step = dlsym(handle, "M_RAB");
  void* struk = dlsym(handle, "STRUK");
  result.error = MissingExportError(path, begin != nullptr, step != nullptr, struk != nullptr);
  if (!result.error.empty()) {
    dlclose(handle);
    return result;
  }
  result.library.begin = reinterpret_cast<KordunBeginProc>(begin);
  result.library.step = reinterpret_cast<KordunStepProc>(step);
  result.library.struk = static_cast<TStatusBlock**>(struk);
  result.library.path = path;
  return result;
}

}  // namespace demon
