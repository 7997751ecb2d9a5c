// The session publics: the state of one run that every procedure of the shell and of the module
// applications reads. Their names and the slot and position numbers are a fixed interface;
// positions count from 1.
//
// The publics live in the run's registry of memory variables under their own names ("zarn" an
// array of 22, "firmwork", "pathik0" .. "pathik24", "pathikico", "zarnprivc", "zarnprivd",
// "_xtabs" an array of 8), so that expressions and command texts read and write the same values
// as the typed accessors below. Nothing else holds a copy.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/disk/disk.h"
#include "shell/core/value.h"

namespace zarn {

// The four values fixed when the system is installed.
struct Installation {
  enum class Kind { kSingleUser, kNetwork, kHosted };
  Kind kind = Kind::kSingleUser;
  int code_page = 1250;            // 1250, 852 or 895: stamped into new tables
  std::string number = "0000";     // 4 characters
  std::string teskdir = "\\ZARN";  // root at a drive's root, no drive, no trailing "\"
};

inline constexpr int kZarnSlots = 22;
inline constexpr int kPathSlots = 25;
inline constexpr int kXtabs = 8;

// Names of the publics in the variable registry.
inline constexpr std::string_view kZarn = "zarn";
inline constexpr std::string_view kFirmwork = "firmwork";
inline constexpr std::string_view kPathikico = "pathikico";
inline constexpr std::string_view kZarnprivc = "zarnprivc";
inline constexpr std::string_view kZarnprivd = "zarnprivd";
inline constexpr std::string_view kXtabsName = "_xtabs";
std::string pathik_name(int slot);  // "pathik0" .. "pathik24"

// The session array: 22 slots of the types their numbers stand for, held by the array "zarn".
class ZarnSlots {
 public:
  explicit ZarnSlots(Variables& vars) : vars_(vars) {}
  ZarnSlots(const ZarnSlots&) = delete;
  ZarnSlots& operator=(const ZarnSlots&) = delete;

  Value& operator()(int slot);
  const Value& operator()(int slot) const;
  // Typed reads; a slot of another type is std::logic_error.
  bool logical(int slot) const { return typed(slot, expr::Type::kLogical).logical; }
  double number(int slot) const { return typed(slot, expr::Type::kNumeric).number; }
  const std::string& text(int slot) const { return typed(slot, expr::Type::kCharacter).text; }
  std::chrono::year_month_day date(int slot) const;
  // Rewrites a fixed-position text slot (7, 14, 15) around `pos`; the length never changes.
  void put(int slot, std::size_t pos, std::string_view value);

 private:
  const Value& typed(int slot, expr::Type type) const;
  Variables& vars_;
};

class Session {
 public:
  // Declares every public, empty: the session array's slots .F., the texts "".
  Session();
  Session(Session&& other) noexcept;
  Session& operator=(Session&& other) noexcept;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();
  // Every public declared anew and every other variable gone; the disk stays.
  void clear_publics();

  Variables vars;  // the publics, and the flags and metrics set by name; "undefined" is a state
  ZarnSlots zarn{vars};

  // Text publics; one that a command text turned into another type, or released, is
  // std::logic_error.
  std::string& firmwork() { return text(kFirmwork); }
  const std::string& firmwork() const { return text(kFirmwork); }
  std::string& pathik(int slot);
  const std::string& pathik(int slot) const;
  std::string& pathikico() { return text(kPathikico); }
  std::string& zarnprivc() { return text(kZarnprivc); }
  const std::string& zarnprivc() const { return text(kZarnprivc); }
  std::string& zarnprivd() { return text(kZarnprivd); }

  // The collation tables, built once; the array "_xtabs" shows the same texts to expressions.
  const std::array<std::string, kXtabs>& xtabs() const { return xtabs_; }
  const std::string& _xtabs(int n) const { return xtabs_.at(static_cast<std::size_t>(n - 1)); }
  void set_xtabs(std::array<std::string, kXtabs> tables);

  // The run's file system, built from the installation's drive map. Before one is set,
  // std::logic_error.
  runtime::disk::Disk& disk();
  bool has_disk() const { return disk_ != nullptr; }
  void set_disk(runtime::disk::DriveMap drives);

 private:
  std::string& text(std::string_view name);
  const std::string& text(std::string_view name) const;

  std::array<std::string, kXtabs> xtabs_;
  std::unique_ptr<runtime::disk::Disk> disk_;
};

// The publics of this process: one copy, shared by the shell and every module application.
Session& publics();

}  // namespace zarn
