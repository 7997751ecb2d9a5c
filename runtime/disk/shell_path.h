// Paths as the shell writes them: "C:\ZARN\VAVUVUZA\", "\ZARN\DATA", "DATA\X.DBF" or a network
// path "\\SERVER\SHARE\ZARN\". Parsing is pure text work; nothing here touches the disk.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runtime::disk {

struct ShellPath {
  // Exactly one of the two roots is set: a drive letter (upper case) or a network share.
  char drive = 0;
  std::string share;  // "\\SERVER\SHARE" in upper case
  std::vector<std::string> components;  // directories and the final name, "." and ".." resolved
  bool trailing_separator = false;       // the text ended in "\": it names a directory

  // Shell form: upper case, backslashes, a trailing backslash kept when the text had one.
  std::string text() const;
};

// Where a relative path starts: the current drive and its current directory ("\ZARN\PROGHLAV").
struct ShellLocation {
  char drive = 'C';
  std::string directory = "\\";
};

// Parses text against the current location. Returns nothing for a text that is no path: an
// empty text, a bad drive letter, a share without computer or share name, a ".." above the root,
// or a character that no file name of the shell may hold.
std::optional<ShellPath> parse_shell_path(const std::string& text, const ShellLocation& here);

// Upper case of the ASCII letters only; the shell's names are code page 1250 bytes and host file
// systems fold nothing else either.
std::string shell_upper(std::string text);

}  // namespace runtime::disk
