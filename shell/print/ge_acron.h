// Setting up the viewer: ge_acron looks for a viewer (automatically or with the user) and
// stores the command file through pokracuj and kontrola. The suite's own viewer zarnpdf in the
// host program directory is found first; the usual installation folders of other viewers are
// looked for on the drives of the drive list.
#pragma once

#include <optional>
#include <string>

namespace zarn::print {

// uge: automatic mode without a dialog; zu: in automatic mode, a failed search is told.
void ge_acron(bool uge, bool zu);

// The state the setup's steps share while it runs.
struct AcroSetup {
  std::string drives;   // "C:,D:"
  std::string path;     // the viewer program known or found; "" none
  bool searched = false;
  int scope = 3;
  bool stored = false;  // kontrola wrote the file
};
AcroSetup& acro_setup();

// uge2: store the path found; otherwise the user picks the program.
void pokracuj(bool uge2);
// Writes the command file for the current scope; true on success.
bool kontrola(const std::string& tmpl);

// The drive list: "C:", the current drive, each once, those whose free space cannot be read
// left out.
std::string drive_list();
// The searches of the setup over the drive list: the newest viewers (zarnpdf, the "DC"
// folders), and the versioned folders with the version part ("9.0", "5CE") of the one found.
std::optional<std::string> search_newest(const std::string& drives);
std::optional<std::pair<std::string, std::string>> search_versioned(const std::string& drives);

}  // namespace zarn::print
