#include "tests/shell/print/dialog/dialog_fixture.h"

#include <filesystem>
#include <span>

#include "runtime/report/layout.h"
#include "runtime/report/layout_edit.h"
#include "runtime/report/printer_catalogue.h"
#include "runtime/ui/forms.h"
#include "runtime/workarea/work_areas.h"
#include "shell/browse/descriptor.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/errors/zarn_err.h"
#include "shell/print/dialog/print_dialogs.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace print_test {

namespace dbf = runtime::dbf;
using zarn::Value;

namespace {

zarn::Variables& vars() { return zarn::publics().vars; }

// The test module's opener: each name to its file in the company data and its alias.
struct Opened {
  const char* name;
  const char* file;
  const char* alias;
};
constexpr Opened kTables[] = {
    {"tlaczoz", "TLACZOZ.DBF", "TLACZOZ"},   {"tlacdbo", "TLACDBO.DBF", "TLACZOZ"},
    {"tlac_zoz", "TLAC_ZOZ.DBF", "TLAC_ZOZ"}, {"tlac_frq", "TLAC_ZOZ.DBF", "TLAC_ZOZ"},
    {"tlac_frp", "TLAC_FRP.DBF", "TLAC_FRP"}, {"tlac_lbl", "TLAC_LBL.DBF", "TLAC_LBL"},
    {"tlac_lbq", "TLAC_LBL.DBF", "TLAC_LBL"}, {"obrazy", "OBRAZY.DBF", "OBRAZY"},
};

void zarnttot(std::span<const Value> args) {
  const std::string name = args.empty() ? "" : zarn::lower(zarn::trim(args[0].text));
  vars().set("uz_exist_f", Value::boolean(true));
  for (const Opened& o : kTables) {
    if (name != o.name) continue;
    const std::string shell = zarn::publics().pathik(1) + o.file;
    if (!zarn::publics().disk().exists(shell)) {
      vars().set("uz_exist_f", Value::boolean(false));
      return;
    }
    auto& areas = zarn::core::work_areas();
    areas.select(0);
    areas.use(zarn::publics().disk().host_path(shell).string(), {.alias = o.alias, .exclusive = false});
  }
}

}  // namespace

void PrintDialogTest::SetUp() {
  TablesTest::SetUp();
  zarn::print::register_print_dialogs();
  // The printers of the list are not in the print system: a job sent to one is a printer error
  // for the error handler, as in the program.
  if (!zarn::core::procedures().registered("zarn_err")) zarn::errors::install_error_handler();
  zarn::core::procedures().add("zarnttot", zarnttot);
  vars().set("app_name", Value::character("TT"));
  for (int slot : {1, 4, 6, 7, 13}) std::filesystem::create_directories(file(slot, ""));
  // The system's default is the pseudo-printer, so that what the tests print is a PDF.
  runtime::report::use_printer_source(runtime::report::listed_printers({"Kancelaria", "PDFCreator"}, "PDF"));

  write_table(file(1, "POLOZKY.DBF"), {{"KOD", 'C', 6}, {"NAZOV", 'C', 30}, {"SUMA", 'N', 10, 2}},
              {{dbf::Value::text("P001"), dbf::Value::text(zarn::t1250("Čerpadlo")), dbf::Value::number(10)},
               {dbf::Value::text("P002"), dbf::Value::text("Ventil"), dbf::Value::number(20)},
               {dbf::Value::text("P003"), dbf::Value::text(zarn::t1250("Ložisko")), dbf::Value::number(30)}});
  auto& areas = zarn::core::work_areas();
  areas.select(0);
  areas.use(file(1, "POLOZKY.DBF"), {.alias = "POLOZKY"});
  zarn::browse::declare_descriptor(1, 3);
  zarn::browse::pomocne_ro(zarn::browse::row::kAlias) = Value::character("POLOZKY");
  zarn::browse::pomocne_ro(zarn::browse::row::kInterval) = Value::character("suma");
  zarn::browse::pomocne_ro(zarn::browse::row::kIntervalText) = Value::character("suma");
  print_code(1);
  areas.select("POLOZKY");
  areas.current_area().go_top();
}

void PrintDialogTest::TearDown() {
  zarn::core::procedures().remove("zarnttot");
  for (const char* n : {"app_name", "pomocne_ro", "robflt_por", "robflt_poc", "tlac_od", "tlac_do"}) vars().release(n);
  for (const std::string& n : vars().names())
    if (n.rfind("PRINT_", 0) == 0) vars().release(n);
  runtime::report::use_printer_source(nullptr);
  zarn::ui::ModalScript::clear();
  TablesTest::TearDown();
}

std::string PrintDialogTest::file(int slot, const std::string& name) {
  return zarn::publics().disk().host_path(zarn::publics().pathik(slot)).string() + "/" + name;
}

void PrintDialogTest::types(const std::vector<Type>& list, const std::string& table) {
  std::vector<std::vector<dbf::Value>> rows;
  for (const Type& t : list)
    rows.push_back({dbf::Value::number(t.tlac), dbf::Value::text(t.subort), dbf::Value::text(t.subordef),
                    dbf::Value::text(""), dbf::Value::number(t.akotlac), dbf::Value::logical(true),
                    dbf::Value::logical(true), dbf::Value::text(""), dbf::Value::text(""), dbf::Value::logical(false),
                    dbf::Value::logical(false), dbf::Value::logical(false), dbf::Value::logical(t.stala),
                    dbf::Value::logical(false), dbf::Value::text(""), dbf::Value::null(), dbf::Value::text("")});
  write_table(file(1, table),
              {{"TLAC", 'N', 10, 4}, {"SUBORT", 'C', 8}, {"SUBORDEF", 'C', 8}, {"OBRAZDEF", 'C', 8},
               {"AKOTLAC", 'N', 1}, {"CIZAHLAVIE", 'L', 1}, {"CISLOSTR", 'L', 1}, {"RIADOK_1", 'C', 80},
               {"RIADOK_2", 'C', 80}, {"R_1_X", 'L', 1}, {"R_2_X", 'L', 1}, {"PAR_TLAC", 'L', 1}, {"STALA", 'L', 1},
               {"POUZITE", 'L', 1}, {"KODIK", 'C', 8}, {"DATIK", 'D', 8}, {"CASIK", 'C', 8}},
              rows);
}

void PrintDialogTest::entries(const std::string& table, const std::vector<Entry>& list) {
  std::vector<std::vector<dbf::Value>> rows;
  for (const Entry& e : list)
    rows.push_back({dbf::Value::text(e.menoobrazu), dbf::Value::text(zarn::t1250(e.text_tlac)),
                    dbf::Value::number(e.c_konk), dbf::Value::logical(e.specfrx), dbf::Value::number(e.rok_od),
                    dbf::Value::number(e.rok_do), dbf::Value::text("")});
  write_table(file(1, table),
              {{"MENOOBRAZU", 'C', 12}, {"TEXT_TLAC", 'C', 40}, {"C_KONK", 'N', 4}, {"SPECFRX", 'L', 1},
               {"ROK_OD", 'N', 4}, {"ROK_DO", 'N', 4}, {"TLAC_PARAM", 'C', 20}},
              rows);
}

void PrintDialogTest::layout(const std::string& name) {
  using namespace runtime::report;
  const bool label = name.size() > 4 && zarn::upper(name.substr(name.size() - 4)) == ".LBX";
  Layout l = Layout::create_new(label);
  size_t detail = add_band(l, BandCode::kDetail, 2000);
  size_t f = add_object(l, detail, ObjectType::kField, 0, 0, 30000, 1900);
  l.set_text(f, "EXPR", "kod + \" \" + nazov");
  l.write(file(6, name));
}

void PrintDialogTest::marker(const std::string& name) { write_file_bytes(file(6, name), ""); }

void PrintDialogTest::print_code(double code) {
  zarn::browse::pomocne_ro(zarn::browse::row::kPrintCode) = Value::numeric(code);
}

void PrintDialogTest::run(const std::function<void(QDialog&)>& script, bool labels) {
  zarn::ui::ModalScript::push(script);
  zarn::core::procedures().call(labels ? "tlac_lb" : "tlac");
}

void PrintDialogTest::run_pdf(const std::function<void(QDialog&)>& script, int cnet) {
  zarn::ui::ModalScript::push(script);
  zarn::core::procedures().call("tlac", {Value::boolean(false), Value::boolean(true), Value::numeric(cnet)});
}

std::string PrintDialogTest::type_record(const std::string& table) {
  return python_dbf("import dbf\nt = dbf.Table('" + file(1, table) +
                    "')\nt.open()\nr = t[0]\nfor n in t.field_names:\n"
                    "    v = r[n]\n    print('%s=%s' % (n, v.strip() if isinstance(v, str) else v))\n");
}

}  // namespace print_test
