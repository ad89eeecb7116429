#include <cerrno>

#include "host/language/system_error.h"
#include "host/language/text.h"

namespace demon {

const char* CommonErrorText(int error) {
  // The errors a user meets with demon's files, in demon's own catalogs:
  // the system has them in few languages (Windows' C run-time in English
  // only, glibc only where the locale is installed).
  switch (error) {
    case ENOENT:
      return Tr("no such file or folder");
    case EACCES:
    case EPERM:
      return Tr("permission denied");
    case EISDIR:
      return Tr("it is a folder");
    case ENOTDIR:
      return Tr("a part of the path is not a folder");
    case ENOSPC:
      return Tr("no space left on the device");
    case EROFS:
      return Tr("the file system is read-only");
    case ENAMETOOLONG:
      return Tr("the name is too long");
    default:
      return nullptr;
  }
}

}  // namespace demon
