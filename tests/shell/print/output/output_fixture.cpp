/*
 * Builds the small installation that the output tests print from and reads back the PDFs they
 * make. SetUp writes the table and both layouts to disk, opens and marks the table, and then sets
 * the shell variables that the print procedures read as the dialog's choices. A test changes some
 * of these, prints, and takes the result through new_pdf, which remembers the files already seen,
 * so it has to be called once after each print. TearDown releases the variables, because they live
 * in the session and not in the fixture.
 */
#include "tests/shell/print/output/output_fixture.h"

#include <algorithm>
#include <filesystem>

#include "runtime/report/layout.h"
#include "runtime/report/layout_edit.h"
#include "runtime/report/printer_catalogue.h"
#include "runtime/ui/cp1250.h"
#include "shell/browse/descriptor.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "tests/runtime/report/report_fixture.h"
#include "tests/support/child_process.h"

namespace output_test {

namespace {

using namespace runtime::report;
namespace fs = std::filesystem;

// The sources are UTF-8 while tables and shell variables hold code page 1250, so text passes
// through here on its way in.
std::string sk(const char* utf8) { return zarn::text::utf8_to_cp1250(utf8); }

// Returns the record number of the new field, so that the caller can set further properties on it.
size_t field(Layout& l, size_t band, double x, double y, double w, const std::string& expr) {
  size_t r = add_object(l, band, ObjectType::kField, x, y, w, 1900);
  l.set_text(r, "EXPR", expr);
  return r;
}

// The names the dialog leaves to the output, released after each test.
const char* kChoices[] = {"meno_obrazu", "meno_adr", "ako_tl", "int_od", "int_do", "str_od", "str_do",
                          "print_subor1", "tl_panel", "mod_rep", "mod_txt", "net", "vypnet", "subort",
                          "fro_mode", "frq_mode", "als", "als_rec", "als_flt", "als_ord", "zahlavie",
                          "pocet_stran", "velk_zahl_r", "citlaczahl", "citlaccislostr", "print_1", "print_2",
                          "print_1_x", "print_2_x", "app_name", "proc_vytlac", "ci_pocet_stran",
                          "robflt0", "robflt1", "robflt2", "robflt3", "robflt4", "pomocne_ro", "robflt_poc",
                          "robflt_por", "_no27"};

}  // namespace

// Heights are given in inches and turned into layout units here, whereas the field positions below
// are already in units.
void write_list_layout(const std::string& host_path, double detail_height, const std::string& extra) {
  Layout l = Layout::create_new(false);
  size_t header = add_band(l, BandCode::kPageHeader, 0.7 * kUnitsPerInch);
  size_t detail = add_band(l, BandCode::kDetail, detail_height * kUnitsPerInch);
  size_t footer = add_band(l, BandCode::kPageFooter, 0.3 * kUnitsPerInch);
  field(l, header, 0, 0, 70000, "zahlavie");
  size_t free_line = field(l, header, 0, 2500, 70000, "print_1");
  // The free line has a print condition: it appears just when print_1_x is true.
  l.set_text(free_line, "SUPEXPR", "print_1_x");
  field(l, detail, 0, 0, 8000, "kod");
  field(l, detail, 9000, 0, 40000, "ALLTRIM(nazov)");
  // The name field ends at 9000 + 40000 = 49000, so the extra field at 50000 stands clear of it.
  if (!extra.empty()) field(l, detail, 50000, 0, 20000, extra);
  // The page number is numeric, so STR turns it into text and ALLTRIM drops the padding: page 3
  // prints "Strana 3".
  field(l, footer, 0, 0, 30000, "\"Strana \" + ALLTRIM(STR(_PAGENO))");
  l.write(host_path);
}

void write_label_layout(const std::string& host_path) {
  Layout l = Layout::create_new(true);
  const double width = 2.4 * kUnitsPerInch;
  set_label_columns(l, 3, width, 0.1 * kUnitsPerInch);
  size_t detail = add_band(l, BandCode::kDetail, 1.0 * kUnitsPerInch);
  // Starting at 1000 and being 2000 narrower than the label leaves a margin of 1000 on both sides.
  field(l, detail, 1000, 1000, width - 2000, "ALLTRIM(nazov)");
  field(l, detail, 1000, 3500, width - 2000, "\"Kod \" + ALLTRIM(kod)");
  l.write(host_path);
}

// Numbers start at 1 and the name is padded to three digits, so record 7 is "Polozka 007". A count
// of 0 gives a table without records.
void write_long_table(const std::string& host_path, int count) {
  std::vector<std::vector<runtime::dbf::Value>> records;
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Polozka %03d", i);
    records.push_back({runtime::dbf::Value::text(std::to_string(i)), runtime::dbf::Value::text(name)});
  }
  write_table(host_path, {{"KOD", 'C', 6}, {"NAZOV", 'C', 30}}, records);
}

std::vector<Word> pdf_words(const std::string& pdf) {
  ChildResult r = run_child("/usr/bin/pdftotext", {"-bbox", pdf, "-"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  // <word xMin="56.693" yMin="60.119" xMax="..." yMax="...">Jablko</word>
  auto attribute = [](const std::string& tag, const std::string& name) {
    // The search includes the equals sign and the quote, and the number is read from just behind
    // them up to the closing quote. An attribute that is absent counts as 0.
    size_t at = tag.find(name + "=\"");
    return at == std::string::npos ? 0.0 : std::stod(tag.substr(at + name.size() + 2));
  };
  std::vector<Word> words;
  // Each round takes the tag up to its bracket, then the text up to the end tag, and goes on from
  // there. The words come out in the order pdftotext wrote them.
  for (size_t at = 0; (at = r.out.find("<word ", at)) != std::string::npos;) {
    size_t text = r.out.find('>', at) + 1, end = r.out.find("</word>", text);
    std::string tag = r.out.substr(at, text - at);
    words.push_back({r.out.substr(text, end - text), attribute(tag, "xMin"), attribute(tag, "yMin")});
    at = end;
  }
  return words;
}

void OutputTest::SetUp() {
  TablesTest::SetUp();
  zarn::Session& s = zarn::publics();
  // The report directory lies inside the workspace, and both must exist before the table and
  // layouts are written and before the workspace is searched for PDFs.
  fs::create_directories(reports_host());
  fs::create_directories(work_host());
  std::vector<std::vector<runtime::dbf::Value>> records;
  for (const Item& item : kItems)
    records.push_back({runtime::dbf::Value::text(item.kod), runtime::dbf::Value::text(sk(item.nazov)),
                       runtime::dbf::Value::logical(item.sum_row)});
  std::string table = reports_host() + "/POLOZKY.DBF";
  write_table(table, {{"KOD", 'C', 6}, {"NAZOV", 'C', 30}, {"SUCET_RIAD", 'L', 1}}, records);
  auto& area = zarn::core::work_areas().use(table, {.alias = "POLOZKY"});
  // Records count from 1 and kItems from 0, so record 2 takes its mark from kItems[1], Hruška.
  for (uint32_t r = 1; r <= std::size(kItems); ++r)
    if (kItems[r - 1].marked) {
      area.go_to(r);
      area.table().mark_deleted();
    }
  // Marking has moved the record pointer, so it is put back to the first record for the test.
  area.go_to(1);
  write_list_layout(reports_host() + "/ZOZNAM.FRX");
  write_label_layout(reports_host() + "/STITKY.LBX");
  use_printer_source(listed_printers({}, ""));

  set_text("app_name", "DM");
  set_text("meno_adr", reports());
  set_text("meno_obrazu", "ZOZNAM.FRX");
  set("ako_tl", zarn::expr::Value::numeric(1, 0));
  set_text("als", "polozky");
  set("fro_mode", zarn::expr::Value::boolean(false));
  set("net", zarn::expr::Value::boolean(false));
  set("tl_panel", zarn::expr::Value::boolean(false));
  set("str_od", zarn::expr::Value::numeric(1, 0));
  set("str_do", zarn::expr::Value::numeric(9999, 0));
  (void)s;
}

void OutputTest::TearDown() {
  // The variables go before the base class takes the session down. Releasing a fixed list also
  // covers names that a test set by itself.
  for (const char* name : kChoices) zarn::publics().vars.release(name);
  use_printer_source(listed_printers({}, ""));
  TablesTest::TearDown();
}

std::string OutputTest::reports() const { return zarn::publics().pathik(4) + "OBRAZY\\"; }
std::string OutputTest::reports_host() const { return work_host() + "/obrazy"; }
// The trailing slash is cut off so that the paths built from this one have a single separator.
std::string OutputTest::work_host() const {
  std::string p = zarn::publics().disk().host_path(zarn::publics().pathik(4)).string();
  while (!p.empty() && p.back() == '/') p.pop_back();
  return p;
}

void OutputTest::set(const std::string& name, const zarn::expr::Value& value) { zarn::publics().vars.set(name, value); }
// Takes UTF-8, as written in the tests, and stores the text in the shell's code page.
void OutputTest::set_text(const std::string& name, const std::string& utf8) {
  set(name, zarn::expr::Value::character(sk(utf8.c_str())));
}

std::vector<std::string> OutputTest::pdfs() const {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(work_host()))
    if (entry.path().extension() == ".pdf") out.push_back(entry.path().string());
  // A directory is listed in no defined order, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// Compares the present files with those of the previous call and then keeps the present list. Two
// prints before one call, or a call without a print, fail the check; with none the result is an
// empty path, with several it is the first by name.
std::string OutputTest::new_pdf() {
  std::vector<std::string> now = pdfs(), fresh;
  for (const std::string& p : now)
    if (std::find(seen_pdfs_.begin(), seen_pdfs_.end(), p) == seen_pdfs_.end()) fresh.push_back(p);
  seen_pdfs_ = now;
  EXPECT_EQ(fresh.size(), 1u) << "one new PDF";
  return fresh.empty() ? std::string() : fresh.front();
}

// The names come back in the order of kItems, not of the text, and once at most, so this shows
// which items were printed but not their order or repeats.
std::vector<std::string> OutputTest::items_in(const std::string& text) const {
  std::vector<std::string> out;
  for (const Item& item : kItems)
    if (text.find(item.nazov) != std::string::npos) out.push_back(item.nazov);
  return out;
}

}  // namespace output_test
