// The item's fields are taken into memory variables when the form opens and written back by the
// form's check, so that "Zruš" leaves the record as it was: an edited item under its record
// lock, a new one appended under the table lock, each with the audit fields of the write.
#include "modules/demo/dm_item_form.h"

#include "modules/demo/dm_tables.h"
#include "runtime/dbf/table.h"
#include "runtime/expr/date_text.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/clock.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/forms/choice_controls.h"
#include "shell/forms/control_base.h"
#include "shell/forms/form_classes.h"
#include "shell/forms/labels.h"
#include "shell/forms/text_entry.h"
#include "shell/tables/tesklock.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::demo {
namespace {

using namespace zarn::forms;
namespace dbf = runtime::dbf;

Variables& vars() { return publics().vars; }
QString q(const char* utf8) { return ui::qs(t1250(utf8)); }

// The item the form is over, 0 for a new one; whether the check wrote it.
uint32_t g_recno = 0;
bool g_written = false;

dbf::Table& items() { return core::work_areas().find(kItems)->table(); }

int64_t today() { return core::now_ms() / expr::kMsPerDay; }

void scatter(bool new_item) {
  dbf::Table& t = items();
  if (new_item) {
    vars().set("dp_kod", Value::character(std::string(6, ' ')));
    vars().set("dp_nazov", Value::character(std::string(30, ' ')));
    vars().set("dp_suma", Value::numeric(0, 2));
    vars().set("dp_datum", Value::date(today()));
    vars().set("dp_aktiv", Value::boolean(true));
    vars().set("dp_pozn", Value::character(""));
    return;
  }
  vars().set("dp_kod", Value::character(t.value("KOD").as_text()));
  vars().set("dp_nazov", Value::character(t.value("NAZOV").as_text()));
  vars().set("dp_suma", Value::numeric(t.value("SUMA").as_number(), 2));
  vars().set("dp_datum", Value::date(t.value("DATUM").day()));
  vars().set("dp_aktiv", Value::boolean(t.value("AKTIV").as_logical()));
  vars().set("dp_pozn", Value::character(t.value("POZN").as_text()));
}

bool reject(const char* utf8) {
  ui::wait_window(ui::rejected_note(q(utf8)));
  return false;
}

// Another item than the one edited has the code already.
bool code_taken(const std::string& kod) {
  runtime::workarea::WorkArea& area = *core::work_areas().find(kItems);
  runtime::workarea::WorkArea::Saved was = area.save();
  area.set_order("kod");
  bool taken = area.seek(Value::character(pad(upper(kod), 6)), {.exact = true}) && area.recno() != g_recno;
  area.restore(was);
  return taken;
}

// kontrola: a code and a name are required and the code is the item's own; then the write.
bool kontrola() {
  std::string kod = upper(trim(text(vars(), "dp_kod").value_or("")));
  std::string nazov = text(vars(), "dp_nazov").value_or("");
  if (kod.empty()) return reject("kód položky je povinný");
  if (trim(nazov).empty()) return reject("názov položky je povinný");
  const expr::Variable* datum = vars().find("dp_datum");
  int64_t day = datum && datum->value.type == expr::Type::kDate ? datum->value.stamp : 0;
  if (day == 0) return reject("dátum položky je povinný");
  if (code_taken(kod)) return reject("takýto kód už je v zozname");
  core::work_areas().select(kItems);
  dbf::Table& t = items();
  if (!tables::tesklock(g_recno == 0, kItems, g_recno == 0 ? tables::LockRecord{} : tables::LockRecord{g_recno}))
    return false;
  const int64_t now = core::now_ms();
  const std::string pozn = text(vars(), "dp_pozn").value_or("");
  const std::vector<std::pair<std::string, dbf::Value>> values{
      {"KOD", dbf::Value::text(kod)},
      {"NAZOV", dbf::Value::text(nazov)},
      {"SUMA", dbf::Value::number(number(vars(), "dp_suma").value_or(0))},
      {"DATUM", dbf::Value::date(static_cast<int32_t>(day))},
      {"AKTIV", dbf::Value::logical(logical(vars(), "dp_aktiv").value_or(false))},
      {"POZN", pozn.empty() ? dbf::Value::null() : dbf::Value::text(pozn)},
      {"KODIK", dbf::Value::text(publics().zarn(6).text)},
      {"DATIK", dbf::Value::date(static_cast<int32_t>(now / expr::kMsPerDay))},
      {"CASIK", dbf::Value::text(expr::time_text(now % expr::kMsPerDay))}};
  std::vector<std::pair<int, dbf::Value>> fields;
  for (const auto& [name, value] : values) fields.emplace_back(t.field_index(name), value);
  if (g_recno == 0) {
    t.append_blank();
    g_recno = t.recno();
  } else {
    t.go_to(g_recno);
  }
  t.replace(fields);
  t.unlock_all();
  g_written = true;
  return true;
}

template <class W>
W* bound(W* w, const char* source, int left, int top) {
  w->control().set_source(source);
  w->move(left, top);
  return w;
}

void build(Fedit& form, bool new_item) {
  form.setProperty("zarn_program", "dmpoloz");
  form.setProperty(core::kHelpTopicProperty, kItemFormTopic);
  const int row = static_cast<int>(layout_metric("vyska_riad", 26)) + 6;
  const int left = 110;
  auto top = [&](int i) { return 44 + i * row; };
  auto* title = new Labzvl(new_item ? q("Nová položka") : q("Oprava položky"), &form);
  title->move(15, 10);
  const char* captions[] = {"Kód:", "Názov:", "Suma:", "Dátum:", "Aktívna:", "Poznámka:"};
  for (int i = 0; i < 6; ++i) (new Labinvt(q(captions[i]), &form))->move(15, top(i) + 3);
  auto* kod = bound(new Textearx(&form, "XXXXXX"), "dp_kod", left, top(0));
  kod->setFixedWidth(80);
  bound(new Textearx(&form, std::string(30, 'X')), "dp_nazov", left, top(1))->setFixedWidth(260);
  bound(new Textear(&form, "999999999.99"), "dp_suma", left, top(2))->setFixedWidth(120);
  bound(new TDatum(&form), "dp_datum", left, top(3))->setFixedWidth(100);
  bound(new CheckBox(q("áno"), &form), "dp_aktiv", left, top(4));
  bound(new Editmemo(&form), "dp_pozn", left, top(5))->setFixedSize(300, 2 * row);
  // The user starts in the first field, not on the buttons made with the form.
  kod->setFocus(Qt::OtherFocusReason);
  form.resize(std::max(form.width(), left + 330), top(7) + row + static_cast<int>(layout_metric("vyska_cmd", 28)));
}

}  // namespace

bool edit_item(bool new_item) {
  runtime::workarea::WorkArea* area = core::work_areas().find(kItems);
  if (!area || (!new_item && area->eof())) return false;
  g_recno = new_item ? 0 : area->recno();
  g_written = false;
  scatter(new_item);
  // F1 and F2 on a field act as its double and right click while the form runs; the browse
  // takes both keys back when the command ends.
  core::procedures().call("f1_pomoc");
  Fedit form(active_form_widget());
  build(form, new_item);
  ui::run_modal(form);
  return g_written;
}

void register_dm_item_form(core::ModuleProcedures& procs) {
  procs.add("dmpoloz.kontrola", [] { return Value::boolean(kontrola()); });
}

}  // namespace zarn::demo
