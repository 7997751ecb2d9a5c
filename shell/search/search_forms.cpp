#include "shell/search/search_forms.h"

#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/guard.h"
#include "shell/forms/control_base.h"
#include "shell/forms/control_colours.h"
#include "shell/forms/form_classes.h"
#include "shell/forms/labels.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::search {
namespace {

constexpr std::string_view kStlpec = "stlpec";

void focus_named(QDialog& form, const char* name) {
  if (QWidget* w = forms::find_named(&form, name)) w->setFocus(Qt::OtherFocusReason);
}

}  // namespace

FfF6F7::FfF6F7(const QString& caption, QWidget* parent) : QDialog(parent) {
  setObjectName("ff_f6_f7");
  setModal(true);
  setWindowTitle(caption);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  forms::set_background(this, forms::kGrey);
  forms::set_icon(this, "zarn_2.ico");
}

Commok::Commok(QWidget* parent) : forms::Combut(parent) {
  setText("OK");
  connect(this, &QPushButton::clicked, this, [this] { core::slot([this] { press(); }); });
}

void Commok::press() {
  auto* form = qobject_cast<FfF6F7*>(window());
  if (form && form->mark.empty() && search) search();
  if (auto* d = qobject_cast<QDialog*>(window())) d->done(1);
}

Ktstl::Ktstl(int columns, QWidget* parent) : QDialog(parent), columns_(columns) {
  setObjectName("ktstl");
  setModal(true);
  setWindowTitle(ui::qs(t1250("Voľba stĺpca")));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  forms::set_background(this, forms::kGrey);
  forms::set_icon(this, "zarn_2.ico");
  double cmd = forms::layout_metric("sirka_cmd", 10), vcmd = forms::layout_metric("vyska_cmd", 28);
  double tb = forms::layout_metric("sirka_tb", 8);
  auto* caption = new forms::Labinvt(ui::qs(t1250("Stĺpec")), this);
  caption->move(15, 18);
  t1 = new forms::Textear(this, "999");
  t1->setObjectName("t1");
  t1->setFixedWidth(static_cast<int>(3 * tb + 12));
  t1->move(caption->x() + caption->width() + 8, 15);
  t1->control().status_text = ui::qs(t1250("... poradové číslo stĺpca, keďže kurzor nie je v žiadnom stĺpci"));
  t1->control().set_source(kStlpec);
  ok = new forms::Combut(this);
  ok->setObjectName("ok");
  ne = new forms::Comesc(this);
  ne->setObjectName("ne");
  ok->move(15, 55);
  ne->move(static_cast<int>(15 + 7 * cmd), 55);
  setFixedSize(static_cast<int>(30 + 13 * cmd), static_cast<int>(70 + vcmd));
  connect(ok, &QPushButton::clicked, this, [this] { core::slot([this] { confirm(); }); });
  // Zruš: no column (comesc closes the form itself).
  connect(ne, &QPushButton::clicked, this, [] { forms::vars().set(kStlpec, Value::numeric(0)); });
}

void Ktstl::confirm() {
  t1->control().store();
  int n = static_cast<int>(number(forms::vars(), kStlpec).value_or(0));
  if (n <= 0) {
    ui::wait_window(ui::rejected_note(ui::qs(t1250("poradové číslo je kladné"))));
    t1->setFocus(Qt::OtherFocusReason);
  } else if (n > columns_) {
    ui::wait_window(ui::rejected_note(ui::qs(t1250("max stĺpec je ") + std::to_string(columns_))));
    t1->setFocus(Qt::OtherFocusReason);
  } else {
    done(1);
  }
}

int run_dialog(QDialog& form) {
  ui::SavedKeyMap saved;
  ui::KeyMap& keys = ui::KeyTrap::instance().map();
  keys.bind("Home", "ukoncst", [&form] { focus_named(form, "ok"); });
  // A dialog without a cancelling button (the statistics) has nothing to lose: Esc closes it.
  if (forms::find_named(&form, "ne")) keys.bind("Esc", "ukoncst", [&form] { focus_named(form, "ne"); });
  else keys.bind("Esc", "ukoncst", [&form] { form.done(0); });
  return ui::run_modal(form);
}

}  // namespace zarn::search
