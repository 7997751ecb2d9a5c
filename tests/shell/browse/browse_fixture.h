// A browse as a module builds it: a shared table CENNIK, the descriptor, a full-screen browse form
// with its grid, and module procedures that write what they were called with into a log.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/browse/mojgrid.h"
#include "shell/forms/form_classes.h"
#include "tests/support/temp_dir.h"

namespace browse_test {

struct BrowseSetup {
  int records = 6;
  std::string marked = "2";        // record numbers marked at the start, as digits
  std::string commands = "EAMX";   // pomocne_ro(3)
  bool deletion = false;           // pomocne_ro(8)
  bool sum_rows = false;           // the table has SUCET_RIAD (true for records 3 and 4)
  std::string block;               // the block expression
  std::optional<bool> edit_look;   // forced on or off
  std::string grid_name = "grdgrid1";
  bool show = true;
  BrowseSetup& with(const std::string& c, bool del = false, int n = 6) {
    commands = c;
    deletion = del;
    records = n;
    return *this;
  }
};

struct Browse {
  explicit Browse(const BrowseSetup& setup = {});
  ~Browse();
  TempDir dir;
  zarn::browse::Mojgrid* grid = nullptr;
  std::unique_ptr<zarn::forms::Zarnfitform> form;
  std::string path;
  std::string log;  // "vyber:E invent:TT tlac ..." 
  // One mark sign per record: "*" marked, "." not.
  std::string marks();
  uint32_t recno();  // 0 at the end of the file
  void key(const char* name);
};

}  // namespace browse_test
