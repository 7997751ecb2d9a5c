// A session on a minimal installation in a fresh directory, for the tests of the system tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/workarea/work_area.h"
#include "shell/tables/opener.h"
#include "tests/support/installation_dir.h"
#include "tests/support/temp_dir.h"

class TablesTest : public ::testing::Test {
 public:
  // The host path of a file below the root C:\ZARN\.
  std::string host(const std::string& below_root) const { return inst.host(below_root); }

 protected:
  void SetUp() override { start(); }
  void TearDown() override;
  // A new session on the installation (its code page and kind), in company FIRMA, work WORK.
  void start(int code_page = 1250, bool network = false);

  // Opens through the opener, exist_f as given.
  zarn::tables::OpenResult open(const std::string& alias, bool create = true, bool exclusive = false);
  runtime::workarea::WorkArea& area(const std::string& alias);
  TempDir tmp;
  InstallationDir inst{tmp.path()};
};

// A table written by the engine directly, as an older program left it.
void write_table(const std::string& path, const std::vector<runtime::dbf::FieldSpec>& fields,
                 const std::vector<std::vector<runtime::dbf::Value>>& records, int code_page = 1250,
                 uint8_t type_byte = 0x30);

// Runs a python3-dbf script (Debian's python3, which has it) and gives its standard output.
std::string python_dbf(const std::string& script);
// Perl XBase's listing of one tag: "HEADER key filter ..." then one line per key.
std::vector<std::string> xbase_tag(const std::string& table, const std::string& index, const std::string& tag,
                                   const std::string& type, const std::string& field);
