#include "shell/util/file_stamp.h"

#include <ctime>

namespace zarn {

std::string subordtm(const runtime::disk::Disk& disk, const std::string& file) {
  const std::optional<std::time_t> modified = disk.file_time(file);
  if (!modified) return "9999123123:59:59";
  std::tm local{};
  localtime_r(&*modified, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H:%M:%S", &local);
  return text;
}

}  // namespace zarn
