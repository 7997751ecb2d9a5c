#include "runtime/ui/file_list.h"

#include <cctype>

#include "runtime/disk/disk.h"
#include "runtime/expr/text.h"
#include "runtime/ui/qt_text.h"

namespace zarn::ui {
namespace {

std::string with_slash(std::string dir) {
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

bool is_root(const std::string& dir) { return dir.size() <= 3; }  // "C:\"

std::string parent_of(const std::string& dir) {
  std::string d = dir.substr(0, dir.size() - 1);
  return d.substr(0, d.rfind('\\') + 1);
}

}  // namespace

bool folder_or_drive_row(std::string_view row) {
  return (!row.empty() && row[0] == '[') || (row.size() >= 2 && row[1] == ':');
}

FileListBox::FileListBox(runtime::disk::Disk& disk, QWidget* parent) : QListWidget(parent), disk_(disk) {}

void FileListBox::show_directory(const std::string& shell_dir, const std::string& extension) {
  dir_ = with_slash(disk_.full_path(shell_dir));
  extension_ = expr::upper_1250(extension);
  clear();
  if (!is_root(dir_)) addItem(QStringLiteral("[..]"));
  std::vector<std::string> files;
  for (const auto& e : disk_.list(dir_)) {
    std::string name = expr::upper_1250(e.name);
    if (e.directory) {
      addItem(qs("[" + name + "]"));
      continue;
    }
    size_t dot = name.rfind('.');
    if (!extension_.empty() && (dot == std::string::npos || name.substr(dot + 1) != extension_)) continue;
    files.push_back(name);
  }
  for (const auto& f : files) addItem(qs(f));
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (disk_.drives().has_drive(letter)) addItem(qs(std::string(1, letter) + ":"));
  if (count() > 0) setCurrentRow(0);
}

bool FileListBox::take(const QString& row) {
  std::string r = to1250(row);
  if (!folder_or_drive_row(r)) return true;
  if (r == "[..]") show_directory(parent_of(dir_), extension_);
  else if (r[0] == '[') show_directory(dir_ + r.substr(1, r.size() - 2), extension_);
  else show_directory(std::string(1, r[0]) + ":\\", extension_);
  return false;
}

std::string FileListBox::path_of(const QString& row) const { return dir_ + to1250(row); }

}  // namespace zarn::ui
