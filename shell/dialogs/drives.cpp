#include "shell/dialogs/drives.h"

#include <cctype>

#include "runtime/error/runtime_error.h"
#include "shell/dialogs/mess_box.h"
#include "shell/core/guard.h"
#include "shell/core/session.h"
#include "shell/util/text.h"

namespace zarn::dialogs {
namespace {

// A path that names no reachable place is no directory.
bool directory_exists(const runtime::disk::Disk& disk, const std::string& path) {
  try {
    return disk.is_directory(path);
  } catch (const runtime::RuntimeError&) {
    return false;
  }
}

bool has_drive_letter(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// "\\COMPUTER\SHARE" of a network path; empty for any other path.
std::string share_of(const std::string& path) {
  if (path.size() < 3 || path[0] != '\\' || path[1] != '\\') return {};
  const auto computer_end = path.find('\\', 2);
  if (computer_end == std::string::npos || computer_end == 2) return {};
  const auto share_end = path.find('\\', computer_end + 1);
  std::string share = path.substr(0, share_end);
  return share.size() > computer_end + 1 ? share : std::string();
}

void error_box(const std::string& line1, const std::string& line2) {
  mess_box(line1, line2, "", "", "", "", 64, t1250("systém ZARNUC: správa o chybe"));
}

// Creates the directory while _novzxx_ tells the error handler what was being done.
void create(runtime::disk::Disk& disk, const std::string& path) {
  Variables& vars = publics().vars;
  struct Flag {
    Variables& vars;
    explicit Flag(Variables& v) : vars(v) { vars.set("_novzxx_", Value::boolean(true)); }
    ~Flag() { vars.set("_novzxx_", Value::boolean(false)); }
  } flag(vars);
  core::guard([&] { disk.make_directory(path); });
}

}  // namespace

bool diskexis(const runtime::disk::Disk& disk, char letter) {
  const std::string drive(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  while (!disk.free_space(drive[0])) {
    if (mess_box(t1250("v mechanike ") + drive + t1250(": nie je disketa"), t1250("(disk, CD, DVD, ...) alebo"),
                 t1250("príslušné médium je chybné"), "", "", "", 65, t1250("Test disku")) != 1)
      return false;
  }
  return true;
}

bool creatdir(runtime::disk::Disk& disk, bool may_create, const std::string& path, bool quiet) {
  if (has_drive_letter(path) && !diskexis(disk, path[0])) return false;
  if (directory_exists(disk, path)) return true;
  if (may_create) {
    if (const std::string share = share_of(path);
        !share.empty() && !(disk.drives().has_share(share) && directory_exists(disk, share + "\\"))) {
      error_box(t1250("v sieti neexistuje príslušný disk, resp. počítač"), share);
      return false;
    }
    create(disk, path);
  } else if (!quiet) {
    error_box(t1250("neexistuje archívny adresár"), "");
  }
  return directory_exists(disk, path);
}

}  // namespace zarn::dialogs
