#include "tests/shell/tables/tables_fixture.h"

#include <sstream>

#include "runtime/disk/drive_map.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/tables/maintenance_session.h"
#include "shell/tables/opener_state.h"
#include "tests/support/child_process.h"

void TablesTest::start(int code_page, bool network) {
  zarn::Installation i;
  i.code_page = code_page;
  i.kind = network ? zarn::Installation::Kind::kNetwork : zarn::Installation::Kind::kSingleUser;
  runtime::disk::DriveMap drives;
  drives.map_drive('C', tmp.path());
  zarn::tables::start_maintenance_session(i, drives);
  zarn::tables::enter_company("FIRMA", "WORK");
  zarn::MessBoxSeam::reset();
  zarn::MessBoxSeam::record(true);
  // No box may wait for a hand: one that no queued answer takes gets its default button.
  zarn::dialogs::set_unattended([](const zarn::MessBoxCall&, int) {});
}

void TablesTest::TearDown() {
  zarn::core::work_areas().close_all();
  zarn::MessBoxSeam::reset();
  zarn::MessBoxSeam::record(false);
  zarn::dialogs::set_unattended({});
}

zarn::tables::OpenResult TablesTest::open(const std::string& alias, bool create, bool exclusive) {
  zarn::tables::set_exist_f(create);
  return zarn::tables::zarn_ot_(alias, exclusive);
}

runtime::workarea::WorkArea& TablesTest::area(const std::string& alias) {
  auto* a = zarn::core::work_areas().find(alias);
  if (!a) throw std::runtime_error(alias + " is not open");
  return *a;
}

void write_table(const std::string& path, const std::vector<runtime::dbf::FieldSpec>& fields,
                 const std::vector<std::vector<runtime::dbf::Value>>& records, int code_page, uint8_t type_byte) {
  runtime::dbf::CreateOptions o;
  o.code_page = code_page;
  o.type_byte = type_byte;
  auto t = runtime::dbf::Table::create(path, fields, o);
  for (const auto& r : records) t->append(r);
}

std::string python_dbf(const std::string& script) {
  ChildResult r = run_child("/usr/bin/python3", {"-c", script});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  return r.out;
}

std::vector<std::string> xbase_tag(const std::string& table, const std::string& index, const std::string& tag,
                                   const std::string& type, const std::string& field) {
  ChildResult r = run_child("/usr/bin/perl", {std::string(ZARN_SOURCE_DIR) + "/tests/runtime/index/xbase_tag.pl", table,
                                              index, tag, type, field});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
