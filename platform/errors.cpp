#include <cerrno>

#include "platform/platform.h"

namespace platform {

// The C library's error numbers are the same words on either system; a
// number one system does not have is left out there.
Trouble TroubleOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return Trouble::Missing;
    case EACCES:
    case EPERM:
      return Trouble::Denied;
    case EROFS:
      return Trouble::ReadOnly;
#ifdef ETXTBSY
    case ETXTBSY:
#endif
    case EBUSY:
      return Trouble::InUse;
#ifdef EDQUOT
    case EDQUOT:
#endif
    case ENOSPC:
      return Trouble::DiskFull;
    default:
      return Trouble::Other;
  }
}

}  // namespace platform
