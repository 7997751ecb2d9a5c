#include "shell/print/viewer_start.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <cctype>

#include "runtime/error/error_table.h"
#include "runtime/error/runtime_error.h"
#include "runtime/ui/qt_text.h"
#include "shell/core/session.h"

namespace zarn::print {

namespace {

std::string& program_directory() {
  static std::string dir;
  return dir;
}

bool has_drive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// Host paths are file names of the host system: shell texts (1250) become its UTF-8 there.
QString host_text(const std::string& shell_text) { return ui::qs(shell_text); }

}  // namespace

std::string host_program_directory() {
  if (!program_directory().empty()) return program_directory();
  return QCoreApplication::applicationDirPath().toStdString();
}

void set_host_program_directory(const std::string& dir) { program_directory() = dir; }

std::string viewer_host_path(const std::string& program) {
  if (has_drive(program)) {
    try {
      return publics().disk().host_path(program).string();
    } catch (const ::runtime::RuntimeError&) {
      return {};
    }
  }
  std::string host = host_text(program).toStdString();
  if (!host.empty() && host.front() == '/') return host;
  return host_program_directory() + "/" + host;
}

void start_viewer(const std::string& host_program, const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  if (!QProcess::startDetached(QString::fromStdString(host_program), list))
    throw ::runtime::RuntimeError(::runtime::error::kFileNotFound, host_program);
}

}  // namespace zarn::print

#include "runtime/disk/host_path.h"
#include "shell/print/acro_scope.h"
#include "shell/util/text.h"

namespace zarn::print {

bool program_exists(const std::string& program) {
  std::string host = viewer_host_path(program);
  return !host.empty() && ::runtime::disk::path_exists(host) && !::runtime::disk::is_directory(host);
}

bool program_in_base_directory(const std::string& program) {
  std::string base = base_directory();
  if (has_drive(program)) return inside_directory(program, base);
  try {
    return inside_directory(viewer_host_path(program), publics().disk().host_path(base).string());
  } catch (const ::runtime::RuntimeError&) {
    return false;
  }
}

}  // namespace zarn::print
