#include "shell/browse/browse_keys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "runtime/ui/bound_control.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/page_frame.h"
#include "runtime/workarea/work_areas.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/gen_grid.h"
#include "shell/browse/mojgrid.h"
#include "shell/browse/toolbar.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/key_handlers.h"
#include "shell/dialogs/mess_box.h"
#include "shell/dialogs/pause.h"
#include "shell/forms/control_base.h"
#include "shell/forms/form_classes.h"
#include "shell/forms/form_command.h"
#include "shell/tables/tesklock.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::browse {
namespace {

using runtime::workarea::WorkArea;

Variables& vars() { return publics().vars; }
ui::KeyMap& keys() { return ui::KeyTrap::instance().map(); }

Mojgrid* current_grid() { return grid_of(robflt_por()); }

// The form the keys work on: the modal form running, else the form of the browse's grid.
QWidget* form() {
  if (QWidget* f = ui::active_form()) return f;
  if (Mojgrid* g = current_grid()) return g->window();
  return forms::active_form_widget();
}
// A form disabled while a command works gives its focus away, and enabling it again does not give
// it back: the widget that had it (the grid, as a rule) takes it again, or the next F5 or F6 finds
// no active column.
QPointer<QWidget> focus_in(QWidget* f) {
  QWidget* w = QApplication::focusWidget();
  return f && w && f->isAncestorOf(w) ? w : nullptr;
}
void enable_with_focus(QWidget* f, const QPointer<QWidget>& had) {
  if (!f) return;
  f->setEnabled(true);
  if (had) had->setFocus();
}

bool form_closable() {
  QWidget* f = form();
  return f && (f->windowFlags() & Qt::WindowCloseButtonHint);
}

WorkArea* browsed() {
  std::string alias = browsed_alias();
  return alias.empty() ? nullptr : core::work_areas().find(alias);
}

void call(const std::string& name, std::initializer_list<Value> args = {}) {
  if (!name.empty()) core::procedures().call(name, args);
}

void module_invent(bool full, bool state) {
  call(module_procedure("proc_grid", "invent"), {Value::boolean(full), Value::boolean(state)});
}

bool grid_has_focus() {
  Mojgrid* g = current_grid();
  return g && g->view()->hasFocus();
}

// The record pointer moved by a program: the grid shows it, or outside a grid the module does.
void show_moved() {
  if (Mojgrid* g = current_grid()) g->grid_model()->follow();
  if (!grid_has_focus()) call(module_procedure("proc_def", "zmen_r_s"));
}

void field_help() { core::procedures().call("f1_pomoc"); }

// A page frame's pages: the next enabled one in the direction, wrapping; the start page stays
// when every other one is disabled.
int next_page(QTabWidget& frame, bool forward) {
  int n = frame.count(), start = frame.currentIndex();
  if (n == 0) return -1;
  for (int step = 1; step < n; ++step) {
    int i = ((start + (forward ? step : -step)) % n + n) % n;
    if (frame.isTabEnabled(i)) return i;
  }
  return start;
}

ui::PageFrame* page_frame_of(QWidget* f) {
  return f ? f->findChild<ui::PageFrame*>("pgfr") : nullptr;
}

// The letters whose Enter runs vyber with the repeat command.
constexpr const char kRepeatable[] = "EARDMQO";

void bind_dialog_keys() {
  field_help();
  keys().bind("Home", "ukoncst", [] { ukoncst(true); });
  keys().bind("Esc", "ukoncst", [] { ukoncst(false); });
}

void bind(bool dialog) {
  const bool browse = browse_exists();
  if (!browse || dialog) {
    bind_dialog_keys();
  } else {
    if (form_closable()) {
      keys().bind("Esc", "ukonc", [] { ukonc(); });
      keys().bind("K", "ukonc", [] { ukonc(); });
    } else {
      keys().clear("Esc");
      keys().clear("K");
    }
    if (table_set() && active_column() > 0) {
      keys().bind("F1", "pomocf1t", [] { core::procedures().call("pomocf1t"); });
      keys().bind("F5", "pomocf5t", [] { core::procedures().call("pomocf5t"); });
      keys().bind("H", "pomocf5t", [] { core::procedures().call("pomocf5t"); });
      keys().bind("Home", "chodz", [] { chodz(); });
      keys().bind("End", "chodk", [] { chodk(); });
      keys().bind("N", "pomocnt", [] { core::procedures().call("pomocnt"); });
      if (has_totals(robflt_por())) keys().bind("S", "invent", [] { invent(); });
      else keys().clear("S");
      keys().bind("F6", "statf6", [] { core::procedures().call("statf6"); });
      if (allows('M') && flag(row::kDeletion)) keys().clear("Ins");
      else keys().bind("Ins", "oznac", [] { oznac(); });
    } else {
      if (active_column() < 0) {
        field_help();
      } else {
        keys().inert("F1");
        keys().inert("F5");
      }
      if (nas1()) keys().bind("F6", "statf6", [] { core::procedures().call("statf6"); });
      else keys().inert("F6");
      for (const char* k : {"Home", "End", "N", "S", "Ins", "K", "H"}) keys().clear(k);
    }
    keys().clear("PgUp");
    keys().clear("PgDn");
  }
  if (browse) {
    if (has_print_code()) keys().bind("T", "tlacdokl", [] { tlacdokl(false); });
    else keys().clear("T");
    keys().clear("Enter");
    for (const char* c = kRepeatable; *c; ++c) {
      std::string key(1, *c);
      if (allows(*c)) {
        keys().bind(key, "vyber", [key] { vyber(key); });
        keys().bind("Enter", "vyber", [] { vyber(repeat_command()); });
      } else {
        keys().clear(key);
      }
    }
    if (allows('U')) {
      keys().bind("U", "uctujx", [] { call(module_procedure("proc_def", "uctujx")); });
      if (repeat_command() == "U")
        keys().bind("Enter", "uctujx", [] { call(module_procedure("proc_def", "uctujx")); });
    } else {
      keys().clear("U");
    }
    if (allows('X')) {
      keys().bind("X", "vyber", [] { vyber("X"); });
      keys().bind("Enter", "vyber", [] { vyber("X"); });
    } else {
      keys().clear("X");
    }
    if (allows('Y')) {
      bool sub = allows('I');
      keys().bind("Ctrl+PgUp", "vyber", [] { vyber("Y"); });
      keys().bind("Ctrl+PgDn", "vyber", [] { vyber("Z"); });
      keys().bind("Ctrl+Right", "vyber", [sub] { vyber(sub ? "I" : "Y"); });
      keys().bind("Ctrl+Left", "vyber", [sub] { vyber(sub ? "J" : "Z"); });
    } else {
      for (const char* k : {"Ctrl+PgUp", "Ctrl+PgDn", "Ctrl+Right", "Ctrl+Left"}) keys().inert(k);
    }
    keys().bind("Ctrl+F11", "nastroj", [] { show_toolbar(true); });
    keys().bind("Ctrl+F12", "nastroj", [] { show_toolbar(false); });
  }
  if (dialog) keys().clear("Enter");
  WorkArea* a = core::work_areas().find(core::work_areas().selected());
  int kodik = a ? a->table().field_index("KODIK") : -1;
  if (kodik >= 0 && a->table().fields()[size_t(kodik)].type == 'C')
    keys().bind("F7", "statf7", [] { core::procedures().call("statf7"); });
  else
    keys().inert("F7");
  if (page_frame_of(form())) {
    keys().bind("F11", "zmen_pg", [] { zmen_pg(false, false); });
    keys().bind("F12", "zmen_pg", [] { zmen_pg(true, false); });
    keys().bind("Shift+F11", "zmen_pg", [] { zmen_pg(false, true); });
    keys().bind("Shift+F12", "zmen_pg", [] { zmen_pg(true, true); });
  }
  if (nas1() && browse) {
    nas1()->hide();
    nas1()->follow_descriptor(form_closable());
    show_toolbar(logical(vars(), "lst_v").value_or(true));
  }
}

void unbind(bool confirm_keys) {
  keys().clear("Enter");
  keys().inert("F1");
  keys().inert("F5");
  if (confirm_keys) {
    keys().bind("Home", "ukoncst", [] { ukoncst(true); });
    keys().bind("Esc", "ukoncst", [] { ukoncst(false); });
  } else {
    keys().clear("Home");
    keys().clear("Esc");
  }
  for (const char* k : {"End", "N", "S", "T", "Ins", "E", "A", "R", "D", "M", "Q", "O", "U", "X", "K", "H"})
    keys().clear(k);
  for (const char* k : {"F6", "F7", "F9", "F11", "F12", "Shift+F11", "Shift+F12", "Ctrl+F11", "Ctrl+PgUp",
                        "Ctrl+PgDn", "Ctrl+Right", "Ctrl+Left"})
    keys().inert(k);
  keys().bind("Ctrl+F12", "kontr", [] { dialogs::kontr(); });
  if (nas1()) nas1()->hide();
}

// Whether the form holds a grid named grdgrid1, on itself or on the active page of its pgfr.
bool has_grdgrid1() {
  QWidget* f = form();
  if (!f) return false;
  QWidget* g = forms::find_named(f, "grdgrid1");
  if (!g) return false;
  ui::PagePlace place = ui::page_of(g);
  return !place.frame || place.frame->currentWidget() == place.page;
}

}  // namespace

void onkeylab(std::optional<bool> bind_keys, bool dialog) {
  ui::clear_typeahead();
  if (bind_keys.value_or(false)) bind(dialog);
  else unbind(!bind_keys.has_value());
  ui::clear_typeahead();
}

bool in_view(WorkArea& area) {
  if (!area.visible()) return false;
  const runtime::index::TagDefinition* def = area.indexes().order_definition();
  if (!def || trim(def->filter).empty()) return true;
  return expr::Expression::compile(def->filter).test(core::work_areas().context());
}

Remembered remember() {
  Remembered r;
  WorkArea* a = browsed();
  if (!a) return r;
  core::work_areas().select(a->alias());
  r.alias = a->alias();
  r.recno = a->eof() ? 0 : a->recno();
  r.filter = a->filter();
  r.order = a->order();
  return r;
}

void navrat(const Remembered& was) {
  runtime::workarea::WorkAreas& areas = core::work_areas();
  WorkArea* a = areas.find(was.alias);
  if (!a) return;
  areas.select(was.alias);
  if (a->filter() != was.filter) a->set_filter(was.filter);
  if (was.order.empty()) a->set_natural_order();
  else a->set_order(was.order);
  a->indexes().set_descending(upper(text_row(row::kDirection)) == "DESCENDING");
  if (flag(row::kInventory)) module_invent(true, true);
  bool gone = was.recno == 0 || was.recno > a->table().record_count();
  if (!gone) {
    a->go_to(was.recno);
    gone = !in_view(*a);
  }
  if (gone) a->go_bottom();
  if (Mojgrid* g = current_grid()) {
    g->grid_model()->forget_places();
    g->grid_model()->follow();
  }
  dialogs::zadrz(0.05);
}

void vyber(const std::string& letter_in) {
  std::string letter = upper(trim(letter_in));
  if (letter.empty()) return;
  onkeylab();
  WorkArea* a = browsed();
  // No current record (an empty table or filter): nothing to modify, copy or delete.
  if (std::string("ERQOM").find(letter[0]) != std::string::npos && (!a || a->eof())) {
    const char* what = letter == "R" ? "niet čo kopírovať" : letter == "M" ? "niet čo mazať" : "niet čo modifikovať";
    mess_box(t1250("prístupná časť databázy je prázdna"), "", t1250(what), "", "", "", 48,
             t1250("Modifikácia záznamu"));
    onkeylab(true);
    return;
  }
  Remembered was = remember();
  vars().set("co", Value::character(letter));
  call(module_procedure("proc_def", "vyber"), {Value::character(letter)});
  ui::clear_typeahead();
  if (const ui::Binding* f2 = keys().find("F2"); f2 && f2->kind == ui::Binding::Kind::kCommand) {
    for (const char* k : {"F1", "F2", "PgUp", "PgDn"}) keys().clear(k);
  }
  bool restored = !was.alias.empty() && core::work_areas().find(was.alias) &&
                  std::string("IJXYZ").find(letter[0]) == std::string::npos;
  if (restored) {
    navrat(was);
    if (std::string("ARDW").find(letter[0]) == std::string::npos && has_grdgrid1()) {
      if (was.recno != 0) chodp1();
      else chodz();
    } else {
      inv_refr();
    }
  }
  if (letter != "X") onkeylab(true);
}

void ukonc() {
  if (std::optional<std::string> cmd = text(vars(), "presmer_esc")) {
    forms::run_form_command(*cmd);
    return;
  }
  if (auto* d = qobject_cast<QDialog*>(form()); d && form_closable()) d->reject();
}

void ukoncst(bool confirm) {
  if (std::optional<std::string> cmd = text(vars(), "presmer_esc")) {
    forms::run_form_command(*cmd);
    return;
  }
  if (QWidget* f = form())
    if (QWidget* b = forms::find_named(f, confirm ? "ok" : "ne")) b->setFocus();
}

void chodz() {
  if (WorkArea* a = browsed()) {
    a->go_top();
    show_moved();
  }
}

void chodk() {
  if (WorkArea* a = browsed()) {
    a->go_bottom();
    show_moved();
  }
}

void chodm1() {
  if (WorkArea* a = browsed()) {
    a->skip(-1);
    if (a->bof()) a->go_top();
    show_moved();
  }
}

void chodp1() {
  if (WorkArea* a = browsed()) {
    if (a->eof()) return;
    a->skip(1);
    if (a->eof()) a->go_bottom();
    show_moved();
  }
}

void grid_key(int qt_key) {
  if (Mojgrid* g = current_grid(); g && g->view()->hasFocus()) {
    QCoreApplication::postEvent(g->view(), new QKeyEvent(QEvent::KeyPress, qt_key, Qt::NoModifier));
    return;
  }
  if (qt_key == Qt::Key_PageUp) chodm1();
  else if (qt_key == Qt::Key_PageDown) chodp1();
  else return;
  if (QWidget* f = form()) f->update();
}

void invent() {
  if (!browse_exists()) return;
  bool on = !flag(row::kInventory);
  set_flag(row::kInventory, on);
  WorkArea* a = browsed();
  uint32_t at = a && !a->eof() ? a->recno() : 0;
  module_invent(true, on);
  if (a) {
    if (at == 0 || at > a->table().record_count()) a->go_bottom();
    else a->go_to(at);
  }
  if (nas1()) nas1()->set_inventory_tip(on);
  inv_refr();
}

void oznac(bool advance) {
  WorkArea* a = browsed();
  if (!a || a->eof()) return;
  // In deletion mode a browse that deletes with M marks through M only.
  if (allows('M') && flag(row::kDeletion)) {
    dialogs::nic();
    return;
  }
  QPointer<QWidget> f = form();
  QPointer<QWidget> had = focus_in(f);
  if (f) f->setEnabled(false);
  runtime::dbf::Table& t = a->table();
  uint32_t recno = a->recno();
  bool held = t.file_locked() || t.record_locked(recno);
  if (tables::tesklock(false, a->alias())) {
    if (flag(row::kInventory)) {
      onkeylab(false);
      module_invent(false, !t.deleted());
      onkeylab(true);
      a->go_to(recno);
    }
    if (t.deleted()) t.recall();
    else t.mark_deleted();
    if (!held && !t.exclusive() && t.record_locked(recno)) t.unlock_record(recno);
    if (f) f->setEnabled(true);
    inv_refr();
  }
  if (advance) {
    a->skip(1);
    if (a->eof()) a->go_bottom();
  }
  if (Mojgrid* g = current_grid()) g->grid_model()->follow();
  ui::clear_typeahead();
  enable_with_focus(f, had);
}

void tlacdokl(bool labels) {
  QPointer<QWidget> f = form();
  QPointer<QWidget> had = focus_in(f);
  if (f) f->setEnabled(false);
  dialogs::zadrz(0.05);
  onkeylab(false);
  keys().clear("Esc");
  core::procedures().call(labels ? "tlac_lb" : "tlac");
  enable_with_focus(f, had);
  dialogs::zadrz(0.05);
  onkeylab(true);
}

void zmen_pg(bool forward, bool inner) {
  ui::PageFrame* frame = page_frame_of(form());
  if (!frame) return;
  QTabWidget* pages = frame;
  if (inner) {
    if (QWidget* page = frame->currentWidget())
      if (auto* in = page->findChild<ui::PageFrame*>("pgafr")) pages = in;
  }
  int to = next_page(*pages, forward);
  if (to < 0) return;
  QWidget* page = pages->widget(to);
  pages->setCurrentIndex(to);
  // The page's comment says which page would follow it in the same direction.
  int after = next_page(*pages, forward);
  page->setProperty("comment", QString::number(after + 1));
}

void zmenyz(const std::string& master, const std::string& command, bool repaint, bool related) {
  runtime::workarea::WorkAreas& areas = core::work_areas();
  int selected = areas.selected();
  WorkArea* m = areas.find(runtime::workarea::upper_alias(master));
  if (m) {
    std::string co = upper(trim(text(vars(), "co").value_or("")));
    if (co == "I" || co == "Y") {
      m->skip(-1);
      if (m->bof()) m->go_top();
    } else if (!m->eof()) {
      m->skip(1);
      if (m->eof()) m->go_bottom();
    }
  }
  areas.select(selected);
  forms::run_form_command(command);
  if (repaint) {
    auto* h = new forms::Hahaha(form());
    h->show();
    dialogs::zadrz(0.05);
    h->deleteLater();
  }
  WorkArea* here = areas.find(selected);
  if (flag(row::kInventory)) {
    uint32_t at = here && !here->eof() ? here->recno() : 0;
    module_invent(true, true);
    if (here && at) here->go_to(at);
  }
  if (here && m != here && !related) here->go_top();
  Mojgrid* g = current_grid();
  bool had_focus = g && g->view()->hasFocus();
  if (g) g->grid_model()->follow();
  if (had_focus) g->view()->setFocus();
  inv_refr();
  dialogs::zadrz(0.05);
  if (QWidget* f = form()) f->update();
}

void inv_refr() {
  QWidget* f = form();
  if (!f) return;
  QWidget* root = f;
  if (ui::PageFrame* frame = page_frame_of(f))
    if (frame->currentWidget()) root = frame->currentWidget();
  auto refresh_in = [](QWidget* w, bool direct_pages) {
    for (ui::BoundControl* c : w->findChildren<ui::BoundControl*>()) c->refresh();
    if (!direct_pages) return;
    for (ui::PageFrame* inner : w->findChildren<ui::PageFrame*>())
      if (inner->currentWidget())
        for (ui::BoundControl* c : inner->currentWidget()->findChildren<ui::BoundControl*>()) c->refresh();
  };
  refresh_in(root, true);
  for (Mojgrid* g : root->findChildren<Mojgrid*>()) g->grid_model()->refresh();
}

void register_browse_procedures() {
  core::Procedures& procs = core::procedures();
  auto add = [&](std::string_view name, auto f) {
    if (!procs.registered(name)) procs.add(name, f);
  };
  auto arg_logical = [](std::span<const Value> a, size_t i) {
    return i < a.size() && a[i].type == expr::Type::kLogical && a[i].logical;
  };
  auto arg_text = [](std::span<const Value> a, size_t i) {
    return i < a.size() && a[i].type == expr::Type::kCharacter ? a[i].text : std::string();
  };
  // With .T. (a browse form activated) the toolbar and the keys; with .F. it is hidden.
  add(core::kNastroj1, [=](std::span<const Value> a) {
    if (a.empty() || arg_logical(a, 0)) nastroj1();
    else show_toolbar(false);
  });
  add("onkeylab", [=](std::span<const Value> a) {
    if (a.empty()) onkeylab();
    else onkeylab(arg_logical(a, 0), arg_logical(a, 1));
  });
  add("nastroj1.vyber", [=](std::span<const Value> a) { vyber(arg_text(a, 0)); });
  add("nastroj1.ukonc", [] { ukonc(); });
  add("ukoncst", [=](std::span<const Value> a) { ukoncst(arg_logical(a, 0)); });
  add("chodz", [] { chodz(); });
  add("chodk", [] { chodk(); });
  add("chodm1", [] { chodm1(); });
  add("chodp1", [] { chodp1(); });
  add("nastroj1.invent", [] { invent(); });
  add("oznac", [] { oznac(); });
  add("tlacdokl", [=](std::span<const Value> a) { tlacdokl(arg_logical(a, 0)); });
  add("zmen_pg", [=](std::span<const Value> a) { zmen_pg(arg_logical(a, 0), arg_logical(a, 1)); });
  add("zmenyz", [=](std::span<const Value> a) {
    zmenyz(arg_text(a, 0), arg_text(a, 1), arg_logical(a, 2), arg_logical(a, 3));
  });
  add("inv_refr", [] { inv_refr(); });
}

}  // namespace zarn::browse
