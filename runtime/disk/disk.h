// The shell's file system: shell paths with drive letters, the current drive and directory, and
// every operation on files and directories the shell makes. Only this layer turns a shell path
// into a host path; each component is looked up without regard to letter case, because old
// installations hold upper-case names and new ones lower-case names.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/disk/drive_map.h"
#include "runtime/disk/host_file.h"
#include "runtime/disk/shell_path.h"

namespace runtime::disk {

// Attributes as the shell knows them. On Linux: read-only = the owner may not write,
// hidden = the name begins with ".", system = never set.
struct DirEntry {
  std::string name;  // as stored on the host
  bool directory = false;
  bool read_only = false;
  bool hidden = false;
  bool system = false;
  std::uintmax_t size = 0;
  std::time_t modified = 0;
};

class Disk {
 public:
  explicit Disk(DriveMap map);

  const DriveMap& drives() const { return map_; }
  char current_drive() const { return here_.drive; }
  // "C:\ZARN\PROGHLAV\": the current drive and directory, upper case, ending in "\".
  std::string current_directory() const;
  // Makes an existing directory current (and its drive the current drive); 202 otherwise.
  void set_current_directory(const std::string& shell_dir);

  // The path's host form. Throws 202 (invalid path) for a text that is no path or lies on no
  // mapped drive. Components that do not exist yet are named in lower case.
  std::filesystem::path host_path(const std::string& shell) const;
  // The shell form of a path ("C:\ZARN\DATA\X.DBF"), relative texts resolved; throws 202.
  std::string full_path(const std::string& shell) const;

  bool exists(const std::string& shell) const;
  bool is_directory(const std::string& shell) const;
  bool drive_ready(char letter) const;
  std::optional<std::uintmax_t> free_space(char letter) const;
  std::optional<std::time_t> file_time(const std::string& shell) const;
  // Entries of a directory, "." and ".." left out, sorted by name.
  std::vector<DirEntry> list(const std::string& shell_dir) const;

  // Failures are run-time errors: 202 invalid path, 1705 access denied, 56 disk full, 1 missing.
  // A file is removed, renamed or replaced only under an exclusive claim (exclusive_claim.h):
  // while another process has it open as a table these throw 1705, while this process has it
  // open 3.
  void make_directory(const std::string& shell_dir);
  void remove_file(const std::string& shell);
  void remove_directory(const std::string& shell_dir);
  void rename(const std::string& from, const std::string& to);
  // A new file that must not exist yet (7 when it does), open for reading and writing.
  File create_new_file(const std::string& shell);
  // Writes the file anew as replace_file (replace_file.h) does: the old content or the new.
  void replace_file(const std::string& shell, const std::function<void(File&)>& write);
  void copy_file(const std::string& from, const std::string& to);
  // Moves a file into the desktop's trash (the freedesktop.org trash of the user), from where the
  // user can restore it, under the same claim as remove_file.
  void move_to_trash(const std::string& shell);

 private:
  ShellPath parse(const std::string& shell) const;
  std::filesystem::path resolve(const ShellPath& path) const;

  DriveMap map_;
  ShellLocation here_;
};

}  // namespace runtime::disk
