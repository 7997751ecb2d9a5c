#include "shell/browse/toolbar.h"

#include <QHBoxLayout>
#include <QPointer>
#include <array>
#include <functional>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "shell/browse/browse_keys.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/mojgrid.h"
#include "shell/core/guard.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/pause.h"
#include "shell/forms/control_base.h"
#include "shell/forms/form_classes.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::browse {
namespace {

// When a button is shown: by a command letter allowed, by the descriptor, or only when a
// module shows it (hidden by the toolbar itself).
enum class Shown { kLetter, kTableAndColumn, kPrintCode, kTable, kClosable, kHelp, kModule };

struct ButtonDef {
  const char* name;
  const char* caption;  // UTF-8
  const char* tip;
  Shown shown;
  char letter;   // Shown::kLetter
  int width;     // in average characters
  bool separator_before;
  std::function<void()> action;
};


// The toolbar's buttons in their order.
const std::array<ButtonDef, 36>& buttons() {
  static const std::array<ButtonDef, 36> defs{{
      {"nas_e", "E-OPRAV", "oprava - editácia - záznamu - <E>", Shown::kLetter, 'E', 9, false, [] { vyber("E"); }},
      {"nas_a", "A-NOVÝ", "nový záznam - na začiatku prázdny - <A>", Shown::kLetter, 'A', 9, false, [] { vyber("A"); }},
      {"nas_r", "R-KOP.", "nový záznam - na začiatku sa skopíruje bežný - <R>", Shown::kLetter, 'R', 9, false, [] { vyber("R"); }},
      {"nas_d", "D-DUPL.", "zduplovanie karty - presný opis karty - <D>", Shown::kLetter, 'D', 9, false, [] { vyber("D"); }},
      {"nas_m", "M-MAŽ", "záznam označí na zmazanie - <M>", Shown::kLetter, 'M', 9, false, [] { vyber("M"); }},
      {"nas_q", "Q-ODBL.", "záznam odblokuje - <Q>", Shown::kLetter, 'Q', 9, false, [] { vyber("Q"); }},
      {"nas_o", "O-ODBL.", "záznam odblokuje a odstráni aj v účtovníctve - <O>", Shown::kLetter, 'O', 9, false, [] { vyber("O"); }},
      {"nas_x", "X-VOĽBA", "voľba/výber z pomocného zoznamu - <X>", Shown::kLetter, 'X', 9, false, [] { vyber("X"); }},
      {"nas_f1", "F1-VÝB.", "výber označenia, usporiadanie, ... - <F1>", Shown::kTableAndColumn, 0, 9, true, [] { core::procedures().call("pomocf1t"); }},
      {"nas_n", "N-ÍSŤ NA", "prechod na položku - <N>", Shown::kModule, 0, 9, false, [] { core::procedures().call("pomocnt"); }},
      {"nas_f5", "F5-HĽAD.", "hľadanie položky - <F5>", Shown::kTableAndColumn, 0, 9, false, [] { core::procedures().call("pomocf5t"); }},
      {"nas_zac", "|<", "prechod na začiatok databázy - <Home>", Shown::kModule, 0, 4, true, [] { chodz(); }},
      {"nas_ms", "<<", "presun o 1 stranu v zozname späť - <PgUp>", Shown::kModule, 0, 4, false, [] { grid_key(Qt::Key_PageUp); }},
      {"nas_m1", "<", "presun o 1 záznam späť - <šípka nahor>", Shown::kModule, 0, 4, false, [] { chodm1(); }},
      {"nas_p1", ">", "posun 1 záznam dopredu - <šípka nadol>", Shown::kModule, 0, 4, false, [] { chodp1(); }},
      {"nas_ps", ">>", "presun o 1 stranu v zozname dopredu - <PgDn>", Shown::kModule, 0, 4, false, [] { grid_key(Qt::Key_PageDown); }},
      {"nas_kon", ">|", "prechod na koniec databázy - <End>", Shown::kModule, 0, 4, false, [] { chodk(); }},
      {"nas_vl", "<-", "presun o 1 pole (stĺpec) vľavo - <šípka vľavo>", Shown::kModule, 0, 4, false, [] { grid_key(Qt::Key_Left); }},
      {"nas_vp", "->", "presun o 1 pole (stĺpec) vpravo - <šípka vpravo>", Shown::kModule, 0, 4, false, [] { grid_key(Qt::Key_Right); }},
      {"nas_f11", "\\^", "presun o jednu stranu späť - <F11>", Shown::kModule, 0, 4, false, [] { zmen_pg(false, false); }},
      {"nas_f12", "/^", "presun o jednu stranu dopredu - <F12>", Shown::kModule, 0, 4, false, [] { zmen_pg(true, false); }},
      {"nas_f11x", "\\^", "presun o jednu stranu (vnútornú) späť - <Shift><F11>", Shown::kModule, 0, 4, false, [] { zmen_pg(false, true); }},
      {"nas_f12x", "/^", "presun o jednu stranu (vnútornú) dopredu - <Shift><F12>", Shown::kModule, 0, 4, false, [] { zmen_pg(true, true); }},
      {"nas_cpu", "KARTA<", "presun o jeden hlavný záznam späť - <CTRL>+<PgUp>", Shown::kLetter, 'Y', 9, false, [] { vyber("Y"); }},
      {"nas_cpd", "KARTA>", "presun o jeden hlavný záznam dopredu - <CTRL>+<PgDn>", Shown::kLetter, 'Y', 9, false, [] { vyber("Z"); }},
      {"nas_cpuu", "K.<", "presun o jeden podhlavný záznam späť - <CTRL>+<Vpravo>", Shown::kModule, 0, 5, false, [] { vyber("I"); }},
      {"nas_cpdd", "K.>", "presun o jeden podhlavný záznam dopredu - <CTRL>+<Vľavo>", Shown::kModule, 0, 5, false, [] { vyber("J"); }},
      {"nas_s", "S-INVENT.", "inventarizácia - <S>", Shown::kModule, 0, 9, true, [] { invent(); }},
      {"nas_ins", "OZNAČ.", "neoznačený záznam označí, označený odznačí - <INS>", Shown::kModule, 0, 9, false, [] { oznac(); }},
      {"nas_print", "T-TLAČ", "tlač - <T>", Shown::kPrintCode, 0, 9, false, [] { tlacdokl(false); }},
      {"nas_f6", "F6-ŠTAT.", "štatistika súboru - <F6>", Shown::kTable, 0, 9, true, [] { core::procedures().call("statf6"); }},
      {"nas_f7", "F7-ZAP.", "posledná zmena vo vete súboru - kto a kedy - <F7>", Shown::kModule, 0, 9, false, [] { core::procedures().call("statf7"); }},
      {"nas_zrus", "KONIEC", "ukončenie voľby - <Esc>", Shown::kClosable, 0, 9, true, [] { ukonc(); }},
      {"nashelp", "POMOC", "pomoc - popis údajov na obrazovke - <Ctrl+F1>", Shown::kHelp, 0, 9, false, [] { core::procedures().call(core::kHelpPdf); }},
      {"nas_sep_end", "", "", Shown::kModule, 0, 0, false, [] {}},
      {"nas_sep_end2", "", "", Shown::kModule, 0, 0, false, [] {}},
  }};
  return defs;
}

QPointer<Nastroje1> g_toolbar;

Variables& vars() { return publics().vars; }

bool shown_by_descriptor(const ButtonDef& b, bool closable) {
  switch (b.shown) {
    case Shown::kLetter: return allows(b.letter);
    case Shown::kTableAndColumn: return table_set() && active_column() > 0;
    case Shown::kPrintCode: return has_print_code();
    case Shown::kTable: return table_set();
    case Shown::kClosable: return closable;
    case Shown::kHelp: return number(vars(), "sethelp").value_or(-1) >= 0;
    case Shown::kModule: return false;
  }
  return false;
}

}  // namespace

Nastroje1::Nastroje1(QWidget* owner)
    : QWidget(owner ? owner : forms::active_form_widget(), Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("nas1");
  setWindowTitle(ui::qs(t1250("Nástroje pre prácu s tabuľkou")));
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0, 0, 255));
  setPalette(p);
  setAutoFillBackground(true);
  QFont font = ui::run_font("Arial", 10);
  int avg = QFontMetrics(font).averageCharWidth();
  int high = QFontMetrics(font).height() + 3;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(1);
  for (const ButtonDef& b : buttons()) {
    if (!*b.caption) continue;
    if (b.separator_before) row->addSpacing(6);
    auto* button = new QPushButton(ui::qs(t1250(b.caption)), this);
    button->setObjectName(b.name);
    button->setToolTip(ui::qs(t1250(b.tip)));
    button->setFont(font);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(int(b.width == 9 ? 9.5 * avg : b.width * avg) + 6, high);
    if (std::string_view(b.name) == "nas_zrus") button->setStyleSheet("color: rgb(255,0,0)");
    const auto& action = b.action;
    connect(button, &QPushButton::clicked, this, [&action] { core::slot(action); });
    row->addWidget(button);
    if (b.shown == Shown::kModule) button->hide();
  }
  row->addStretch();
  hide();
  vars().set("nas1", Value::character("nastroje1"));
}

Nastroje1::~Nastroje1() {
  vars().release("nas1");
  if (vars().defined("polohatoolbaru")) vars().release("polohatoolbaru");
}

QPushButton* Nastroje1::button(const char* name) const { return findChild<QPushButton*>(name); }

void Nastroje1::follow_descriptor(bool form_closable) {
  for (const ButtonDef& b : buttons()) {
    QPushButton* button = this->button(b.name);
    if (!button || b.shown == Shown::kModule) continue;
    button->setVisible(shown_by_descriptor(b, form_closable));
  }
  if (QPushButton* x = button("nas_x")) {
    std::string own = text_row(row::kXTip);
    x->setToolTip(ui::qs(own.empty() ? t1250("voľba/výber z pomocného zoznamu - <X>") : own + " - <X>"));
  }
  set_inventory_tip(flag(row::kInventory));
}

void Nastroje1::set_inventory_tip(bool on) {
  if (QPushButton* s = button("nas_s"))
    s->setToolTip(ui::qs(t1250(on ? "zrušenie inventarizácie - <S>" : "inventarizácia - <S>")));
}

Nastroje1* nas1() { return g_toolbar; }

void nastroj1() {
  // No pause around the making and the binding: a pause runs the event loop, and a key taken
  // there would find the browse keys not yet bound. onkeylab drops the keys typed ahead instead.
  if (!g_toolbar) {
    // The docking while it is made: at the bottom edge of the main window.
    vars().set("polohatoolbaru", Value::boolean(true));
    // Owned by the browse form: the window of the current browse's grid, else the active form.
    Mojgrid* grid = grid_of(robflt_por());
    g_toolbar = new Nastroje1(grid ? grid->window() : nullptr);
    g_toolbar->adjustSize();
    ui::AppWindow* app = ui::AppWindow::instance();
    QRect main = app ? app->geometry() : g_toolbar->parentWidget() ? g_toolbar->parentWidget()->geometry()
                                                                   : QRect(0, 0, 800, 600);
    // A move places the window's frame, which the window manager adds above the toolbar: the
    // height of the application window's frame keeps the whole toolbar above the bottom edge.
    int frame = app ? app->frameGeometry().height() - app->height() : 0;
    g_toolbar->move(main.left(), main.bottom() - g_toolbar->height() - frame);
    vars().set("polohatoolbaru", Value::boolean(false));
  } else if (Mojgrid* grid = grid_of(robflt_por()); grid && g_toolbar->parentWidget() != grid->window()) {
    g_toolbar->setParent(grid->window(), g_toolbar->windowFlags());
  }
  onkeylab(true);
  show_toolbar(logical(vars(), "lst_v").value_or(true));
}

void show_toolbar(bool show) {
  if (!g_toolbar) return;
  g_toolbar->setVisible(show);
}

}  // namespace zarn::browse
