// A company of one installation for the error handler's tests: its directories on drive C:, the
// program directory (the build's bin) on P:, the publics the handler and the journal read, a
// fixed clock, the handler installed and every message box answered from a script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/expr/value.h"
#include "shell/core/call_chain.h"
#include "shell/core/clock.h"
#include "shell/core/guard.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/errors/zarn_err.h"
#include "shell/util/text.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace zarn::errors::testing {

// 24.12.2026 10:11:12
inline int64_t fixed_now() {
  return expr::julian_day(2026, 12, 24) * expr::kMsPerDay + (10 * 3600 + 11 * 60 + 12) * 1000LL;
}

// Every flag a case may set, released after each.
inline const std::vector<std::string> kFlags = {
    "err_hand",  "_no27",        "num_over", "pt",      "cichyba",  "zmazat",
    "_novzxx_",  "poc_opak_108", "zarnnaz",  "m_ciast", "m_chyba",  "koncit",
    "noncopy",   "nonhlavicka",  "tlacparo", "_decl",   "err_opak", "_c_h_y_b_a",
    "c_v_e_r_z", "som_zac",      "app_name", "ret_name"};

inline void install_handler_once() {
  static const bool installed = (install_error_handler(), true);
  (void)installed;
}

struct Company {
  TempDir dir;

  Company() {
    for (const char* sub : {"jour", "data", "work", "pomocne"})
      std::filesystem::create_directories(dir.file(sub));
    runtime::disk::DriveMap drives;
    drives.map_drive('C', dir.path());
    drives.map_drive('P', ZARN_BIN_DIR);
    Session& s = publics();
    s.set_disk(drives);
    s.pathik(1) = "C:\\DATA\\";
    s.pathik(3) = "C:\\POMOCNE\\";
    s.pathik(4) = "C:\\WORK\\";
    s.pathik(7) = "P:\\";
    s.pathik(8) = "C:\\JOUR\\";
    s.zarn(2) = Value::numeric(1200);
    s.zarn(5) = Value::boolean(false);
    s.zarn(6) = Value::character("tester  ");
    s.firmwork() = pad("LW0000", 36) + "FIRMA   WORK    2.60 " + pad("C:\\", 17);
    install_handler_once();
    core::set_clock(fixed_now);
    MessBoxSeam::reset();
    MessBoxSeam::record(true);
  }
  ~Company() {
    core::work_areas().close_all();
    for (const std::string& flag : kFlags) publics().vars.release(flag);
    core::set_clock({});
    MessBoxSeam::record(false);
    MessBoxSeam::reset();
  }

  std::string journal_file() const { return dir.file("jour/xjournal.dbf"); }

  // The journal's records as python3-dbf reads them, each its fields in table order.
  std::vector<std::vector<std::string>> journal() const {
    if (!std::filesystem::exists(journal_file())) return {};
    ChildResult r =
        run_child("/usr/bin/python3",
                  {ZARN_SOURCE_DIR "/tests/shell/errors/read_journal.py", journal_file()});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < r.out.size()) {
      std::size_t end = r.out.find('\n', start);
      if (end == std::string::npos) end = r.out.size();
      std::vector<std::string> fields;
      std::string line = r.out.substr(start, end - start);
      std::size_t from = 0;
      for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
        fields.push_back(line.substr(from, tab - from));
      fields.push_back(line.substr(from));
      rows.push_back(fields);
      start = end + 1;
    }
    return rows;
  }
};

// How a guarded statement ended: "went on" after it (tries 1), "retried" and went on (tries >
// 1), or "ended" (an end returned to the frame of the shell's main procedure).
struct Outcome {
  std::string how;
  int tries = 0;
};

// Runs the statement (given its attempt number, from 1) under the handler, inside the shell's
// main procedure and a program "uloz" that is the statement's.
inline Outcome run_in_shell(const std::function<void(int attempt)>& statement) {
  Outcome o;
  const bool finished = core::frame(kShellMain, [&] {
    core::ChainLevel program("uloz");
    core::guard([&] { statement(++o.tries); });
    o.how = o.tries > 1 ? "retried" : "went on";
  });
  if (!finished) o.how = "ended";
  return o;
}

}  // namespace zarn::errors::testing
