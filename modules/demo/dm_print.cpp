#include "modules/demo/dm_print.h"

#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/tables/opener_state.h"
#include "shell/util/text.h"

namespace zarn::demo {
namespace {

namespace dbf = runtime::dbf;
using dbf::FieldSpec;

// The print-output types: 1 the list of the items (the browse's print code 1) with variants 2
// and 3 and a layout valid until 2020; 2 the sums, whose layouts are the files DMSUMA*.FRX; 3 a
// fixed type printing DMPEVN01 without the dialog; 4 the labels of the items.
struct Type {
  int tlac;
  const char* subort;
  const char* subordef;
  bool stala;
};
constexpr Type kTypes[] = {
    {1, "dmpol", "", false}, {2, "dmsuma", "", false}, {3, "dmpevn", "DMPEVN01", true}, {4, "dmlbl", "", false}};

struct Entry {
  const char* menoobrazu;
  const char* text_tlac;  // UTF-8
  int c_konk, rok_od, rok_do;
};
constexpr Entry kReports[] = {
    {"DMPOL01.FRX", "Zoznam položiek", 0, 2000, 0},
    {"DMPOL02.FRX", "Zoznam položiek s dátumom", 2, 2000, 0},
    {"DMPOL03.FRX", "Položky - variant 3", -3, 2000, 0},
    {"DMPOL04.FRX", "Zoznam položiek do roku 2020", 0, 2000, 2020},
};
constexpr Entry kLabels[] = {{"DMLBL01.LBX", "Štítky položiek, tri vedľa seba", 0, 2000, 0}};

std::vector<FieldSpec> type_fields() {
  return {{"TLAC", 'N', 10, 4},   {"SUBORT", 'C', 8},   {"SUBORDEF", 'C', 8}, {"OBRAZDEF", 'C', 8},
          {"AKOTLAC", 'N', 1},    {"CIZAHLAVIE", 'L', 1}, {"CISLOSTR", 'L', 1}, {"RIADOK_1", 'C', 80},
          {"RIADOK_2", 'C', 80},  {"R_1_X", 'L', 1},    {"R_2_X", 'L', 1},    {"PAR_TLAC", 'L', 1},
          {"STALA", 'L', 1},      {"POUZITE", 'L', 1},  {"KODIK", 'C', 8},    {"DATIK", 'D', 8},
          {"CASIK", 'C', 8}};
}

std::vector<FieldSpec> list_fields() {
  return {{"MENOOBRAZU", 'C', 12}, {"TEXT_TLAC", 'C', 40}, {"C_KONK", 'N', 4},   {"SPECFRX", 'L', 1},
          {"ROK_OD", 'N', 4},      {"ROK_DO", 'N', 4},     {"TLAC_PARAM", 'C', 20}, {"KODIK", 'C', 8},
          {"DATIK", 'D', 8},       {"CASIK", 'C', 8}};
}

void make_types(const std::string& path) {
  auto t = dbf::Table::create(path, type_fields());
  for (const Type& y : kTypes)
    t->append({dbf::Value::number(y.tlac), dbf::Value::text(y.subort), dbf::Value::text(y.subordef),
               dbf::Value::text(""), dbf::Value::number(1), dbf::Value::logical(true), dbf::Value::logical(true),
               dbf::Value::text(""), dbf::Value::text(""), dbf::Value::logical(false), dbf::Value::logical(false),
               dbf::Value::logical(false), dbf::Value::logical(y.stala), dbf::Value::logical(false),
               dbf::Value::text("DEMO"), dbf::Value::null(), dbf::Value::text("")});
}

template <size_t N>
void make_list(const std::string& path, const Entry (&entries)[N]) {
  auto t = dbf::Table::create(path, list_fields());
  for (const Entry& e : entries)
    t->append({dbf::Value::text(e.menoobrazu), dbf::Value::text(t1250(e.text_tlac)), dbf::Value::number(e.c_konk),
               dbf::Value::logical(false), dbf::Value::number(e.rok_od), dbf::Value::number(e.rok_do),
               dbf::Value::text(""), dbf::Value::text("DEMO"), dbf::Value::null(), dbf::Value::text("")});
}

struct PrintTable {
  const char* name;
  const char* file;
  const char* alias;
  void (*make)(const std::string& path);
};
const PrintTable kTables[] = {
    {"tlaczoz", "TLACZOZ.DBF", "TLACZOZ", make_types},
    {"tlac_zoz", "TLAC_ZOZ.DBF", "TLAC_ZOZ", [](const std::string& p) { make_list(p, kReports); }},
    {"tlac_lbl", "TLAC_LBL.DBF", "TLAC_LBL", [](const std::string& p) { make_list(p, kLabels); }},
    {"tlac_frp", "TLAC_FRP.DBF", "TLAC_FRP", [](const std::string& p) { dbf::Table::create(p, list_fields()); }},
    {"tlac_lbp", "TLAC_LBP.DBF", "TLAC_LBP", [](const std::string& p) { dbf::Table::create(p, list_fields()); }},
};

}  // namespace

bool open_print_table(const std::string& name) {
  for (const PrintTable& t : kTables) {
    if (name != t.name) continue;
    Variables& vars = publics().vars;
    const expr::Variable* create = vars.find("exist_f");
    const bool may_create = !create || create->value.type != expr::Type::kLogical || create->value.logical;
    vars.set("exist_f", Value::boolean(true));
    vars.set("uz_exist_f", Value::boolean(true));
    auto& areas = core::work_areas();
    if (areas.used(t.alias)) return true;
    const std::string shell = publics().pathik(1) + t.file;
    const std::string host = publics().disk().host_path(shell).string();
    if (!publics().disk().exists(shell)) {
      if (!may_create) {
        vars.set("uz_exist_f", Value::boolean(false));
        return true;
      }
      t.make(host);
    }
    areas.select(0);
    areas.use(host, {.alias = t.alias, .exclusive = !tables::network_installation()});
    return true;
  }
  return false;
}

}  // namespace zarn::demo
