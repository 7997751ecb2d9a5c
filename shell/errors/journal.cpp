#include "shell/errors/journal.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <new>

#include "runtime/error/runtime_error.h"
#include "runtime/expr/date_text.h"
#include "runtime/expr/value.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/call_chain.h"
#include "shell/core/clock.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/tesklock.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::errors {
namespace {

using runtime::dbf::FieldSpec;
namespace dbf = runtime::dbf;

constexpr double kProgramVersion = 2.60;

// The run's number in the module's working period: year + month / 100.
double rokmes() {
  const std::optional<std::string> app = text(publics().vars, "app_name");
  if (!app) return 0;
  const std::string code = upper(trim(*app));
  std::string year_name, month_name;
  if (code == "IM") {
    year_name = "zprok";
    month_name = "zpmes";
  } else if (code == "MY" || code == "PO" || code == "JA") {
    year_name = lower(code) + "rok";
    month_name = lower(code) + "mes";
  } else {
    return 0;
  }
  const std::optional<double> year = number(publics().vars, year_name);
  const std::optional<double> month = number(publics().vars, month_name);
  if (!year || !month) return 0;
  return *year + *month / 100;
}

std::string running_code() {
  const std::optional<std::string> app = text(publics().vars, "app_name");
  return app ? upper(trim(*app)) : std::string();
}

// The date of the running application file: the module's file, the invoice bank program for
// "_FA_", the shell's own program file otherwise.
dbf::Value application_date() {
  Session& s = publics();
  if (!s.has_disk()) return dbf::Value::date(0);
  const std::string code = running_code();
  std::string file = "zarn";
  if (code == "_FA_")
    file = "fa_banka.app";
  else if (!code.empty())
    file = "zarn" + lower(code) + ".app";
  try {
    const std::optional<std::time_t> modified = s.disk().file_time(s.pathik(7) + file);
    if (!modified) return dbf::Value::date(0);
    std::tm local{};
    localtime_r(&*modified, &local);
    return dbf::Value::date(static_cast<int32_t>(
        expr::julian_day(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)));
  } catch (const runtime::RuntimeError&) {
    return dbf::Value::date(0);
  }
}

std::string user_code() {
  const Value& v = publics().zarn(6);
  return v.type == expr::Type::kCharacter ? v.text : std::string();
}

int installation_code_page() {
  const std::string letter = at(publics().firmwork(), 2);
  if (letter == "L") return 852;
  if (letter == "D") return 895;
  return 1250;
}

// Opens the journal in the lowest free work area, created first when missing. False when there
// is no journal directory yet or the file cannot be had.
bool open_journal() {
  Session& s = publics();
  if (!s.has_disk() || trim(s.pathik(8)).empty()) return false;
  const std::string shell_path = s.pathik(8) + std::string(kJournalFile);
  runtime::disk::Disk& disk = s.disk();
  if (!disk.is_directory(s.pathik(8))) return false;
  const std::string host = disk.host_path(shell_path).string();
  if (!disk.exists(shell_path))
    dbf::Table::create(host, journal_structure(),
                       {.type_byte = 0x30, .code_page = installation_code_page()});
  runtime::workarea::WorkAreas& areas = core::work_areas();
  areas.select(0);
  areas.use(host, {.alias = std::string(kJournalAlias), .exclusive = !tables::network_installation()});
  return true;
}

void append_entry(dbf::Table& table, std::string_view miesto, std::string_view pozn, bool chyba,
                  bool novap) {
  const int64_t now = core::now_ms();
  table.append({
      dbf::Value::text(pad("ZARN" + running_code(), 8)),
      dbf::Value::number(rokmes()),
      dbf::Value::number(kProgramVersion),
      application_date(),
      dbf::Value::text(pad(at(publics().firmwork(), 53, 5), 8)),
      dbf::Value::text(pad(miesto, 10)),
      dbf::Value::text(pad(pozn, 80)),
      dbf::Value::logical(chyba),
      dbf::Value::logical(novap),
      dbf::Value::text(pad(user_code(), 8)),
      dbf::Value::date(static_cast<int32_t>(now / expr::kMsPerDay)),
      dbf::Value::text(expr::time_text(now % expr::kMsPerDay)),
  });
}

}  // namespace

std::vector<FieldSpec> journal_structure() {
  return {
      {"APLIK", 'C', 8, 0}, {"ROKMES", 'N', 7, 2},  {"VER", 'N', 5, 2},   {"D_VER", 'D', 0, 0},
      {"C_VER", 'C', 8, 0}, {"MIESTO", 'C', 10, 0}, {"POZN", 'C', 80, 0}, {"CHYBA", 'L', 0, 0},
      {"NOVAP", 'L', 0, 0}, {"KODIK", 'C', 8, 0},   {"DATIK", 'D', 0, 0}, {"CASIK", 'C', 8, 0},
  };
}

bool journal_open() { return core::work_areas().used(kJournalAlias); }

bool journalx(std::string_view miesto, std::string_view pozn, bool chyba) {
  runtime::workarea::WorkAreas& areas = core::work_areas();
  const int was = areas.selected();
  struct Reselect {
    runtime::workarea::WorkAreas& areas;
    int was;
    ~Reselect() { areas.select(was); }
  } reselect{areas, was};
  try {
    bool novap = false;
    if (!journal_open()) {
      if (!open_journal()) return false;
      novap = true;
    }
    areas.select(kJournalAlias);
    if (!tables::tesklock(true, kJournalAlias)) return false;
    dbf::Table& table = areas.current_area().table();
    try {
      append_entry(table, miesto, pozn, chyba, novap);
    } catch (...) {
      table.unlock_all();
      throw;
    }
    table.unlock_all();
    return true;
  } catch (const runtime::RuntimeError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool journalx(double miesto, std::string_view pozn, bool chyba) {
  char text[32];
  std::snprintf(text, sizeof text, "%6.0f", miesto);
  return journalx(std::string_view(text), pozn, chyba);
}

std::string call_chain_line(int number, int skip) {
  char depth[16];
  std::snprintf(depth, sizeof depth, "%5d", core::call_chain().depth());
  std::string line = std::to_string(number) + depth + ": " + core::call_chain().line(skip);
  if (line.size() > 80) line.resize(80);
  return line;
}

bool xjr(int number, int skip) { return journalx("err_out", call_chain_line(number, skip), true); }

}  // namespace zarn::errors
