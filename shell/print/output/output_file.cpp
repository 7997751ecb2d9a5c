#include "shell/print/output/output_file.h"

#include "shell/core/session.h"
#include "shell/dialogs/drives.h"
#include "shell/dialogs/mess_box.h"
#include "shell/util/text.h"

namespace zarn::print {

std::string output_file_name(const std::string& name, const std::string& workspace) {
  std::string file = trim(name);
  bool has_drive = file.size() >= 2 && file[1] == ':';
  if (has_drive || (!file.empty() && file[0] == '\\')) return file;
  return workspace + file;
}

std::optional<std::string> output_file(const std::string& print_subor1) {
  Session& s = publics();
  runtime::disk::Disk& disk = s.disk();
  std::string file = output_file_name(print_subor1, s.pathik(4));
  if (trim(file).empty() || file.back() == '\\') return std::nullopt;
  std::string full = disk.full_path(file);
  if (!dialogs::diskexis(disk, full[0])) return std::nullopt;
  std::string directory = full.substr(0, full.rfind('\\') + 1);
  if (!dialogs::creatdir(disk, true, directory)) return std::nullopt;
  if (disk.exists(full) &&
      mess_box(t1250("Výstupný súbor"), full, t1250("už existuje."), t1250("Prepísať ho?"), "", "", 36,
               t1250("Tlač do súboru")) != 6)
    return std::nullopt;
  return full;
}

}  // namespace zarn::print
