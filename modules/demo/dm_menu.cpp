#include "modules/demo/dm_menu.h"

#include <QFrame>
#include <memory>
#include <vector>

#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/forms/form_classes.h"
#include "shell/forms/tile_classes.h"
#include "shell/menus/dajtlzob.h"
#include "shell/menus/menu_layout.h"
#include "shell/menus/robnaesc.h"
#include "shell/util/text.h"

namespace zarn::demo {
namespace {

Variables& vars() { return publics().vars; }

// The screen's measures: columns of 270-wide buttons side by side from tl_lft.
constexpr int kLeft = 300, kColumnSkip = 290, kTopSkip = 40, kTop = 20, kWidth = 1160, kHeight = 600, kLine = 2;

struct Entry {
  const char* name;
  const char* caption;
  bool enabled = true;
  bool separator = false;
};
struct MenuText {
  const char* code;
  std::vector<Entry> entries;
};

// Three columns; 102 and 202 open second-level menus, 10203 a third-level one. The entries of
// 202 share one action (tl_click2).
const std::vector<MenuText>& menus_text() {
  static const std::vector<MenuText> kMenus = {
      {"1", {{"CMD101", "\\<Kniha zápisov"}, {"CMD102", "\\<Položky  >", true, true}, {"CMD103", "\\<Tlač knihy", false},
             {"CMD104", "\\<Nový zápis"}}},
      {"2", {{"CMD201", "\\<Farby obrazovky"}, {"CMD202", "\\<Informácie  >"}}},
      {"3", {{"CMD301", "\\<Koniec"}, {"CMD302", "\\<O module"}}},
      {"102", {{"CMD10201", "\\<Zoznam položiek"}, {"CMD10202", "\\<Mazanie položiek", true, true},
               {"CMD10203", "\\<Číselníky  >"}}},
      {"10203", {{"CMD1020301", "\\<Jednotky"}, {"CMD1020302", "\\<Sklady", false}, {"CMD1020303", "\\<Strediská"}}},
      {"202", {{"CMD20201", "\\<Verzia"}, {"CMD20202", "\\<Licencia"}}},
  };
  return kMenus;
}

int level_left(const std::string& code) { return kLeft + (zarn::menus::menu_level(code) - 1) * kColumnSkip; }

// The array tk_ + code: name, (unused), enabled, top, caption, separator.
void describe(const MenuText& m) {
  const int rows = static_cast<int>(m.entries.size());
  vars().declare_array("tk_" + std::string(m.code), rows, 6);
  int top = kTop;
  for (int r = 1; r <= rows; ++r) {
    const Entry& e = m.entries[static_cast<std::size_t>(r - 1)];
    vars().element("tk_" + std::string(m.code), r, 1) = Value::character(e.name);
    vars().element("tk_" + std::string(m.code), r, 3) = Value::boolean(e.enabled);
    vars().element("tk_" + std::string(m.code), r, 4) = Value::numeric(top);
    vars().element("tk_" + std::string(m.code), r, 5) = Value::character(t1250(e.caption));
    vars().element("tk_" + std::string(m.code), r, 6) = Value::boolean(e.separator);
    top += kTopSkip + (e.separator ? kLine + 3 : 0);
  }
  vars().set("tl_pocact" + std::string(m.code), Value::numeric(rows));
  vars().set("tl_pocmax" + std::string(m.code), Value::numeric(rows));
}

QFrame* frame_shape(QWidget* form, const char* name) {
  auto* f = new QFrame(form);
  f->setObjectName(name);
  f->setFrameShape(QFrame::Box);
  f->setLineWidth(1);
  f->resize(288, 40);
  f->hide();
  return f;
}

void build(forms::Frmmanager& form) {
  for (const char* name : {"shp01", "shp02", "shp04"}) {
    auto* m = new forms::ShpOrig(&form);
    m->setObjectName(name);
    m->hide();
  }
  for (const char* name : {"shp08", "shp03", "shp05"}) frame_shape(&form, name);
  for (const MenuText& m : menus_text()) {
    describe(m);
    for (const Entry& e : m.entries) {
      auto* b = new forms::TlTrieda(&form);
      b->setObjectName(e.name);
      b->move(level_left(m.code), kTop);
      b->setStatusTip(ui::qs(t1250(e.caption)).remove("\\<"));
      auto* line = new forms::PopC(&form);
      line->setObjectName(QString(e.name).replace(0, 3, "MED"));
      line->move(level_left(m.code) - 9, kTop);  // under the marker's width
    }
  }
  form.cmdzob01->hide();
  form.lab01->setText(ui::qs(t1250("EVIDENCIA")));
  form.lab02->setText(ui::qs(t1250("NASTAVENIE")));
  form.lab03->setText(ui::qs(t1250("KONIEC")));
  form.setWindowTitle(ui::qs(t1250("ZARNDM - demo modul: hlavné menu")));
  form.setProperty(core::kHelpTopicProperty, kMenuTopic);
}

void set_layout() {
  vars().set("scr_width", Value::numeric(kWidth));
  vars().set("scr_height", Value::numeric(kHeight));
  vars().set("tl_lft", Value::numeric(kLeft));
  vars().set("tl_lftskip", Value::numeric(kColumnSkip));
  vars().set("tl_topskip", Value::numeric(kTopSkip));
  vars().set("tl_ciara", Value::numeric(kLine));
  vars().set("tl_click2", Value::character(""));
  vars().set("tl_click3", Value::character(""));
}

void dm_menu() {
  set_layout();
  forms::Frmmanager form;
  build(form);
  menus::set_ofrmmanager(&form);
  menus::set_tl_stav("1");
  menus::dajtlzob(true, "1");
  menus::mojeklav();
  ui::run_modal(form);
  menus::set_ofrmmanager(nullptr);
}

void done(const std::string& code) { vars().set("dm_akcia", Value::character(code)); }

// An entry that the demo only shows: the user is told so, instead of seeing nothing happen.
void shown_only(const std::string& code) {
  done(code);
  ui::wait_window(ui::qs(t1250("** táto voľba je v demo module len ukážkou menu **")));
}

// A ">" entry: its submenu opens to the right.
void open_submenu(const std::string& code) {
  menus::set_tl_stav(code);
  menus::dajtlzob(true, code);
}

}  // namespace

void register_dm_menu(core::ModuleProcedures& procs) {
  procs.add("dm_menu", [] { dm_menu(); });
  const auto call = [](const char* name) { return [name] { core::procedures().call(name); }; };
  procs.add("zobdmmnu.robna101", [call] { done("101"); call("dm_kniha")(); });
  procs.add("zobdmmnu.robna102", [] { done("102"); open_submenu("102"); });
  procs.add("zobdmmnu.robna103", [] { shown_only("103"); });
  procs.add("zobdmmnu.robna104", [call] {
    done("104");
    call("dm_zapis")();
    ui::wait_window(ui::qs(t1250("<< nový zápis je v knihe zápisov >>")));
  });
  procs.add("zobdmmnu.robna201", [] { shown_only("201"); });
  procs.add("zobdmmnu.robna202", [] {
    done("202");
    vars().set("tl_click2", Value::character("dm_klik2"));
    open_submenu("202");
  });
  procs.add("zobdmmnu.dm_klik2", [](std::span<const Value> a) {
    shown_only("klik2 " + (a.empty() ? std::string() : a[0].text));
  });
  procs.add("zobdmmnu.robna301", [] {
    done("301");
    if (QDialog* form = menus::ofrmmanager()) form->hide();
  });
  procs.add("zobdmmnu.robna302", [] {
    done("302");
    mess_box(t1250("ZARNDM - demo modul"), t1250("kniha zápisov a zoznam položiek"), "", "", "", "", 64, t1250("O MODULE"));
  });
  procs.add("zobdmmnu.robna10201", [call] {
    done("10201");
    vars().set("dm_mazanie", Value::boolean(false));
    call("dm_browse")();
  });
  procs.add("zobdmmnu.robna10202", [call] {
    done("10202");
    vars().set("dm_mazanie", Value::boolean(true));
    call("dm_browse")();
  });
  procs.add("zobdmmnu.robna10203", [] { done("10203"); open_submenu("10203"); });
  for (const char* code : {"1020301", "1020302", "1020303"})
    procs.add("zobdmmnu.robna" + std::string(code), [code] { shown_only(code); });
}

}  // namespace zarn::demo
