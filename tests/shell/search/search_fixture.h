// A browse of the price list SKLAD as a module builds it, with a column of every kind and index
// tags that the search may or may not use:
//
//   rec  KOD  NAZOV      CENA    DATUM       AKTIV
//   1    K01  Novák       10.00  05.01.2024  .T.
//   2    K02  Brezina     20.00  01.02.2024  .F.
//   3    K03  NOVÝ DOM   150.00  05.01.2024  .T.
//   4    K04  Adam        30.00  10.03.2024  .T.
//   5    K05  nováčik    200.00  01.04.2024  .F.
//   6    K06  Cyril       20.00  01.02.2024  .T.
//
// Columns 1..5 are KOD, NAZOV, CENA, DATUM, AKTIV; `tags` gives robflt4 of each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/workarea/work_area.h"
#include "shell/browse/mojgrid.h"
#include "shell/forms/form_classes.h"
#include "tests/support/temp_dir.h"

namespace search_test {

struct SearchSetup {
  std::vector<std::string> tags = {"KOD", "", "", "", ""};
  std::string order;    // the browse's order at the start; "" natural
  std::string filter;   // the table's filter at the start
  std::string marked;   // record numbers marked at the start, as digits
  int go_to_column = 0; // pomocne_ro(6)
  bool show = true;
};

struct SearchBrowse {
  explicit SearchBrowse(const SearchSetup& setup = {});
  ~SearchBrowse();
  TempDir dir;
  zarn::browse::Mojgrid* grid = nullptr;
  std::unique_ptr<zarn::forms::Zarnfitform> form;
  std::string path;
  runtime::workarea::WorkArea& area();
  uint32_t recno();  // 0 at the end of the file
  // The grid's cursor to the column (from 1), the focus in the grid.
  void to_column(int column);
  void key(const char* name);
  // The record numbers the browse shows, in its order.
  std::string shown();
};

// The modules' search form of the collation key, CSXF5, given or taken away.
void provide_csxf5(bool on);

// Key names typed one after the other into whatever has the focus.
void keys(const std::vector<std::string>& names);
// Text typed into the focus.
void type(const std::string& utf8);
// The text of the line edit named `name` in the form, as UTF-8, trimmed.
std::string box_text(QWidget& form, const char* name);

}  // namespace search_test
