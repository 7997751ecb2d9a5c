// demo_layouts DIRECTORY [RECORDS]: the demo module's print layouts and the table they print.
//   ZOZNAM.FRX/.FRT  customers by town: page header with the header text, "Strana x z N" and
//                    the picture LOGO.PNG, a group by town with its sum, a variable counting
//                    the customers, a summary with the grand total
//   ADRESY.LBX/.LBT  address labels, three across
//   ZAKAZNI.DBF      the customers (RECORDS of them, 40 unless told), index tag MESTO
//   PRIRUCKA.FRX     the demo module's handbook over PRIRUCKA.DBF (dm_handbook.h)
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"
#include "runtime/report/layout.h"
#include "runtime/report/layout_edit.h"
#include "runtime/ui/cp1250.h"
#include "runtime/workarea/work_areas.h"
#include "tools/report_layouts/dm_handbook.h"
#include "tools/report_layouts/dm_print_layouts.h"

namespace {

using namespace runtime::report;

std::string sk(const char* utf8) { return zarn::text::utf8_to_cp1250(utf8); }

constexpr double kInch = kUnitsPerInch;

size_t text(Layout& l, size_t band, double x, double y, double w, const std::string& caption, bool bold = false,
            double size = 10) {
  size_t r = add_object(l, band, ObjectType::kText, x, y, w, size * 190);
  l.set_text(r, "EXPR", quote(caption));
  l.set_number(r, "FONTSIZE", size);
  l.set_number(r, "FONTSTYLE", bold ? 1 : 0);
  return r;
}

size_t field(Layout& l, size_t band, double x, double y, double w, const std::string& expr, int align = 0,
             const std::string& picture = {}, bool bold = false) {
  size_t r = add_object(l, band, ObjectType::kField, x, y, w, 1900);
  l.set_text(r, "EXPR", expr);
  l.set_number(r, "OFFSET", align);
  if (!picture.empty()) l.set_text(r, "PICTURE", quote(picture));
  l.set_number(r, "FONTSTYLE", bold ? 1 : 0);
  return r;
}

size_t line(Layout& l, size_t band, double x, double y, double w) {
  return add_object(l, band, ObjectType::kLine, x, y, w, 100);
}

void list_report(const std::string& path) {
  Layout l = Layout::create_new(false);
  const double right = 74000;
  size_t page_header = add_band(l, BandCode::kPageHeader, 0.95 * kInch);
  size_t column_header = add_band(l, BandCode::kColumnHeader, 0.25 * kInch);
  size_t group_header = add_band(l, BandCode::kGroupHeader, 0.25 * kInch, "mesto");
  size_t detail = add_band(l, BandCode::kDetail, 0.2 * kInch);
  size_t group_footer = add_band(l, BandCode::kGroupFooter, 0.3 * kInch);
  size_t page_footer = add_band(l, BandCode::kPageFooter, 0.25 * kInch);
  size_t summary = add_band(l, BandCode::kSummary, 0.6 * kInch);

  size_t logo = add_object(l, page_header, ObjectType::kPicture, 0, 0, 0.8 * kInch, 0.6 * kInch);
  l.set_text(logo, "NAME", "LOGO.PNG");
  l.set_number(logo, "GENERAL", 1);
  field(l, page_header, 9000, 0, 48000, "zahlavie");
  field(l, page_header, 58000, 0, right - 58000, "\"Strana \" + ALLTRIM(STR(_PAGENO)) + \" z \" + ALLTRIM(STR(pocet_stran))", 1);
  text(l, page_header, 9000, 2300, 48000, sk("Zoznam zákazníkov"), true, 14);
  size_t free_line = field(l, page_header, 9000, 5300, 60000, "print_1");
  l.set_text(free_line, "SUPEXPR", "print_1_x");
  line(l, page_header, 0, 9000, right);

  text(l, column_header, 0, 200, 20000, "Meno", true);
  text(l, column_header, 22000, 200, 19000, "Ulica", true);
  text(l, column_header, 42000, 200, 15000, "Mesto", true);
  size_t amount = text(l, column_header, 58000, 200, right - 58000, "Suma", true);
  l.set_number(amount, "OFFSET", 1);

  field(l, group_header, 0, 300, 40000, "\"Mesto: \" + ALLTRIM(mesto)", 0, {}, true);

  field(l, detail, 0, 0, 21500, "meno");
  field(l, detail, 22000, 0, 19500, "ulica");
  field(l, detail, 42000, 0, 15500, "mesto");
  field(l, detail, 58000, 0, right - 58000, "suma", 1, "9999999.99");

  line(l, group_footer, 42000, 100, right - 42000);
  text(l, group_footer, 22000, 500, 19000, "Spolu za mesto:", true);
  field(l, group_footer, 42000, 500, 15500, "ALLTRIM(mesto)", 0, {}, true);
  size_t group_sum = field(l, group_footer, 58000, 500, right - 58000, "suma", 1, "9999999.99", true);
  l.set_number(group_sum, "TOTALTYPE", static_cast<int>(TotalType::kSum));
  l.set_number(group_sum, "RESETTOTAL", kResetFirstGroup);

  line(l, page_footer, 0, 200, right);
  text(l, page_footer, 0, 500, 40000, "ZARN demo", false, 8);

  line(l, summary, 0, 200, right);
  text(l, summary, 22000, 600, 19000, "Spolu:", true);
  size_t total = field(l, summary, 58000, 600, right - 58000, "suma", 1, "9999999.99", true);
  l.set_number(total, "TOTALTYPE", static_cast<int>(TotalType::kSum));
  l.set_number(total, "RESETTOTAL", kResetReport);
  text(l, summary, 22000, 2800, 19000, sk("Počet zákazníkov:"), true);
  field(l, summary, 58000, 2800, right - 58000, "pocet", 1, "999999", true);
  add_variable(l, "pocet", "meno", "0", TotalType::kCount, kResetReport);
  l.write(path);
}

void address_labels(const std::string& path) {
  Layout l = Layout::create_new(true);
  const double width = 2.4 * kInch;
  set_label_columns(l, 3, width, 0.1 * kInch);
  size_t detail = add_band(l, BandCode::kDetail, 1.1 * kInch);
  size_t frame = add_object(l, detail, ObjectType::kBox, 0, 0, width, 1.0 * kInch);
  l.set_number(frame, "PENSIZE", 0.5);
  field(l, detail, 1000, 1200, width - 2000, "ALLTRIM(meno)", 0, {}, true);
  field(l, detail, 1000, 3400, width - 2000, "ALLTRIM(ulica)");
  field(l, detail, 1000, 5600, width - 2000, "ALLTRIM(psc) + \" \" + ALLTRIM(mesto)");
  l.write(path);
}

void logo(const std::string& path) {
  QImage image(240, 180, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(20, 90, 160));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(30, 0, 180, 180));
  p.setPen(QPen(Qt::white, 22, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPolyline(QPolygonF({QPointF(80, 50), QPointF(160, 50), QPointF(80, 130), QPointF(160, 130)}));
  p.end();
  QBuffer png;
  png.open(QIODevice::WriteOnly);
  image.save(&png, "PNG");
  runtime::disk::replace_file(path, [&](runtime::disk::File& f) {
    f.write_at(png.data().constData(), static_cast<size_t>(png.data().size()), 0);
  });
}

void customers(const std::string& path, long count) {
  using runtime::dbf::FieldSpec;
  using runtime::dbf::Value;
  const char* towns[] = {"Bratislava", "Košice", "Žilina", "Nitra", "Prešov"};
  const char* streets[] = {"Hlavná", "Mierová", "Štúrova", "Dlhá", "Krátka", "Záhradná"};
  const char* names[] = {"Novák", "Kováč", "Horváth", "Varga", "Tóth", "Nagy", "Baláž", "Molnár"};
  const char* codes[] = {"81101", "04001", "01001", "94901", "08001"};
  {
    auto table = runtime::dbf::Table::create(path, {FieldSpec{"MENO", 'C', 30}, FieldSpec{"ULICA", 'C', 30},
                                                    FieldSpec{"PSC", 'C', 6}, FieldSpec{"MESTO", 'C', 20},
                                                    FieldSpec{"SUMA", 'N', 10, 2}});
    for (long i = 1; i <= count; ++i) {
      long town = (i * 7) % 5;
      char amount[32];
      std::snprintf(amount, sizeof amount, "%ld.%02ld", (i * 7919) % 10000, (i * 37) % 100);
      table->append({Value::text(sk(names[i % 8]) + " " + std::to_string(i)),
                     Value::text(sk(streets[i % 6]) + " " + std::to_string(i % 90 + 1)), Value::text(codes[town]),
                     Value::text(sk(towns[town])), Value::decimal(amount)});
    }
  }
  zarn::expr::Context context;
  runtime::workarea::WorkAreas areas(context);
  areas.use(path).indexes().create_tag({"MESTO", "mesto"});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: demo_layouts DIRECTORY [RECORDS]\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  std::string dir = argv[1];
  long records = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 40;
  try {
    list_report(dir + "/ZOZNAM.FRX");
    address_labels(dir + "/ADRESY.LBX");
    logo(dir + "/LOGO.PNG");
    customers(dir + "/ZAKAZNI.DBF", records);
    dm_print_layouts(dir);
    dm_handbook(dir);
  } catch (const runtime::RuntimeError& e) {
    std::fprintf(stderr, "demo_layouts: %s\n", e.what());
    return 1;
  }
  return 0;
}
