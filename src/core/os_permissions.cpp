#include "core/os_permissions.h"

#include <sys/stat.h>

namespace os {

Status KeepExecutePermission(const RecordFile& source, RecordFile& target) {
  if (source.fd < 0 || target.fd < 0) return kFileNotOpen;
  struct stat from {};
  struct stat to {};
  if (fstat(source.fd, &from) != 0 || fstat(target.fd, &to) != 0) return kAccessDenied;
  struct Class {
    mode_t read, execute;
  };
  constexpr Class kClasses[] = {{S_IRUSR, S_IXUSR}, {S_IRGRP, S_IXGRP}, {S_IROTH, S_IXOTH}};
  mode_t added = 0;
  for (const Class& c : kClasses) {
    if ((from.st_mode & c.execute) != 0 && (to.st_mode & c.read) != 0) added |= c.execute;
  }
  if ((to.st_mode & added) == added) return kOk;
  if (fchmod(target.fd, (to.st_mode & 07777) | added) != 0) return kAccessDenied;
  return kOk;
}

}  // namespace os
