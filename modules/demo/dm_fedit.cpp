// The edit form of the demo module: every control class of the library over one entry of the book
// DMKNIHA. The entry's fields are taken into memory variables when the form opens and written back
// by the form's check under the record lock, so that "Zruš" leaves the record as it was. The
// document date must lie in the period chosen with the month and year spinners; the attachment
// is picked with F1 from the files of the company's data directory.
#include "modules/demo/dm_fedit.h"

#include <QKeyEvent>

#include "modules/demo/dm_tables.h"
#include "runtime/dbf/table.h"
#include "runtime/expr/date_text.h"
#include "shell/core/clock.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/forms/buttons.h"
#include "shell/forms/choice_controls.h"
#include "shell/forms/control_base.h"
#include "shell/forms/f1_box.h"
#include "shell/forms/form_classes.h"
#include "shell/forms/invlabel.h"
#include "shell/forms/labels.h"
#include "shell/forms/layout.h"
#include "shell/forms/spinners.h"
#include "shell/forms/text_check.h"
#include "shell/forms/text_entry.h"
#include "shell/forms/total_boxes.h"
#include "shell/tables/tesklock.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::demo {
namespace {

using namespace zarn::forms;
namespace dbf = runtime::dbf;

Variables& vars() { return publics().vars; }
QString q(const char* utf8) { return ui::qs(t1250(utf8)); }

// The captions of the form, row 1 of dm_popisy; maxdlz puts their left positions in row 2.
constexpr const char* kCaptions[] = {"Číslo:", "Názov:",  "Suma:",    "Dátum:",     "Obdobie:", "Zaúčtované:",
                                     "Druh:",  "Mena:",   "Stredisko:", "Príloha:", "Poznámka:"};
constexpr int kRows = static_cast<int>(std::size(kCaptions));
// The row each caption stands on: the list of cost centres takes two rows, the memo the last two.
constexpr int kRowOf[kRows] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11};
constexpr int kFormRows = 13;

dbf::Table& book() { return core::work_areas().find(kBook)->table(); }

// The entry into memory variables.
void scatter() {
  dbf::Table& t = book();
  vars().set("dm_cislo", Value::numeric(t.value("CISLO").as_number()));
  vars().set("dm_nazov", Value::character(t.value("NAZOV").as_text()));
  vars().set("dm_suma", Value::numeric(t.value("SUMA").as_number(), 2));
  int64_t day = t.value("DATIK").day();
  vars().set("dm_datum", Value::date(day));
  int y = 2026, m = 1, d = 1;
  if (day) dbf::civil_date(static_cast<int32_t>(day), y, m, d);
  vars().set("dm_mes", Value::numeric(m));
  vars().set("dm_rok", Value::numeric(y));
  for (const char* name : {"dm_uct", "dm_kontr"})
    if (!vars().defined(name)) vars().set(name, Value::boolean(false));
  for (auto [name, value] : {std::pair{"dm_druh", Value::numeric(1)}, std::pair{"dm_mena", Value::character("EUR")},
                             std::pair{"dm_stred", Value::character("01")}, std::pair{"dm_priloha", Value::character("")},
                             std::pair{"dm_pozn", Value::character("")}})
    if (!vars().defined(name)) vars().set(name, value);
}

// kontrola: the entry needs a name and a date inside the chosen period; the entry is then
// written under the record lock with the audit fields of the write.
bool kontrola() {
  std::string nazov = zarn::text(vars(), "dm_nazov").value_or("");
  if (nazov.find_first_not_of(' ') == std::string::npos) {
    ui::wait_window(ui::rejected_note(q("názov záznamu je povinný")));
    return false;
  }
  const expr::Variable* datum = vars().find("dm_datum");
  int64_t day = datum && datum->value.type == expr::Type::kDate ? datum->value.stamp : 0;
  int y = 0, m = 0, d = 0;
  if (day) dbf::civil_date(static_cast<int32_t>(day), y, m, d);
  if (!day || m != zarn::number(vars(), "dm_mes").value_or(0) || y != zarn::number(vars(), "dm_rok").value_or(0)) {
    ui::wait_window(ui::rejected_note(q("dátum nie je v zvolenom období")));
    return false;
  }
  auto& areas = core::work_areas();
  areas.select(kBook);
  dbf::Table& t = book();
  if (!tables::tesklock(false, kBook, t.recno())) return false;
  const int64_t now = core::now_ms();
  const std::vector<std::pair<int, dbf::Value>> values{
      {t.field_index("NAZOV"), dbf::Value::text(nazov)},
      {t.field_index("SUMA"), dbf::Value::number(zarn::number(vars(), "dm_suma").value_or(0))},
      {t.field_index("KODIK"), dbf::Value::text(publics().zarn(6).text)},
      {t.field_index("DATIK"), dbf::Value::date(static_cast<int32_t>(now / expr::kMsPerDay))},
      {t.field_index("CASIK"), dbf::Value::text(expr::time_text(now % expr::kMsPerDay))}};
  t.replace(values);
  t.unlock_record(t.recno());
  return true;
}

double total(bool marked_only) {
  dbf::Table& t = book();
  uint32_t at = t.recno();
  double sum = 0;
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    if (!marked_only || t.deleted()) sum += t.value("SUMA").as_number();
  }
  if (at >= 1 && at <= t.record_count()) t.go_to(at);
  return sum;
}

// F1 on the attachment's box opens the pick list beside it.
class PrilohaBox : public Textear {
 public:
  PrilohaBox(QWidget* parent, F1Box* list) : Textear(parent), list_(list) {
    control_->key_press = [this](QKeyCombination key, const QString&) {
      if (key.key() != Qt::Key_F1 || key.keyboardModifiers() != Qt::NoModifier) return false;
      vars().set("e_func", Value::character("zarndm"));
      vars().set("s_func", Value::character("priloha"));
      list_->show();
      list_->setFocus(Qt::OtherFocusReason);
      return true;
    };
  }

 private:
  F1Box* list_;
};

template <class W>
W* place(W* w, int left, int top) {
  w->move(left, top);
  return w;
}

void build(Fedit& form) {
  form.setProperty("zarn_program", "zarndm");
  int row = static_cast<int>(layout_metric("vyska_riad", 26));
  vars().declare_array("dm_popisy", 2, kRows);
  for (int i = 0; i < kRows; ++i) vars().element("dm_popisy", 1, i + 1) = Value::character(t1250(kCaptions[i]));
  int left = 15 + maxdlz("dm_popisy") + 4;
  auto top_of = [&](int i) { return 40 + (i < kRows ? kRowOf[i] : i) * (row + 4); };
  place(new Labzvl(q("Záznam knihy"), &form), 15, 10);
  for (int i = 0; i < kRows; ++i) {
    int x = static_cast<int>(vars().element("dm_popisy", 2, i + 1).number);
    place(new Labinvt(ui::qs(vars().element("dm_popisy", 1, i + 1).text), &form), x, top_of(i) + 3);
  }
  auto bind = [](auto* w, const char* source) {
    w->control().set_source(source);
    return w;
  };
  auto* cislo = place(bind(new Textear(&form, "999999"), "dm_cislo"), left, top_of(0));
  cislo->setEnabled(false);
  place(bind(new Textearx(&form, std::string(30, 'X')), "dm_nazov"), left, top_of(1))->setFixedWidth(260);
  place(bind(new Textear(&form, "999999999.99"), "dm_suma"), left, top_of(2));
  place(bind(new TDatum(&form), "dm_datum"), left, top_of(3));
  auto* mes = place(bind(new Mesiac(&form), "dm_mes"), left, top_of(4));
  place(bind(new RokM(&form), "dm_rok"), left + mes->width() + 8, top_of(4));
  place(new TextCheck(&form, "m.dm_uct"), left, top_of(5));
  place(bind(new CheckBox(q("Kontrolované"), &form), "dm_kontr"), left + 60, top_of(5));
  auto* druh = place(new Option(&form), left, top_of(6));
  druh->add_button(q("Príjem"));
  druh->add_button(q("Výdaj"));
  druh->control().set_source("dm_druh");
  auto* mena = place(new CBox(&form), left, top_of(7));
  mena->addItems({"EUR", "CZK", "USD"});
  mena->setFixedWidth(80);
  mena->control().set_source("dm_mena");
  auto* stred = place(new LBox(&form), left, top_of(8));
  stred->addItems({"01", "02", "03"});
  stred->setFixedSize(80, 2 * row + 4);
  stred->control().set_source("dm_stred");
  auto* list = new F1Box(&form);
  list->setObjectName("abcdpriloha");
  list->resize(200, 160);
  list->control().set_source("dm_priloha");
  list->set_files(publics().disk(), publics().pathik(1));
  auto* priloha = place(bind(new PrilohaBox(&form, list), "dm_priloha"), left, top_of(9));
  priloha->setObjectName("tpriloha");
  priloha->setFixedWidth(200);
  place(new Comfile(&form), left + 210, top_of(9) - 2);
  auto* pozn = place(bind(new Editmemo(&form), "dm_pozn"), left, top_of(10));
  pozn->setFixedSize(300, 2 * row + 10);
  // The totals of the book and of its marked entries, with their captions, and the entry's mark.
  int right = left + 320;
  place(new Labinvti(q("Celkom"), &form), right, top_of(0));
  place(new Labinvtp(q("Označ."), &form), right, top_of(1));
  auto* celkom = place(new Textinvt(&form), right + 50, top_of(0));
  auto* oznac = place(new Textinvti(&form), right + 50, top_of(1));
  celkom->set_total(total(false));
  oznac->set_total(total(true));
  auto* zmazany = place(new CheckBoy(q("Označený na vymazanie"), &form), right, top_of(2));
  zmazany->setChecked(book().deleted());
  form.resize(std::max(form.width(), right + 200), top_of(kFormRows) + static_cast<int>(layout_metric("vyska_cmd", 28)) + 20);
}

}  // namespace

void register_dm_fedit(core::ModuleProcedures& procs) {
  procs.add("zarndm.kontrola", [] { return Value::boolean(kontrola()); });
  // The pick list's outcome: a chosen file is shown in the attachment's box.
  procs.add("zarndm.zhodf1", [](std::span<const Value> args) {
    if (args.empty()) return;
    if (auto* box = ui::bound_control(find_named(active_form_widget(), "tpriloha"))) box->refresh();
  });
  procs.add("dm_fedit", [] {
    invlabel();
    auto& areas = core::work_areas();
    if (!areas.used(kBook)) return Value::boolean(false);
    areas.select(kBook);
    if (areas.current_area().eof()) areas.current_area().go_top();
    scatter();
    Fedit form(ui::active_form());
    build(form);
    return Value::boolean(ui::run_modal(form) != ui::ModalScript::kUnwound);
  });
}

}  // namespace zarn::demo
