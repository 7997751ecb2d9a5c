// The installation settings file "zarn.conf": what is fixed when the system is installed on a
// machine. Lines of "key = value" under section headers; blank lines and lines starting with
// "#" are ignored; keys are lower case; a key or section that is not listed here, a repeated
// key, or a value out of its range is an error naming the file and the line.
//
//   [installation]
//   kind = network               single_user, network or hosted
//   code_page = 1250             1250, 852 or 895: stamped into new tables
//   number = 0001                four digits
//   root = \ZARN                 the root directory on each drive: "\" first, none last
//
//   [drives]                     a drive letter or a network share, and its host directory
//   C = /srv/zarn/c
//   \\SERVER\DATA = /mnt/data
//
//   [service]                    the service entry of the login
//   user = zarnuc
//   salt = 9f2c...               hex; the word and number themselves are never stored:
//   digest = 51e0...             only a salted, stretched SHA-256 of them
//
//   [print]
//   pdf_directory = C:\ZARN\PDF   where the printer "PDF" writes its jobs; the user's
//                                workspace when not set
//
//   [scramble]                   the user table's scrambling, seven amounts each
//   base = 11 23 37 5 17 29 41
//   step = 7 3 13 19 11 5 17
//
// Every section may be left out; its values then have their defaults (no drives, no service
// entry). The writer writes every value, so that a file written once is complete.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/disk/drive_map.h"
#include "shell/core/scramble_shifts.h"
#include "shell/core/session.h"

namespace zarn::core {

inline constexpr std::string_view kSettingsFile = "zarn.conf";
inline constexpr std::string_view kSettingsVariable = "ZARN_SETTINGS";

// The service entry: launch fields 1 to 3 equal to the installation's user code, word and
// number. The word and the number are kept as a salted digest only.
struct ServiceEntry {
  std::string user = "zarnuc";
  std::string salt;    // hex
  std::string digest;  // hex

  static ServiceEntry make(std::string user, std::string_view word, std::string_view number);
  bool matches(std::string_view user, std::string_view word, std::string_view number) const;
};

struct InstallationSettings {
  Installation installation;
  std::vector<std::pair<std::string, std::string>> drives;  // "C" or "\\SERVER\SHARE", host directory
  std::optional<ServiceEntry> service;
  ScrambleShifts shifts;
  std::string pdf_directory;  // a shell path; "" not set

  runtime::disk::DriveMap drive_map() const;
};

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a settings text; `source` names it in errors ("/srv/zarn/zarn.conf").
InstallationSettings parse_settings(std::string_view text, const std::string& source);
std::string format_settings(const InstallationSettings& settings);

// The file itself. Reading a missing or unreadable file is a SettingsError; writing replaces the
// file whole (a reader sees the old or the new one).
InstallationSettings read_settings(const std::string& host_path);
void write_settings(const std::string& host_path, const InstallationSettings& settings);

// Where the settings are: the file that $ZARN_SETTINGS names (it must exist), else "zarn.conf"
// in `start_dir` or the nearest of its parents that has one; nothing when there is none.
std::optional<std::string> find_settings(const char* variable, const std::string& start_dir);

// The session's drive map from the settings: the run's Disk; and the run's service entry.
void apply_settings(Session& session, const InstallationSettings& settings);
// The service entry of the settings last applied (the login compares launch fields with it).
const std::optional<ServiceEntry>& service_entry();
// The PDF printer's directory of the settings last applied ("" not set).
const std::string& pdf_directory_setting();

}  // namespace zarn::core
