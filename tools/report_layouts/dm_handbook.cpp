#include "tools/report_layouts/dm_handbook.h"

#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/report/layout.h"
#include "runtime/report/layout_edit.h"
#include "runtime/ui/cp1250.h"

namespace {

using namespace runtime::report;
using runtime::dbf::FieldSpec;
using runtime::dbf::Value;

std::string sk(const char* utf8) { return zarn::text::utf8_to_cp1250(utf8); }

constexpr int kLines = 12;

struct Chapter {
  const char* title;
  std::vector<const char*> lines;
};

// The pages follow the topics of DM_PRIRP.DBO: 1 the module, 2 its menu, 3 the list of items,
// 4 the item's form and the viewer's set-up.
const std::vector<Chapter>& chapters() {
  static const std::vector<Chapter> kChapters = {
      {"Demo modul ZARNDM",
       {"Demo modul ukazuje prácu v systéme ZARNUC na knihe zápisov a na zozname položiek.",
        "Spúšťa sa dlaždicou DEMO v hlavnom menu (Alt+D) a končí sa klávesom Esc",
        "na prvej úrovni jeho menu alebo voľbou Koniec.",
        "", "Ctrl+F1 na každej obrazovke otvorí túto príručku na jej strane."}},
      {"Hlavné menu modulu",
       {"Tri stĺpce EVIDENCIA, NASTAVENIE a KONIEC; šípky, Tab, Home a End presúvajú výber,",
        "Enter alebo klik myšou voľbu spustí. Voľba so znakom > otvorí ďalšiu úroveň,",
        "Esc ju zatvorí. Sivé voľby nie sú prístupné."}},
      {"Zoznam položiek",
       {"Šípky, PgUp, PgDn, Home a End presúvajú záznam; Ins záznam označí alebo odznačí.",
        "E oprava položky, A nová položka, M označí položku na zmazanie (mazanie položiek).",
        "F1 výber označenia a usporiadanie, F5 hľadanie, F6 štatistika súboru,",
        "F7 posledná zmena záznamu, T tlač zoznamu. Esc alebo KONIEC zoznam zatvorí.",
        "Riadky neaktívnych položiek sú žlté, označené zelené."}},
      {"Oprava položky a prehliadač príručiek",
       {"Kód, názov a dátum musia byť vyplnené; kód sa v zozname nesmie opakovať.",
        "Home presunie na OK, Esc na Zruš; Enter potvrdí tlačidlo.",
        "", "Príručky otvára prehliadač zarnpdf, ktorý určuje súbor NASTACRO.BAT."}},
  };
  return kChapters;
}

size_t put(Layout& l, size_t band, double x, double y, double w, const std::string& expr, bool bold, double size) {
  size_t r = add_object(l, band, ObjectType::kField, x, y, w, size * 190);
  l.set_text(r, "EXPR", expr);
  l.set_number(r, "FONTSIZE", size);
  l.set_number(r, "FONTSTYLE", bold ? 1 : 0);
  return r;
}

void layout(const std::string& path) {
  Layout l = Layout::create_new(false);
  const double right = 74000;
  size_t header = add_band(l, BandCode::kPageHeader, 0.6 * kUnitsPerInch);
  // A chapter's band is taller than half the page, so that each chapter has a page of its own.
  size_t chapter = add_band(l, BandCode::kDetail, 8 * kUnitsPerInch);
  put(l, header, 0, 0, 56000, "zahlavie", false, 10);
  size_t page = put(l, header, 58000, 0, right - 58000,
                    "\"Strana \" + ALLTRIM(STR(_PAGENO)) + \" z \" + ALLTRIM(STR(pocet_stran))", false, 10);
  l.set_number(page, "OFFSET", 1);
  add_object(l, header, ObjectType::kLine, 0, 4500, right, 100);
  put(l, chapter, 0, 500, right, "ALLTRIM(nadpis)", true, 14);
  for (int i = 1; i <= kLines; ++i)
    put(l, chapter, 0, 4000 + (i - 1) * 2200.0, right, "riadok" + std::to_string(i), false, 10);
  l.write(path);
}

void table(const std::string& path) {
  std::vector<FieldSpec> fields = {FieldSpec{"NADPIS", 'C', 60}};
  for (int i = 1; i <= kLines; ++i) fields.push_back(FieldSpec{"RIADOK" + std::to_string(i), 'C', 100});
  auto t = runtime::dbf::Table::create(path, fields);
  for (const Chapter& c : chapters()) {
    std::vector<Value> record = {Value::text(sk(c.title))};
    for (int i = 0; i < kLines; ++i)
      record.push_back(Value::text(i < static_cast<int>(c.lines.size()) ? sk(c.lines[static_cast<size_t>(i)]) : ""));
    t->append(record);
  }
}

}  // namespace

void dm_handbook(const std::string& dir) {
  layout(dir + "/PRIRUCKA.FRX");
  table(dir + "/PRIRUCKA.DBF");
}
