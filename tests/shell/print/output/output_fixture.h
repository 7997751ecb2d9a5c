// A session on a small installation with a browsed table POLOZKY (marks, a sum row), layouts
// made with the layout tools in the report directory, the dialog's choices as its private
// variables, and only the pseudo-printer "PDF" installed, which writes into the workspace.
#pragma once

#include <string>
#include <vector>

#include "runtime/expr/value.h"
#include "shell/print/output/print_output.h"
#include "tests/shell/tables/tables_fixture.h"

namespace output_test {

// The browsed table: kod "1".."6"; 2, 4 and 5 marked; 4 a sum row.
struct Item {
  const char* kod;
  const char* nazov;  // UTF-8
  bool marked, sum_row;
};
inline constexpr Item kItems[] = {
    {"1", "Jablko", false, false}, {"2", "Hruška", true, false},  {"3", "Slivka", false, false},
    {"4", "SúčetA", true, true},   {"5", "Marhuľa", true, false}, {"6", "Broskyňa", false, false},
};

class OutputTest : public TablesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The shell path of the report directory (meno_adr) and its host directory.
  std::string reports() const;
  std::string reports_host() const;
  std::string work_host() const;
  void set(const std::string& name, const zarn::expr::Value& value);
  void set_text(const std::string& name, const std::string& utf8);
  // The PDF files in the workspace, and the text of the one new since the last call.
  std::vector<std::string> pdfs() const;
  std::string new_pdf();
  // The names of kItems that the text holds.
  std::vector<std::string> items_in(const std::string& text) const;

  std::vector<std::string> seen_pdfs_;
};

// Layouts: a list of kod and nazov under a page header with zahlavie and the free line, and
// address-style labels three across.
// extra: a further field of the detail band.
void write_list_layout(const std::string& host_path, double detail_height_inches = 0.25, const std::string& extra = {});
void write_label_layout(const std::string& host_path);
// A table of `count` records NAZOV "Polozka 001" ... at the host path.
void write_long_table(const std::string& host_path, int count);

// pdftotext -bbox: each word with its left and top edge.
struct Word {
  std::string text;
  double x, y;
};
std::vector<Word> pdf_words(const std::string& pdf);

}  // namespace output_test
