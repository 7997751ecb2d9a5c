#include "runtime/disk/host_error.h"

#include <cerrno>
#include <cstring>

#include "runtime/error/runtime_error.h"

namespace runtime::disk {

int error_number_of(int err, int otherwise) {
  switch (err) {
    case ENOENT: return error::kFileNotFound;
    case EACCES:
    case EPERM: return error::kAccessDenied;
    case EROFS: return error::kWriteError;  // a write-protected disk
    case ENOTDIR:
    case ENAMETOOLONG:
    case EISDIR:
    case ELOOP: return error::kInvalidPath;
    case ENOSPC:
    case EDQUOT: return error::kDiskFull;
    case EEXIST: return error::kFileExists;
    case ENOTEMPTY:  // a directory that still holds files
    case EBUSY: return error::kFileInUse;
    default: return otherwise;
  }
}

void throw_host_error(int err, int otherwise, const std::string& path, const char* operation) {
  std::string detail = path;
  detail += " (";
  detail += operation;
  detail += ": ";
  detail += std::strerror(err);
  detail += ')';
  throw RuntimeError(error_number_of(err, otherwise), detail);
}

void throw_host_error(const std::error_code& ec, int otherwise, const std::string& path,
                      const char* operation) {
  if (ec.category() == std::generic_category() || ec.category() == std::system_category())
    throw_host_error(ec.value(), otherwise, path, operation);
  throw RuntimeError(otherwise, path + " (" + operation + ": " + ec.message() + ")");
}

}  // namespace runtime::disk
