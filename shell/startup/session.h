// The session publics: the state of one run that every procedure of the
// shell and of the module applications reads. Their names and the slot and
// position numbers are a fixed interface; positions count from 1.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/util/variables.h"

namespace zarn {

// The four values fixed when the system is installed.
struct Installation {
  enum class Kind { single_user, network, hosted };
  Kind kind = Kind::single_user;
  int code_page = 1250;            // 1250, 852 or 895: stamped into new tables
  std::string number = "0000";     // 4 characters
  std::string teskdir = "\\ZARN";  // root at a drive's root, no drive, no trailing "\"
};

// What the main procedure hands to the start.
struct Launch {
  std::string line;         // the launch parameter line: seven fields joined by TAB
  std::string start_drive;  // "C:"
  std::string start_dir;    // the directory current when the program started
  std::chrono::year_month_day today{};
};

// The root a start uses. A hosted installation lives under "\" + number +
// teskdir when "\" + number exists on the drive; otherwise it runs as not
// hosted when the plain root exists. Nothing when neither exists: the start
// ends without a message.
struct Root {
  std::string teskdir;
  bool hosted = false;
};
std::optional<Root> resolve_root(const Installation& inst, std::string_view drive,
                                 const std::function<bool(const std::string& path)>& dir_exists);

// Field n (1..7) of a launch parameter line; empty when missing.
std::string launch_field(std::string_view line, int n);

// The session array: 22 slots of the types their numbers stand for.
class ZarnSlots {
 public:
  Value& operator()(int slot);
  const Value& operator()(int slot) const;
  // Typed reads; a slot of another type is std::logic_error.
  bool logical(int slot) const { return typed(slot, expr::Type::Logical).logical; }
  double number(int slot) const { return typed(slot, expr::Type::Numeric).number; }
  const std::string& text(int slot) const { return typed(slot, expr::Type::Character).text; }
  std::chrono::year_month_day date(int slot) const;
  // Rewrites a fixed-position text slot (7, 14, 15) around `pos`.
  void put(int slot, std::size_t pos, std::string_view value);

 private:
  const Value& typed(int slot, expr::Type type) const;
  std::array<Value, 22> slots_{};
};

// The publics that live only while the shell starts.
struct StartPublics {
  std::array<std::string, 25> starty;  // per path slot: drive + teskdir + "\"
  std::string defpriv = "A";
  bool arfi = false;
  bool jazyky = false;
  std::string p12;      // the 6th launch parameter (drive)
  std::string teskdir;  // the installation's root directory
};

// Button and row metrics of the forms, numbers measured by the run time.
struct Metrics {
  double vyska_cmd = 0;
  double sirka_cmd = 0;
  double vyska_riad = 0;
  double v_riad = 0;
};

// Names of by-name variables of the start.
inline constexpr std::string_view kMetricNames[] = {"vyska_cmd", "sirka_cmd", "vyska_riad", "v_riad"};
inline constexpr std::string_view kExistF = "exist_f";
inline constexpr std::string_view kUzExistF = "uz_exist_f";

struct Session {
  ZarnSlots zarn;
  std::string firmwork;
  std::array<std::string, 25> pathik;  // pathik0 .. pathik24
  std::string pathikico;
  std::string zarnprivc;
  std::string zarnprivd;
  std::array<std::string, 8> xtabs;  // _xtabs(1) .. _xtabs(8) at [0] .. [7]
  std::optional<StartPublics> start;
  Variables vars;  // flags and metrics set by name; "undefined" is a state

  const std::string& _xtabs(int n) const { return xtabs.at(static_cast<std::size_t>(n - 1)); }
};

// The publics of this process.
Session& publics();

// Declares the publics and fills the values they have at creation: the
// session array, firmwork up to the start directory, _xtabs. `inst` carries
// the root and kind as resolve_root found them. The launch checks run after
// it, in the start sequence.
void zarnpubl(Session& s, const Installation& inst, const Launch& launch);
// firmwork as installed: kind, code page, installation number, version.
void zarngene(Session& s, const Installation& inst);

// Login: the company and work codes go in at position 37 (the version and the
// start directory move to 53 and 58); then "|" and the list entry's name at 75.
void firmwork_set_company_work(Session& s, std::string_view company, std::string_view work);
void firmwork_set_list_entry(Session& s, std::string_view name);

void create_start_publics(Session& s, const Installation& inst, const Launch& launch);
void release_start_publics(Session& s);
void define_metrics(Variables& vars, const Metrics& m);
void release_metrics(Variables& vars);

// A two-digit year in the window that starts at `first_year` (zarn(9)).
int expand_year(int yy, int first_year);

inline constexpr std::string_view kVersion = "2.60";
inline constexpr std::size_t kFirmworkBeforeLogin = 58;
inline constexpr std::size_t kFirmworkAfterLogin = 74;
inline constexpr std::size_t kFirmworkWithEntry = 105;

}  // namespace zarn
