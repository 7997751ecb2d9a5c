#include "shell/tables/upgrade.h"

#include <algorithm>

#include "runtime/dbf/codepage.h"
#include "runtime/disk/exclusive_claim.h"
#include "runtime/disk/host_path.h"
#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"
#include "shell/core/clock.h"
#include "shell/core/session.h"
#include "shell/startup/zarnpubl.h"
#include "shell/tables/catalogue.h"
#include "shell/tables/opener.h"
#include "shell/tables/user_table.h"
#include "shell/util/text.h"

namespace zarn::tables {

namespace {

constexpr int kUpgradeFailed = 9999;

std::optional<int64_t>& write_budget() {
  static std::optional<int64_t> budget;
  return budget;
}

std::string base_name(const std::string& host_path) {
  const auto slash = host_path.find_last_of('/');
  std::string name = host_path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
  return upper(name);
}

bool plain_fields(const std::vector<runtime::dbf::FieldSpec>& fields) {
  return std::all_of(fields.begin(), fields.end(), [](const runtime::dbf::FieldSpec& f) {
    return f.type == 'C' || f.type == 'N' || f.type == 'D' || f.type == 'L';
  });
}

// Both files are in one code page, so texts (the user table's scrambled fields too) pass
// between them as bytes.
runtime::dbf::OpenOptions exclusive_open() {
  runtime::dbf::OpenOptions o;
  o.exclusive = true;
  return o;
}

// Builds the new table under a temporary name beside the old one, copying its records, while
// the old one is claimed. `after_copy` may change the new table's records. Returns the
// temporary file's path; on failure it is removed and the error thrown.
std::string build_replacement(const std::string& host_path, const std::vector<runtime::dbf::FieldSpec>& fields,
                              int installation_code_page,
                              const std::function<void(runtime::dbf::Table&)>& after_copy = {}) {
  // Under the claim nobody else upgrades the table: what an upgrade that was killed left beside
  // it goes first.
  for (const std::string& stale : runtime::disk::temporaries_beside(host_path)) runtime::disk::remove_file(stale);
  auto old = runtime::dbf::Table::open(host_path, exclusive_open());
  const uint32_t count = old->record_count();
  int code_page = old->code_page();
  if (code_page == 0) code_page = installation_code_page;
  runtime::disk::TemporaryFile temporary = runtime::disk::create_temporary_beside(host_path);
  temporary.file.close();
  try {
    runtime::dbf::CreateOptions options;
    options.code_page = code_page;
    options.type_byte = type_byte_for(code_page, plain_fields(fields));
    auto fresh = runtime::dbf::Table::create(temporary.path, fields, options);
    if (auto& budget = write_budget()) {
      fresh->set_write_budget_for_testing(*budget);
      budget.reset();
    }
    fresh->append_from(*old);
    if (after_copy) after_copy(*fresh);
    if (fresh->record_count() != count)
      throw runtime::RuntimeError(kUpgradeFailed, upgrade_failure_text(host_path) + ": " +
                                                      std::to_string(fresh->record_count()) + " of " +
                                                      std::to_string(count) + " records copied");
    fresh->close();
    return temporary.path;
  } catch (...) {
    runtime::disk::remove_file(temporary.path);
    throw;
  }
}

// The temporary table takes the name: under claims of both files, so that nobody who opened
// the old table since the copy loses writes.
void put_in_place(const std::string& temporary, const std::string& host_path) {
  try {
    runtime::disk::rename_claimed(temporary, host_path);
    runtime::disk::sync_directory_of(host_path);
  } catch (...) {
    runtime::disk::remove_file(temporary);
    throw;
  }
}

// A failure of the copy itself (a full disk, a value that does not fit) is the upgrade's
// failure; a claim refused (1705, 3) says who holds the table and passes as it is.
template <class F>
void as_upgrade(const std::string& host_path, F&& f) {
  try {
    f();
  } catch (const runtime::RuntimeError& e) {
    if (e.number() == runtime::error::kAccessDenied || e.number() == runtime::error::kFileInUse ||
        e.number() == kUpgradeFailed)
      throw;
    throw runtime::RuntimeError(kUpgradeFailed, upgrade_failure_text(host_path) + ": " + e.what());
  }
}

}  // namespace

std::string upgrade_failure_text(const std::string& host_path) {
  return t1250("nepodarilo sa zmodifikovať súbor ") + base_name(host_path) + ".DBF";
}

void set_upgrade_write_budget_for_testing(std::optional<int64_t> bytes) { write_budget() = bytes; }

void transfor(const std::string& host_path, const std::vector<runtime::dbf::FieldSpec>& fields,
              int installation_code_page) {
  as_upgrade(host_path, [&] {
    std::string temporary;
    {
      auto claim = runtime::disk::claim_exclusively(host_path);
      temporary = build_replacement(host_path, fields, installation_code_page);
    }
    put_in_place(temporary, host_path);
  });
}

namespace {

// The rights column of a new module: the first user gets all rights when he has any right
// beside the modules 7, 8, 27 and 28, else only the modules of companies, works, settings and
// archive; other users get defpriv; list entries stay empty.
void fill_rights_column(runtime::dbf::Table& t, const std::string& column) {
  const int col = t.field_index(column);
  const int zoznam = t.field_index("zoznam");
  const int privilegia = t.field_index("privilegia");
  if (col < 0 || zoznam < 0 || privilegia < 0) return;
  const std::string defpriv = has_start_publics(publics()) ? StartPublics(publics()).defpriv() : "A";
  const int width = t.field(col).width;
  bool first = true;
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    if (t.value(zoznam).as_logical()) continue;
    std::string letter = defpriv;
    if (first) {
      const std::string rights = t.value(privilegia).as_text();
      bool other = false;
      for (size_t i = 0; i < rights.size(); ++i)
        if (rights[i] == 'A' && i + 1 != 7 && i + 1 != 8 && i + 1 != 27 && i + 1 != 28) other = true;
      const std::string up = upper(column);
      const bool own = up == "ZARNFI" || up == "ZARNWO" || up == "RAZOVI" || up == "ZARNAR";
      letter = other || own ? "A" : "N";
      first = false;
    }
    t.replace(col, runtime::dbf::Value::text(std::string(static_cast<size_t>(width), letter.empty() ? 'A' : letter[0])));
  }
}

// Every user record gets the audit fields of the user who inserted the column.
void stamp_audit_fields(runtime::dbf::Table& t) {
  const int kodik = t.field_index("kodik"), datik = t.field_index("datik"), casik = t.field_index("casik");
  const int zoznam = t.field_index("zoznam");
  if (kodik < 0 || datik < 0 || casik < 0) return;
  const std::string code = audit_user(), time = audit_time();
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    if (zoznam >= 0 && t.value(zoznam).as_logical()) continue;
    t.replace(kodik, runtime::dbf::Value::text(code));
    t.replace(datik, runtime::dbf::Value::date(static_cast<int32_t>(core::today())));
    t.replace(casik, runtime::dbf::Value::text(time));
  }
}

}  // namespace

void roztahuj(const std::string& host_path, const std::string& index_host_path, const std::string& nm, int ix,
              char zt, int zd, int installation_code_page) {
  as_upgrade(host_path, [&] {
    std::string temporary;
    {
      auto claim = runtime::disk::claim_exclusively(host_path);
      std::vector<runtime::dbf::FieldSpec> fields;
      {
        // Under the claim nobody else upgrades the table: what an upgrade that was killed left beside
  // it goes first.
  for (const std::string& stale : runtime::disk::temporaries_beside(host_path)) runtime::disk::remove_file(stale);
  auto old = runtime::dbf::Table::open(host_path, exclusive_open());
        fields = old->structure();
      }
      const bool appended = ix >= static_cast<int>(fields.size());
      const auto at = fields.begin() + std::min<std::ptrdiff_t>(ix, static_cast<std::ptrdiff_t>(fields.size()));
      fields.insert(at, runtime::dbf::FieldSpec{nm, zt, zd, 0});
      temporary = build_replacement(host_path, fields, installation_code_page, [&](runtime::dbf::Table& t) {
        if (appended) fill_rights_column(t, nm);
        stamp_audit_fields(t);
      });
      if (!index_host_path.empty() && runtime::disk::path_exists(index_host_path))
        runtime::disk::remove_file(index_host_path);
    }
    put_in_place(temporary, host_path);
  });
}

}  // namespace zarn::tables
