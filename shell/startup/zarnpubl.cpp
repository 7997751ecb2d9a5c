#include "shell/startup/zarnpubl.h"

#include <stdexcept>

#include "shell/util/collation.h"
#include "shell/core/run_context.h"
#include "shell/startup/paths.h"
#include "shell/util/text.h"

namespace zarn {
namespace {

char kind_letter(Installation::Kind k) {
  switch (k) {
    case Installation::Kind::kSingleUser: return 'L';
    case Installation::Kind::kNetwork: return 'N';
    case Installation::Kind::kHosted: return 'C';
  }
  return 'L';
}

char code_page_letter(int cp) {
  switch (cp) {
    case 852: return 'L';
    case 895: return 'D';
    default: return 'W';
  }
}

std::string given(std::string_view line, int field) { return launch_field(line, field).empty() ? "N" : "A"; }

}  // namespace

std::optional<Root> resolve_root(const Installation& inst, std::string_view drive,
                                 const std::function<bool(const std::string& path)>& dir_exists) {
  const std::string d(drive);
  if (inst.kind == Installation::Kind::kHosted) {
    const std::string above = "\\" + trim(inst.number);
    if (dir_exists(d + above)) return Root{above + inst.teskdir, true};
  }
  if (dir_exists(d + inst.teskdir)) return Root{inst.teskdir, false};
  return std::nullopt;
}

std::string launch_field(std::string_view line, int n) {
  std::size_t begin = 0;
  for (int i = 1; i < n; ++i) {
    const auto tab = line.find('\t', begin);
    if (tab == std::string_view::npos) return {};
    begin = tab + 1;
  }
  const auto end = line.find('\t', begin);
  return std::string(line.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
}

void zarngene(Session& s, const Installation& inst) {
  s.firmwork() = std::string(1, kind_letter(inst.kind)) + code_page_letter(inst.code_page) + pad(inst.number, 4) +
               std::string(30, ' ') + pad(kVersion, 5);
}

void zarnpubl(Session& s, const Installation& inst, const Launch& launch) {
  s.clear_publics();
  const bool network = inst.kind != Installation::Kind::kSingleUser;
  const std::string& line = launch.line;
  auto& z = s.zarn;
  z(1) = Value::boolean(false);
  z(2) = Value::numeric(1200.0);
  z(3) = Value::numeric(1000000000.0);
  z(4) = Value::character(std::string(30, ' '));
  z(5) = Value::boolean(network);
  z(6) = Value::character(pad("zarnuc", 8));
  z(7) = Value::character("INNNN" + pad("99999.99", 20) + pad("999.9999", 15) + std::string(5, ' '));
  z(8) = Value::character(std::string(30, ' '));
  z(9) = Value::numeric(static_cast<int>(launch.today.year()) - 90);
  z(10) = Value::character(launch.start_drive + inst.teskdir + "\\vavuvuza\\");
  z(11) = Value::boolean(inst.code_page == 1250);
  z(12) = Value::character(launch_field(line, 4));
  z(13) = Value::character(std::string());
  // Launch state: given parameters, then the drive, then the line from position 31.
  z(14) = Value::character(given(line, 1) + given(line, 2) + given(line, 3) + given(line, 5) + "NNNN" +
                            std::string(16, ' ') + pad(launch.start_drive, 2) + std::string(4, ' ') + line);
  z(15) = Value::character(std::string("AAAAAAAA"));
  z(16) = Value::numeric(0.0);
  z(17) = Value::numeric(30.1260);
  z(18) = Value::date(expr::julian_day(2009, 1, 1));
  z(19) = Value::character(std::string("EUR"));
  z(20) = Value::numeric(2.0);
  z(21) = Value::boolean(inst.kind == Installation::Kind::kHosted);
  z(22) = Value::numeric(0.0);

  zarngene(s, inst);
  core::set_number_format(kVersion);
  // Two-digit years in the run's expressions follow zarn(9), as the date helpers do.
  core::run_context().settings.year_window = static_cast<int>(z(9).number);
  s.firmwork() += pad(launch.start_dir, kFirmworkBeforeLogin - s.firmwork().size());
  s.set_xtabs(build_xtabs());
}

void firmwork_set_company_work(Session& s, std::string_view company, std::string_view work) {
  const std::string codes = pad(upper(trim(company)), 8) + pad(trim(work), 8);
  if (s.firmwork().size() == kFirmworkBeforeLogin) s.firmwork().insert(36, codes);
  else put_at(s.firmwork(), 37, codes);
}

void firmwork_set_list_entry(Session& s, std::string_view name) {
  const std::string entry = "|" + pad(name, 30);
  if (s.firmwork().size() < kFirmworkAfterLogin)
    throw std::logic_error("the list entry follows the company and work codes");
  s.firmwork().resize(kFirmworkAfterLogin);
  s.firmwork() += entry;
}

constexpr std::string_view kStarty = "starty";
constexpr std::string_view kStartNames[] = {kStarty, "defpriv", "arfi", "jazyky", "p12", "teskdir"};

StartPublics::StartPublics(Session& s) : s_(s) {
  if (!has_start_publics(s)) throw std::logic_error("the start publics were not created");
}

std::string& StartPublics::starty(int slot) {
  if (slot < 0 || slot >= kPathSlots) throw std::out_of_range("starty(" + std::to_string(slot + 1) + ")");
  Value& v = s_.vars.element(kStarty, slot + 1);
  if (v.type != expr::Type::kCharacter) throw std::logic_error("starty(" + std::to_string(slot + 1) + ") is not a text");
  return v.text;
}

void StartPublics::set_starty(const std::array<std::string, kPathSlots>& drives) {
  for (int slot = 0; slot < kPathSlots; ++slot)
    s_.vars.element(kStarty, slot + 1) = Value::character(drives[static_cast<std::size_t>(slot)]);
}

std::string& StartPublics::text(std::string_view name) {
  expr::Variable* v = s_.vars.find(name);
  if (!v || v->is_array || v->value.type != expr::Type::kCharacter)
    throw std::logic_error("the start public " + std::string(name) + " is not a text");
  return v->value.text;
}

bool StartPublics::flag(std::string_view name) const {
  const std::optional<bool> on = logical(s_.vars, name);
  if (!on) throw std::logic_error("the start public " + std::string(name) + " is not logical");
  return *on;
}

void StartPublics::set_arfi(bool on) { s_.vars.set("arfi", Value::boolean(on)); }
void StartPublics::set_jazyky(bool on) { s_.vars.set("jazyky", Value::boolean(on)); }

bool has_start_publics(const Session& s) {
  const expr::Variable* v = s.vars.find(kStarty);
  return v && v->is_array;
}

void create_start_publics(Session& s, const Installation& inst, const Launch& launch) {
  Variables& vars = s.vars;
  vars.declare_array(kStarty, kPathSlots);
  vars.set("defpriv", Value::character("A"));
  vars.set("arfi", Value::boolean(false));
  vars.set("jazyky", Value::boolean(false));
  vars.set("p12", Value::character(launch_field(launch.line, 6)));
  vars.set("teskdir", Value::character(inst.teskdir));
  StartPublics(s).set_starty(build_starty("", launch.start_drive, inst.teskdir));
}

void release_start_publics(Session& s) {
  for (std::string_view name : kStartNames) s.vars.release(name);
  release_metrics(s.vars);
}

void define_metrics(Variables& vars, const Metrics& m) {
  vars.set("vyska_cmd", Value::numeric(m.vyska_cmd));
  vars.set("sirka_cmd", Value::numeric(m.sirka_cmd));
  vars.set("vyska_riad", Value::numeric(m.vyska_riad));
  vars.set("v_riad", Value::numeric(m.v_riad));
}

void release_metrics(Variables& vars) {
  for (auto name : kMetricNames) vars.release(name);
}

int expand_year(int yy, int first_year) {
  if (first_year == 2000) return 2000 + yy;
  return yy < first_year % 100 ? 2000 + yy : 1900 + yy;
}

}  // namespace zarn
