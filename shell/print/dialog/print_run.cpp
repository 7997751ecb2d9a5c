/*
 * Leads one call from the browse to the output and back: it remembers the browse, finds the
 * settings record for its print code, picks the printer, sets the report directory, reads the
 * layouts, then prints at once or shows the form. The order matters: layouts are looked for in the
 * directory held in meno_adr, and defaults only fill what the memory file did not restore. Choices
 * travel in private variables, which the form changes and tlac_kon writes into the settings
 * record.
 */
#include "shell/print/dialog/print_run.h"

#include <QPointer>
#include <cmath>

#include "runtime/expr/expression.h"
#include "runtime/report/printer_catalogue.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "runtime/workarea/work_areas.h"
#include "shell/browse/descriptor.h"
#include "shell/core/guard.h"
#include "shell/core/private_variables.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/dialogs/pause.h"
#include "shell/forms/control_base.h"
#include "shell/print/dialog/print_memory.h"
#include "shell/print/dialog/printer_pick.h"
#include "shell/print/dialog/tlacform.h"
#include "shell/tables/opener.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::print {

namespace dbf = runtime::dbf;
namespace rp = runtime::report;

namespace {

constexpr const char* kTypeList = "TLACZOZ";
// The alias used when the browse being printed is tlaczoz itself; it has to be open already, as
// nothing here opens it.
constexpr const char* kTypeListAgain = "TLACAR";
const std::string kErrorTitle = "Chyba pri tlači";

Variables& vars() { return publics().vars; }
void set(const char* name, Value v) { vars().set(name, std::move(v)); }
std::string var_text(const char* name) { return text(vars(), name).value_or(""); }
bool var_logical(const char* name) { return logical(vars(), name).value_or(false); }

std::string app_code() { return lower(trim(var_text("app_name"))); }

std::string without_ext(const std::string& file) {
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// An empty directory stays empty, so that it does not turn into the root "\".
std::string with_slash(std::string dir) {
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir;
}

// The names the call holds privately: what the output reads and what the layouts are handed.
std::vector<std::string_view> private_names() {
  std::vector<std::string_view> names(std::begin(kDialogPrivates), std::end(kDialogPrivates));
  names.insert(names.end(), std::begin(kHandedValues), std::end(kHandedValues));
  names.push_back("tlac_nazov");  // the own layout's name as typed on the third page
  return names;
}

// The help topic of the active form, as help reads it.
int form_topic() {
  QWidget* f = ui::active_form();
  return f ? f->property(core::kHelpTopicProperty).toInt() : 0;
}

}  // namespace

// A kind without PDF modes drops its arguments here, so later tests of net and vypnet need not ask
// for the kind again.
PrintRun::PrintRun(const PrintKind& kind, const PrintArgs& args) : kind_(kind), args_(args) {
  if (!kind_.pdf_modes) args_ = {};
}

std::string PrintRun::shell_file(const std::string& dir, const std::string& name) const {
  return with_slash(dir) + name;
}

// The blank check comes first because a blank name would leave just the directory to test. Names
// padded with spaces are accepted, as meno_obrazu may hold 12 blanks for "no layout".
bool PrintRun::layout_exists(const std::string& file) const {
  return !trim(file).empty() && publics().disk().exists(shell_file(report_dir(), trim(file)));
}

// Needs the layout and its memo file side by side: the extension is cut at the last dot and
// memo_ext is put in its place.
bool PrintRun::pair_exists(const std::string& file) const {
  const std::string name = trim(file);
  return layout_exists(name) && publics().disk().exists(shell_file(
                                    report_dir(), without_ext(name) + str(names(kind_).memo_ext)));
}

std::string PrintRun::report_dir() const { return var_text("meno_adr"); }
void PrintRun::set_report_dir(const std::string& dir) {
  set("meno_adr", Value::character(with_slash(dir)));
}

bool PrintRun::has_interval() const {
  return browse::browse_exists() && !browse::text_row(browse::row::kInterval).empty();
}

std::string PrintRun::printer() const { return rp::current_printer(); }

void PrintRun::run() {
  // One holder for each name, because the names come from a list built at run time. The vector
  // lives until run returns, so the early returns below give the names up as well.
  std::vector<std::unique_ptr<core::PrivateVariables>> privates;
  for (std::string_view n : private_names())
    privates.push_back(std::make_unique<core::PrivateVariables>(
        vars(), std::initializer_list<std::string_view>{n}));

  dialogs::zadrz();
  // Read before the dialog exists, while the calling form is still the active one; the dialog's
  // own help topic is derived from it below.
  const int topic = form_topic();
  set("net", Value::boolean(args_.net));
  set("vypnet", Value::boolean(args_.vypnet));
  set("str_od", Value::numeric(1));
  set("str_do", Value::numeric(9999));
  set("velk_zahl_r", Value::numeric(0));
  set("pocet_stran", Value::numeric(0));

  // The browse being printed.
  if (browse::browse_exists() && browse::table_set()) {
    // Without a browse that has a table, als_ stays empty, and the steps that would return to the
    // browse through its alias are skipped.
    browse_ = browse::remember();
    als_ = lower(browse_.alias);
  }
  set("als", Value::character(als_));
  set("als_rec", Value::numeric(browse_.recno));
  set("als_flt", Value::character(browse_.filter));
  set("als_ord", Value::character(browse_.order));
  printing_type_list_ = als_ == "tlaczoz";
  // The alias is tested again at the moment of use, since returning makes sense only while the
  // table is still open.
  auto reselect = [&] {
    if (!als_.empty() && core::work_areas().used(browse_.alias)) browse::navrat(browse_);
  };

  if (!open_type_list()) {
    reselect();
    return;
  }
  dialogs::zadrz();
  const double code = browse::browse_exists() ? browse::number_row(browse::row::kPrintCode) : 0;
  code_ = decode_print_code(code);
  // A kind without a second variant gets 0 even when the code carries one. When tlac_od and
  // tlac_do are not set, the range is 0 to 9999.
  filter_ = {.konkret1 = code_.konkret1,
             .konkret2 = kind_.second_variant ? code_.konkret2 : 0,
             .tlac_od = number(vars(), "tlac_od").value_or(0),
             .tlac_do = number(vars(), "tlac_do").value_or(9999)};
  if (!locate_type()) {
    missing_type_message();
    put_type_list_back();
    return;
  }
  set("subort", Value::character(subort_));

  // Has to run before the defaults below: it restores the print_ variables from the memory file,
  // and the defaults are set only for names that are still missing or of another type.
  printer_ = choose_printer(kind_, {.vypnet = args_.vypnet, .cnet = args_.cnet},
                            publics().pathik(4) + str(names(kind_).memory_file));
  // The current printer is still the starting one here, so only the tables need putting back.
  if (printer_.stop) {
    put_type_list_back();
    return;
  }
  if (!text(vars(), "print_subor")) set("print_subor", Value::character("50"));
  if (!text(vars(), "print_subor1"))
    set("print_subor1", Value::character(publics().pathik(4) + str(names(kind_).default_file)));
  for (const char* n : {"print_1", "print_2"})
    if (!text(vars(), n)) set(n, Value::character(""));
  for (const char* n : {"print_1_x", "print_2_x"})
    if (!logical(vars(), n)) set(n, Value::boolean(false));

  // Report sets.
  auto& areas = core::work_areas();
  // The table of report sets is opened only when the module has geobrazy.fxp; a table already open
  // as OBRAZY is read in either case.
  if (publics().disk().exists(publics().pathik(7) + "geobrazy.fxp") && !areas.used("OBRAZY")) {
    open_module_table("obrazy", "OBRAZY", false);
    dialogs::zadrz();
  }
  if (runtime::workarea::WorkArea* o = areas.find("OBRAZY")) {
    dbf::Table& t = o->table();
    const int name = t.field_index("obrazy"), pozn = t.field_index("pozn");
    // A table without the field obrazy gives no sets, because name is then negative and the loop
    // never starts. A missing pozn only leaves the descriptions empty.
    for (uint32_t r = 1; name >= 0 && r <= t.record_count(); ++r) {
      t.go_to(r);
      sets_.push_back(
          {trim(t.value(name).as_text()), pozn >= 0 ? trim(t.value(pozn).as_text()) : ""});
    }
  }
  const std::string obrazdef = settings_.text("obrazdef");
  // The directory has to be set before the layout list is read, since layout_exists looks there.
  // An empty obrazdef means the standard directory pathik(6); "A1" means pathik(13) followed by
  // "A1\".
  set_report_dir(obrazdef.empty() ? publics().pathik(6) : publics().pathik(13) + obrazdef + "\\");
  const std::string markers = publics().pathik(6) + subort_;
  // The markers are looked for in the standard directory, whichever report set is chosen. The list
  // marker switches from single files to a layout table, and the query marker decides what that
  // table is opened from.
  fro_ = publics().disk().exists(markers + str(names(kind_).list_marker));
  frq_ = publics().disk().exists(markers + str(names(kind_).query_marker));
  set("fro_mode", Value::boolean(fro_));
  set("frq_mode", Value::boolean(frq_));

  if (fro_) {
    if (!open_layout_list()) {
      put_type_list_back();
      return;
    }
    if (list_.entries.empty()) {
      std::vector<std::string> lines = empty_list_message(list_, filter_);
      // The message may have fewer lines than the box takes; resizing fills up with empty texts,
      // so the six indexes below are valid.
      lines.resize(6);
      mess_box(lines[0], lines[1], lines[2], lines[3], lines[4], lines[5], 48, t1250(kErrorTitle));
      areas.close(str(names(kind_).list_alias));
      put_type_list_back();
      // The printer may already have been switched by choose_printer, and no dialog will follow
      // whose closing could give the starting one back.
      rp::set_current_printer(printer_.start);
      return;
    }
  }
  set("ako_tl",
      Value::numeric(
          code_.all_records ? 1 : std::clamp<int>(std::lround(settings_.number("akotlac")), 1, 4)));
  set("meno_obrazu", Value::character(std::string(12, ' ')));
  set("mod_txt", Value::character(""));
  set("int_od", Value::numeric(0));
  set("int_do", Value::numeric(0));
  if (has_interval()) {
    // The interval values take the type of the browse's interval expression.
    const char type = expr::type_of(browse::text_row(browse::row::kInterval), core::run_context());
    // A type other than C or D keeps the numeric zeros set above.
    if (type == 'C') set("int_od", Value::character("")), set("int_do", Value::character(""));
    if (type == 'D') set("int_od", Value::date(0)), set("int_do", Value::date(0));
  }

  // With a fixed layout the call ends here without a dialog. When that layout cannot be used,
  // print_fixed gives false and the dialog is shown after all.
  if (settings_.logical("stala") && print_fixed()) {
    put_type_list_back();
    return;
  }
  // Comes before the net rule, which overrides the stored tl_panel.
  take_stored_settings();
  if (args_.net) {
    // With net the panel follows vypnet: printing into a PDF driver turns it off, otherwise it is
    // turned on. The stored value survives only without vypnet when the current printer has "pdf"
    // in its name, in any case of letters.
    const bool keep = !args_.vypnet && lower(printer()).find("pdf") != std::string::npos;
    if (!keep) set("tl_panel", Value::boolean(!args_.vypnet));
  }
  set("mod_rep", Value::character(fro_ ? std::string() : subort_ + trim(var_text("print_subor"))));

  {
    // The block ends the form's life before uvbox below asks for the active form.
    Tlacform form(*this);
    ui::SavedKeyMap saved;
    ui::KeyMap& keys = ui::KeyTrap::instance().map();
    keys.bind("Home", "ukoncst", [] { browse::ukoncst(true); });
    keys.bind("Esc", "ukoncst", [] { browse::ukoncst(false); });
    // A positive id_tlac wins. Otherwise the caller's topic is shifted: topic 40 with
    // id_posun_tlac 5 gives 45, while topic 0 stays 0 whatever the shift.
    const int id_tlac = static_cast<int>(number(vars(), "id_tlac").value_or(0));
    const int shift = static_cast<int>(number(vars(), "id_posun_tlac").value_or(0));
    form.setProperty(core::kHelpTopicProperty, id_tlac > 0  ? id_tlac
                                               : topic == 0 ? 0
                                                            : topic + shift);
    ui::run_modal(form);
    // Covers the ways out that do not pass through koniec; after koniec it finds the printer
    // already given back and does nothing.
    closed();
  }
  uvbox();
  if (!kind_.pdf_modes && !printing_type_list_) dialogs::zadrz(0.05);
  put_type_list_back();
}

// False means there is no table to take settings from, and the call ends before a printer is
// chosen.
bool PrintRun::open_type_list() {
  auto& areas = core::work_areas();
  if (printing_type_list_) return areas.used(kTypeListAgain);
  if (!areas.used(kTypeList)) open_module_table("tlaczoz", kTypeList);
  return areas.used(kTypeList);
}

// Fills settings_ and subort_, on which the markers, the directory and the layout names depend.
// When it gives false, both are unusable and the caller must stop.
bool PrintRun::locate_type() {
  auto& areas = core::work_areas();
  if (printing_type_list_) {
    settings_ = find_subort(kTypeListAgain, "arzozn");
    // Finding the record may move the browse's own table here, so the browse is put back at once.
    if (browse::browse_exists()) browse::navrat(browse_);
  } else {
    settings_ = find_type(kTypeList, code_.type);
    auto marker = [&] {
      return publics().disk().exists(publics().pathik(6) + settings_.text("subort") +
                                     str(names(kind_).list_marker));
    };
    // An invalid record is enough by itself. A valid one without its list marker counts as missing
    // only for the kind that asks for it.
    const bool missing = !settings_.valid() || (kind_.dbo_when_marker_missing && !marker());
    if (missing) {
      // The alternative list takes the alias; when the module has none, the type's own record
      // stays the one to print with.
      const bool found = settings_.valid();
      // Both tables use the same alias, so the first has to be closed before the other can be
      // opened. The validity is noted before that, as it decides whether tlaczoz is worth opening
      // again.
      areas.close(kTypeList);
      if (open_module_table("tlacdbo", kTypeList, false)) {
        settings_ = find_type(kTypeList, code_.type);
      } else if (found && open_module_table("tlaczoz", kTypeList)) {
        settings_ = find_type(kTypeList, code_.type);
      } else {
        settings_ = {};
      }
    }
  }
  if (!settings_.valid()) return false;
  subort_ = lower(settings_.text("subort"));
  return true;
}

void PrintRun::missing_type_message() const {
  mess_box(t1250("V zozname typov tlačových výstupov modulu"), t1250(kind_.missing_type_2), "",
           t1250(kind_.missing_type_4), "", "", 48, t1250(kErrorTitle));
}

// Opens the table only when its alias is free but reads and filters the entries anew each time,
// which is what lets refresh_list use it after an output. False means the table could not be
// opened; an empty list still gives true.
bool PrintRun::open_layout_list() {
  auto& areas = core::work_areas();
  const std::string alias = upper(str(names(kind_).list_alias));
  if (!areas.used(alias))
    open_module_table(frq_ ? str(names(kind_).query) : str(names(kind_).list_alias), alias);
  runtime::workarea::WorkArea* a = areas.find(alias);
  if (!a) return false;
  list_ = filter_layouts(read_layout_entries(a->table()), kind_, filter_,
                         [this](const std::string& f) { return layout_exists(f); });
  return true;
}

// Prints the stored layout without a dialog, and only that one: the first-entry fallback of
// take_stored_settings does not count as usable.
bool PrintRun::print_fixed() {
  // Taken before take_stored_settings, which may write another subordef into the record; read
  // afterwards, the fallback could pass for the fixed layout.
  const std::string layout = settings_.text("subordef") + str(names(kind_).layout_ext);
  take_stored_settings();
  bool usable = false;
  if (fro_) {
    for (size_t i = 0; i < list_.entries.size() && !usable; ++i)
      if (upper(list_.entries[i].menoobrazu) == upper(layout)) {
        choose_entry(static_cast<int>(i));
        usable = true;
      }
  } else if (layout_exists(layout)) {
    set("meno_obrazu", Value::character(upper(layout)));
    usable = true;
  }
  if (usable) {
    // Calls tlaczac directly and not through output, so tlac_kon does not run and the stored
    // settings stay as they are.
    tlaczac(kTlacPrinter, layout_kind());
    return true;
  }
  // Clears the mark, so that later calls go to the dialog instead of trying the unusable layout
  // again.
  settings_.write({{"stala", dbf::Value::logical(false)}});
  return false;
}

// Turns the settings record into the dialog's variables. In list mode it also chooses an entry, so
// the list must have been read before.
void PrintRun::take_stored_settings() {
  if (fro_ && !list_.entries.empty()) {
    const std::string wanted = upper(settings_.text("subordef") + str(names(kind_).layout_ext));
    int at = -1;
    for (size_t i = 0; i < list_.entries.size() && at < 0; ++i)
      if (upper(list_.entries[i].menoobrazu) == wanted) at = static_cast<int>(i);
    // The stored layout is not in the list, so the first entry stands in. It is stored as the new
    // default only when both of its files exist in the report directory.
    if (at < 0) {
      at = 0;
      if (pair_exists(list_.entries[0].menoobrazu))
        settings_.write(
            {{"subordef", dbf::Value::text(without_ext(upper(list_.entries[0].menoobrazu)))}});
    }
    choose_entry(at);
  }
  // Composed after the possible write above, so that a new default can count as the stored layout.
  // The test for an empty subordef is needed because the name would then be the bare extension.
  const std::string stored = settings_.text("subordef") + str(names(kind_).layout_ext);
  if (!settings_.text("subordef").empty() && layout_exists(stored)) {
    if (!fro_) set("meno_obrazu", Value::character(upper(stored)));
    set("citlaczahl", Value::boolean(settings_.logical("cizahlavie")));
    set("citlaccislostr", Value::boolean(settings_.logical("cislostr")));
    set("print_1", Value::character(settings_.text("riadok_1")));
    set("print_2", Value::character(settings_.text("riadok_2")));
    set("print_1_x", Value::boolean(settings_.logical("r_1_x")));
    set("print_2_x", Value::boolean(settings_.logical("r_2_x")));
    set("tl_panel", Value::boolean(settings_.logical("par_tlac")));
  } else {
    // Twelve blanks stand for no layout; layout_exists trims them and gives false.
    if (!fro_) set("meno_obrazu", Value::character(std::string(12, ' ')));
    set("citlaczahl", Value::boolean(true));
    set("citlaccislostr", Value::boolean(true));
    set("print_1", Value::character(""));
    set("print_2", Value::character(""));
    set("print_1_x", Value::boolean(false));
    set("print_2_x", Value::boolean(false));
    set("tl_panel", Value::boolean(kind_.panel_without_layout));
  }
}

// An index outside the list changes nothing, so refresh_list may pass -1 for an empty list.
void PrintRun::choose_entry(int index) {
  if (index < 0 || index >= static_cast<int>(list_.entries.size())) return;
  chosen_ = index;
  const LayoutEntry& e = list_.entries[index];
  // The record of the list table has to follow the choice, as the index in list_ counts only the
  // entries left by the filter.
  if (auto* a = core::work_areas().find(str(names(kind_).list_alias))) a->go_to(e.recno);
  set("meno_obrazu", Value::character(upper(e.menoobrazu)));
}

void PrintRun::choose_file(const std::string& file) {
  set("meno_obrazu", Value::character(upper(trim(file))));
}

// An index out of range or a set without a name leads to the standard directory.
void PrintRun::choose_set(int index) {
  if (index < 0 || index >= static_cast<int>(sets_.size()) || sets_[index].name.empty())
    set_report_dir(publics().pathik(6));
  else
    set_report_dir(publics().pathik(13) + sets_[index].name + "\\");
}

// The reverse of choose_set: the directory is rebuilt for each named set and compared without
// regard to case. The standard directory matches no set and gives -1.
int PrintRun::chosen_set() const {
  const std::string dir = upper(report_dir());
  for (size_t i = 0; i < sets_.size(); ++i)
    if (!sets_[i].name.empty() && dir == upper(publics().pathik(13) + sets_[i].name + "\\"))
      return static_cast<int>(i);
  return -1;
}

// In file mode the typed part follows subort_: "abc" and " 50 " give "abc50". In list mode the
// typed name stands alone.
void PrintRun::recompute_mod_rep(const std::string& typed) {
  set("mod_rep", Value::character((fro_ ? std::string() : subort_) + trim(typed)));
}

// Declining a printer that does not qualify opens the choice again; cancelling the choice leaves
// printer and variables untouched.
void PrintRun::choose_printer_from_panel(QWidget* parent) {
  for (;;) {
    std::optional<std::string> picked = pick_printer(parent);
    if (!picked) return;
    if (args_.net && args_.vypnet && !accept_non_driver(*picked, args_.cnet)) continue;
    // PDF mode remembers its printer under a name of its own, so it does not replace the ordinary
    // one. Both names begin with print_, so koniec saves them.
    rp::set_current_printer(*picked);
    set(pdf_mode() ? "print_pdf" : "print_name", Value::character(*picked));
    return;
  }
}

// The settings are stored only after a print or a preview; other targets leave the record alone.
void PrintRun::output(int kamtlac, QWidget* dialog) {
  tlaczac(kamtlac, layout_kind(), {.dialog = dialog, .refresh_list = [this] { refresh_list(); }});
  if (kamtlac == kTlacPrinter || kamtlac == kTlacPreview) tlac_kon();
}

// An output may have changed the list table, so the entries are read again and the layout is
// looked up by name, since its index may have moved. If it is gone, the first entry is chosen.
void PrintRun::refresh_list() {
  if (!fro_) return;
  const std::string was = var_text("meno_obrazu");
  open_layout_list();
  int at = list_.entries.empty() ? -1 : 0;
  for (size_t i = 0; i < list_.entries.size(); ++i)
    if (upper(list_.entries[i].menoobrazu) == upper(trim(was))) at = static_cast<int>(i);
  choose_entry(at);
}

// Stores the current choices as the defaults of this type for the next call.
void PrintRun::tlac_kon() {
  const std::string dir = upper(report_dir());
  std::string set_name(8, ' ');
  // The set is the last part of the directory: "X:\SETS\A1\" loses its final backslash, and what
  // follows the last one left, "A1", is padded to 8 characters. The standard directory is stored
  // as 8 blanks.
  if (dir != upper(publics().pathik(6)) && dir.size() > 1) {
    const std::string d = dir.substr(0, dir.size() - 1);
    set_name = pad(d.substr(d.rfind('\\') + 1), 8);
  }
  const bool stored_panel = settings_.logical("par_tlac");
  // Keeps the value that run forced into tl_panel for net out of the record. With net and vypnet
  // the stored value stays; with net alone a stored true stays, while a stored false gives way to
  // the current choice.
  const bool panel = !kind_.panel_stored_as_chosen && args_.net && (args_.vypnet || stored_panel)
                         ? stored_panel
                         : var_logical("tl_panel");
  settings_.write({{"subordef", dbf::Value::text(without_ext(trim(var_text("meno_obrazu"))))},
                   {"obrazdef", dbf::Value::text(set_name)},
                   {"riadok_1", dbf::Value::text(var_text("print_1"))},
                   {"riadok_2", dbf::Value::text(var_text("print_2"))},
                   {"r_1_x", dbf::Value::logical(var_logical("print_1_x"))},
                   {"r_2_x", dbf::Value::logical(var_logical("print_2_x"))},
                   {"cizahlavie", dbf::Value::logical(var_logical("citlaczahl"))},
                   {"cislostr", dbf::Value::logical(var_logical("citlaccislostr"))},
                   {"akotlac", dbf::Value::number(number(vars(), "ako_tl").value_or(1))},
                   {"pouzite", dbf::Value::logical(true)},
                   {"par_tlac", dbf::Value::logical(panel)}});
  // Puts the list table back on the chosen entry, as the output may have moved it.
  if (fro_ && chosen_ >= 0) choose_entry(chosen_);
  if (!als_.empty() && core::work_areas().used(browse_.alias)) browse::navrat(browse_);
}

// The printer is given back before the file is written, so trouble with saving cannot keep it from
// happening.
void PrintRun::koniec() {
  closed();
  core::guard([&] {
    save_print_memory(
        publics().disk().host_path(publics().pathik(4) + str(names(kind_).memory_file)).string(),
        vars());
  });
}

// May be called more than once; the flag lets only the first call in PDF mode set the printer.
void PrintRun::closed() {
  // The starting printer comes back however the dialog closes, so that a print into a PDF
  // driver never leaves that driver as the printer of later prints.
  if (pdf_mode() && !printer_given_back_) {
    rp::set_current_printer(printer_.start);
    printer_given_back_ = true;
  }
}

// Calls the module's own procedure only when the active form holds a control named after the
// module: with app_name "ABC" it looks for "abc1" and calls "abc_uvbox".
void PrintRun::uvbox() const {
  const std::string code = app_code();
  QWidget* screen = ui::active_form();
  if (!code.empty() && screen && forms::find_named(screen, ui::qs(code + "1")))
    core::procedures().call(code + "_uvbox");
}

// When the type list itself was printed, its table belongs to the caller and stays open; only the
// browse is restored.
void PrintRun::put_type_list_back() {
  auto& areas = core::work_areas();
  if (printing_type_list_) {
    if (browse::browse_exists()) browse::navrat(browse_);
    return;
  }
  areas.close(kTypeList);
  if (!kind_.pdf_modes) areas.close(str(names(kind_).list_alias));
  if (!als_.empty() && areas.used(browse_.alias)) browse::navrat(browse_);
}

}  // namespace zarn::print
