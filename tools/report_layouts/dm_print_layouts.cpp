#include "tools/report_layouts/dm_print_layouts.h"

#include "runtime/disk/replace_file.h"
#include "runtime/report/layout.h"
#include "runtime/report/layout_edit.h"
#include "runtime/ui/cp1250.h"

namespace {

using namespace runtime::report;

std::string sk(const char* utf8) { return zarn::text::utf8_to_cp1250(utf8); }

size_t put(Layout& l, size_t band, ObjectType type, double x, double y, double w,
           const std::string& expr, bool bold = false, int align = 0,
           const std::string& picture = {}) {
  size_t r = add_object(l, band, type, x, y, w, 1900);
  l.set_text(r, "EXPR", expr);
  l.set_number(r, "FONTSTYLE", bold ? 1 : 0);
  l.set_number(r, "OFFSET", align);
  if (!picture.empty()) l.set_text(r, "PICTURE", quote(picture));
  return r;
}

// A list of the items: the dialog's header line and free lines above, code, name and sum (and
// the date where asked) per record, the total at the end.
void items_list(const std::string& path, const std::string& title, bool with_date) {
  Layout l = Layout::create_new(false);
  const double right = 74000;
  size_t header = add_band(l, BandCode::kPageHeader, 9000);
  size_t columns = add_band(l, BandCode::kColumnHeader, 2500);
  size_t detail = add_band(l, BandCode::kDetail, 2000);
  size_t summary = add_band(l, BandCode::kSummary, 3000);
  size_t z = put(l, header, ObjectType::kField, 0, 0, 56000, "zahlavie");
  l.set_text(z, "SUPEXPR", "citlaczahl");
  size_t page = put(l, header, ObjectType::kField, 58000, 0, right - 58000,
                    "\"Strana \" + ALLTRIM(STR(_PAGENO))", false, 1);
  l.set_text(page, "SUPEXPR", "citlaccislostr");
  put(l, header, ObjectType::kText, 0, 2300, 56000, quote(title), true);
  size_t line1 = put(l, header, ObjectType::kField, 0, 4600, 70000, "print_1");
  l.set_text(line1, "SUPEXPR", "print_1_x");
  size_t line2 = put(l, header, ObjectType::kField, 0, 6600, 70000, "print_2");
  l.set_text(line2, "SUPEXPR", "print_2_x");
  put(l, columns, ObjectType::kText, 0, 300, 9000, quote(sk("Kód")), true);
  put(l, columns, ObjectType::kText, 10000, 300, 30000, quote(sk("Názov")), true);
  if (with_date) put(l, columns, ObjectType::kText, 42000, 300, 12000, quote(sk("Dátum")), true);
  put(l, columns, ObjectType::kText, 58000, 300, right - 58000, quote("Suma"), true, 1);
  put(l, detail, ObjectType::kField, 0, 0, 9000, "kod");
  put(l, detail, ObjectType::kField, 10000, 0, 30000, "nazov");
  if (with_date) put(l, detail, ObjectType::kField, 42000, 0, 12000, "DTOC(datum)");
  put(l, detail, ObjectType::kField, 58000, 0, right - 58000, "suma", false, 1, "9999999.99");
  put(l, summary, ObjectType::kText, 40000, 600, 16000, quote("Spolu:"), true);
  size_t total =
      put(l, summary, ObjectType::kField, 58000, 600, right - 58000, "suma", true, 1, "9999999.99");
  l.set_number(total, "TOTALTYPE", static_cast<int>(TotalType::kSum));
  l.set_number(total, "RESETTOTAL", kResetReport);
  l.write(path);
}

// Labels of the items, three across.
void item_labels(const std::string& path) {
  Layout l = Layout::create_new(true);
  const double width = 2.4 * kUnitsPerInch;
  set_label_columns(l, 3, width, 0.1 * kUnitsPerInch);
  size_t detail = add_band(l, BandCode::kDetail, 0.9 * kUnitsPerInch);
  put(l, detail, ObjectType::kField, 1000, 1000, width - 2000, "kod", true);
  put(l, detail, ObjectType::kField, 1000, 3200, width - 2000, "ALLTRIM(nazov)");
  put(l, detail, ObjectType::kField, 1000, 5400, width - 2000, "suma", false, 0, "9999999.99");
  l.write(path);
}

void empty_file(const std::string& path) {
  runtime::disk::replace_file(path, [](runtime::disk::File&) {});
}

}  // namespace

void dm_print_layouts(const std::string& dir) {
  items_list(dir + "/DMPOL01.FRX", sk("Zoznam položiek"), false);
  items_list(dir + "/DMPOL02.FRX", sk("Zoznam položiek s dátumom"), true);
  items_list(dir + "/DMPOL03.FRX", sk("Položky - variant 3"), true);
  items_list(dir + "/DMPOL04.FRX", sk("Zoznam položiek do roku 2020"), false);
  items_list(dir + "/DMSUMA01.FRX", sk("Sumy položiek"), false);
  items_list(dir + "/DMPEVN01.FRX", sk("Pevná zostava položiek"), false);
  item_labels(dir + "/DMLBL01.LBX");
  empty_file(dir + "/DMPOL.FRO");
  empty_file(dir + "/DMLBL.LBO");
}
