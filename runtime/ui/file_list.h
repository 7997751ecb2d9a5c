// A list of the files of a directory of the drive layer, as pick lists show it: "[..]" for the
// parent directory, "[NAME]" for each subdirectory, the files, then a row "C:" for each mapped
// drive. Choosing a folder or drive row moves the list; only a file row is a choice.
#pragma once

#include <QListWidget>
#include <string>
#include <string_view>

namespace runtime::disk {
class Disk;
}

namespace zarn::ui {

// Folder rows begin with "[", drive rows have ":" as their second character.
bool folder_or_drive_row(std::string_view row);

class FileListBox : public QListWidget {
  Q_OBJECT

 public:
  FileListBox(runtime::disk::Disk& disk, QWidget* parent = nullptr);

  // Lists the directory (a shell path); files whose extension is `extension` only, when given.
  void show_directory(const std::string& shell_dir, const std::string& extension = {});
  const std::string& directory() const { return dir_; }
  // Takes the row: a folder or drive row moves the list and gives false, a file row gives true.
  bool take(const QString& row);
  // The shell path of a file row.
  std::string path_of(const QString& row) const;

 private:
  runtime::disk::Disk& disk_;
  std::string dir_, extension_;
};

}  // namespace zarn::ui
