// The publics as the start creates them: their values at creation, firmwork as installed and
// as the login completes it, the publics that live only while the shell starts, the launch
// parameter line and the root a start uses.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/session.h"
#include "shell/util/variables.h"

namespace zarn {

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

// The publics that live only while the shell starts, as variables of the run: "starty" (an
// array of 25: per path slot, drive + teskdir + "\"), "defpriv", "arfi", "jazyky", "p12" (the
// 6th launch parameter, a drive) and "teskdir" (the installation's root directory).
class StartPublics {
 public:
  // std::logic_error when they were not created, or were released.
  explicit StartPublics(Session& s);

  std::string& starty(int slot);  // slot 0 .. 24
  void set_starty(const std::array<std::string, kPathSlots>& drives);
  std::string& defpriv() { return text("defpriv"); }
  std::string& p12() { return text("p12"); }
  std::string& teskdir() { return text("teskdir"); }
  bool arfi() const { return flag("arfi"); }
  bool jazyky() const { return flag("jazyky"); }
  void set_arfi(bool on);
  void set_jazyky(bool on);

 private:
  std::string& text(std::string_view name);
  bool flag(std::string_view name) const;
  Session& s_;
};
bool has_start_publics(const Session& s);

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

// Declares the publics and fills the values they have at creation: the
// session array, firmwork up to the start directory, _xtabs. `inst` carries
// the root and kind as resolve_root found them. The launch checks run after
// it, in the start sequence. Variables set before are gone; the session's disk stays.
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
