// zarnadm install DIR [--kind single|network|hosted] [--codepage 1250|852|895] [--number NNNN]
// Creates a complete demo installation in DIR, which must be missing or empty: the settings file
// zarn.conf (drive C: is DIR), every directory of the installation and of the company FIRMA
// with its work WORK, the settings file of the system directory, the module definition table,
// the templates, the icons and pictures, the system tables with a company name and a year's
// exchange rates, and the demo module. Prints the settings file's path and the program
// directory's path, one a line.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <stdexcept>

#include "runtime/dbf/table.h"
#include "runtime/expr/value.h"
#include "shell/core/clock.h"
#include "shell/core/installation_settings.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/startup/paths.h"
#include "shell/tables/catalogue.h"
#include "shell/tables/maintenance_session.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/user_table.h"
#include "shell/tools/zarnadm/command.h"
#include "shell/util/text.h"

namespace zarnadm {
namespace {

using runtime::dbf::Table;
using DbfValue = runtime::dbf::Value;

constexpr const char* kCompany = "FIRMA";
constexpr const char* kWork = "WORK";
constexpr int kDemoModuleNumber = 9;

constexpr const char* kPictures[] = {"zarn_1.ico", "zarn_2.ico",        "maska.jpg",  "maska_72.jpg",
                                     "kalvent.jpg", "menu_zahlavie.jpg", "zarndm.jpg", "pomoc.jpg"};
constexpr const char* kModules[] = {"zarndm.app"};

zarn::Installation::Kind kind_of(const std::string& word) {
  if (word == "single") return zarn::Installation::Kind::kSingleUser;
  if (word == "network") return zarn::Installation::Kind::kNetwork;
  if (word == "hosted") return zarn::Installation::Kind::kHosted;
  throw std::runtime_error("--kind is single, network or hosted, not " + word);
}

int code_page_of(const std::string& word) {
  if (word == "1250" || word == "852" || word == "895") return std::stoi(word);
  throw std::runtime_error("--codepage is 1250, 852 or 895, not " + word);
}

std::string number_of(const std::string& word) {
  if (word.size() != 4 || word.find_first_not_of("0123456789") != std::string::npos)
    throw std::runtime_error("--number is four digits, not " + word);
  return word;
}

runtime::disk::Disk& disk() { return zarn::publics().disk(); }
std::string host(const std::string& shell) { return disk().host_path(shell).string(); }

void make_directories() {
  zarn::Session& s = zarn::publics();
  const std::string root = s.pathik(0).substr(0, s.pathik(0).size() - std::string("VAVUVUZA\\").size());
  std::vector<std::string> dirs = {root, root + "MY_SCAN\\", root + kCompany + "\\"};
  if (s.zarn.logical(21)) dirs.insert(dirs.begin(), root.substr(0, 2) + "\\" + zarn::trim(s.firmwork().substr(2, 4)));
  for (int slot = 0; slot < zarn::kPathSlots; ++slot) dirs.push_back(s.pathik(slot));
  for (const std::string& d : dirs)
    if (!d.empty() && !disk().is_directory(d)) disk().make_directory(d);
}

void write_text(const std::string& shell, const std::string& text) {
  runtime::disk::File f = disk().create_new_file(shell);
  f.write_at(text.data(), text.size(), 0);
}

void fill_audit(Table& t, uint32_t) {
  auto set = [&](const char* name, const DbfValue& v) {
    if (const int i = t.field_index(name); i >= 0) t.replace(i, v);
  };
  set("kodik", DbfValue::text("zarnuc"));
  set("datik", DbfValue::date(static_cast<int32_t>(zarn::core::today())));
  set("casik", DbfValue::text(zarn::tables::audit_time()));
}

// Appends a record with the named values and the audit fields.
void append(Table& t, std::initializer_list<std::pair<const char*, DbfValue>> values) {
  t.append_blank();
  for (const auto& [name, v] : values) {
    const int i = t.field_index(name);
    if (i < 0) throw std::logic_error(std::string("no field ") + name);
    t.replace(i, v);
  }
  fill_audit(t, t.recno());
}

void write_zarnmods() {
  const std::vector<runtime::dbf::FieldSpec> fields = {
      {"cislo_modu", 'N', 3}, {"nazov_modu", 'C', 8}, {"win_porad", 'N', 2},
      {"popis_modu", 'C', 60}, {"win_naz", 'C', 60},  {"win_oznac", 'C', 20}};
  auto t = Table::create(host(zarn::publics().pathik(0) + "ZARNMODS.PAR"), fields);
  using zarn::t1250;
  append(*t, {{"cislo_modu", DbfValue::number(-1)}, {"nazov_modu", DbfValue::text("POMC3260")},
              {"win_porad", DbfValue::number(32)}, {"popis_modu", DbfValue::text(t1250("... prvá pomoc a kontakt"))},
              {"win_naz", DbfValue::text(t1250("pomoc"))}, {"win_oznac", DbfValue::text("\\<POMOC")}});
  append(*t, {{"cislo_modu", DbfValue::number(kDemoModuleNumber)}, {"nazov_modu", DbfValue::text("ZARNDM")},
              {"win_porad", DbfValue::number(1)}, {"popis_modu", DbfValue::text(t1250("... ukážkový modul: kniha záznamov"))},
              {"win_naz", DbfValue::text(t1250("ukážkový modul"))}, {"win_oznac", DbfValue::text("\\<DEMO")}});
  append(*t, {{"cislo_modu", DbfValue::number(0)}, {"nazov_modu", DbfValue::text("KONIEC")},
              {"win_porad", DbfValue::number(43)}, {"popis_modu", DbfValue::text(t1250("... koniec práce so systémom"))},
              {"win_naz", DbfValue::text("koniec")}, {"win_oznac", DbfValue::text("\\<KONIEC")}});
}

// The templates are in the installation's code page, as the tables copied from them will be.
void write_templates(int code_page) {
  zarn::Session& s = zarn::publics();
  runtime::dbf::CreateOptions options;
  options.code_page = code_page;
  const auto* users = zarn::tables::find_table("uzivatel");
  {
    auto t = Table::create(host(s.pathik(6) + "_SYSZARN.DBO"), zarn::tables::structure_of(*users), options);
    t->close();
    runtime::dbf::OpenOptions raw;
    raw.raw_fields = {"meno", "kod", "heslo", "firma", "work"};
    auto open = Table::open(host(s.pathik(6) + "_SYSZARN.DBO"), raw);
    zarn::tables::add_first_records(*open);
  }
  auto t = Table::create(host(s.pathik(6) + "GEEXPIMP.DBO"), zarn::tables::structure_of(*zarn::tables::find_table("geexpimp")), options);
  append(*t, {{"riad1", DbfValue::number(1)}, {"por_min", DbfValue::number(0)}, {"por_max", DbfValue::number(15)}});
}

// The demo module's help as the build makes it (tools/demo_help), each file in the directory
// where help looks for it.
struct HelpFile {
  const char* name;
  int slot;
};
constexpr HelpFile kHelpFiles[] = {
    {"DM_PRIRP.DBO", 6}, {"HELP_PRIRP.DBO", 6}, {"DM_PRIR.PDF", 18}, {"ZARNHELP.TXT", 7},
    {"NASTACRO.BAT", 0},
};

// The demo module's print layouts and the markers of its listed types, into the pictures and
// templates directory where the print dialogs look for them.
constexpr const char* kPrintFiles[] = {"DMPOL01.FRX", "DMPOL01.FRT", "DMPOL02.FRX", "DMPOL02.FRT", "DMPOL03.FRX",
                                       "DMPOL03.FRT", "DMPOL04.FRX", "DMPOL04.FRT", "DMSUMA01.FRX", "DMSUMA01.FRT",
                                       "DMPEVN01.FRX", "DMPEVN01.FRT", "DMLBL01.LBX", "DMLBL01.LBT", "DMPOL.FRO",
                                       "DMLBL.LBO"};

void copy_shipped_files() {
  const QString bin = QCoreApplication::applicationDirPath() + "/";
  auto copy = [&](const QString& from, const std::string& dir, const std::string& name) {
    const std::string to = host(dir + zarn::upper(name));
    if (!QFile::copy(from, QString::fromStdString(to)))
      throw std::runtime_error("cannot copy " + from.toStdString() + " to " + to);
  };
  const std::string proghlav = zarn::publics().pathik(7);
  for (const char* p : kPictures) copy(bin + "pictures/" + p, proghlav, p);
  for (const char* m : kModules) copy(bin + m, proghlav, m);
  for (const HelpFile& h : kHelpFiles) copy(bin + "demo/help/" + h.name, zarn::publics().pathik(h.slot), h.name);
  for (const char* f : kPrintFiles) copy(bin + "demo/tlac/" + f, zarn::publics().pathik(6), f);
}

runtime::dbf::Table& opened(const char* alias) {
  zarn::tables::set_exist_f(true);
  const auto r = zarn::tables::zarn_ot_(alias);
  if (!r.open()) throw std::runtime_error(std::string("the table ") + alias + " could not be created");
  return zarn::core::work_areas().find(alias)->table();
}

void fill_tables() {
  using zarn::t1250;
  const int64_t today = zarn::core::today();
  const int year = zarn::expr::civil_from_julian(today).year;
  opened("uzivatel");
  zarn::tables::close_table("uzivatel");
  opened("uzivjour");
  zarn::tables::close_table("uzivjour");
  Table& name = opened("ge_nazov");
  append(name, {{"pof23", DbfValue::text(t1250("Ukážková firma, s.r.o."))},
                {"dat_od", DbfValue::date(static_cast<int32_t>(zarn::expr::julian_day(year, 1, 1)))},
                {"dat_do", DbfValue::date(static_cast<int32_t>(zarn::expr::julian_day(year + 10, 12, 31)))}});
  zarn::tables::close_table("ge_nazov");
  Table& euro = opened("sk_euro");
  append(euro, {{"pocit", DbfValue::logical(true)}, {"typ_kurzu", DbfValue::number(2)},
                {"k_euro", DbfValue::number(1)}, {"k_mena", DbfValue::text("USD")}, {"k_desb", DbfValue::number(2)}});
  zarn::tables::close_table("sk_euro");
  Table& rates = opened("valdev");
  const double usd[] = {1.0412, 1.0387, 1.0455};
  const int64_t days[] = {zarn::expr::julian_day(year, 1, 2), std::max<int64_t>(today - 1, zarn::expr::julian_day(year, 1, 3)), today};
  for (int i = 0; i < 3; ++i)
    append(rates, {{"datum", DbfValue::date(static_cast<int32_t>(days[i]))}, {"mena", DbfValue::text("USD")},
                   {"mnoz", DbfValue::number(1)}, {"dev_stred", DbfValue::number(usd[i])}, {"smer", DbfValue::logical(true)}});
  zarn::tables::close_table("valdev");
  opened("geexpimp");
  zarn::tables::close_table("geexpimp");
}

int run_install(const Args& args) {
  if (args.positional.size() != 1) throw std::runtime_error("install DIR [--kind ...] [--codepage ...] [--number NNNN]");
  const QString dir = QDir(QString::fromStdString(args.positional[0])).absolutePath();
  zarn::core::InstallationSettings settings;
  settings.installation.kind = kind_of(args.option("kind").value_or("single"));
  settings.installation.code_page = code_page_of(args.option("codepage").value_or("1250"));
  settings.installation.number = number_of(args.option("number").value_or("0001"));
  if (QDir(dir).exists() && !QDir(dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    std::fprintf(stderr, "zarnadm: %s is not empty; nothing was changed\n", dir.toLocal8Bit().constData());
    return 1;
  }
  if (!QDir().mkpath(dir)) throw std::runtime_error("cannot create " + dir.toStdString());
  settings.drives = {{"C", dir.toStdString()}};
  const std::string conf = dir.toStdString() + "/" + std::string(zarn::core::kSettingsFile);
  zarn::core::write_settings(conf, settings);

  zarn::Installation inst = settings.installation;
  if (inst.kind == zarn::Installation::Kind::kHosted) inst.teskdir = "\\" + inst.number + inst.teskdir;
  zarn::tables::set_scramble_shifts(settings.shifts);
  zarn::tables::start_maintenance_session(inst, settings.drive_map());
  zarn::tables::enter_company(kCompany, kWork);
  make_directories();
  write_text(zarn::publics().pathik(0) + "ZARNTXTW.PAR",
             std::string("PRIV:A\r\nROKY:1950\r\n") + (inst.kind == zarn::Installation::Kind::kSingleUser ? "" : "WORK:W\r\n"));
  write_zarnmods();
  write_templates(inst.code_page);
  copy_shipped_files();
  fill_tables();
  print_line({conf});
  print_line({host(zarn::publics().pathik(7))});
  return 0;
}

const Registrar kInstall{"install", "install DIR [--kind single|network|hosted] [--codepage 1250|852|895] [--number NNNN]",
                         {}, run_install};

}  // namespace
}  // namespace zarnadm
