#include "shell/forms/buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>

#include "runtime/ui/fonts.h"
#include "runtime/ui/qt_text.h"
#include "shell/core/guard.h"
#include "shell/core/procedures.h"
#include "shell/forms/control_base.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::forms {
namespace {

// The browse that opened an edit form: the label `llx` beside its grid shows the command, and the
// command becomes the browse's repeat command, robflt0(robflt_por, 4), which Enter repeats.
void tell_browse(QWidget* edit_form, const std::string& command) {
  auto por = number(vars(), "robflt_por");
  auto* robflt0 = vars().find("robflt0");
  if (!por || !robflt0 || !robflt0->is_array) return;
  QWidget* browse = edit_form->parentWidget() ? edit_form->parentWidget()->window() : nullptr;
  if (browse)
    if (auto* llx = qobject_cast<QLabel*>(find_named(browse, "llx"))) {
      llx->setText(ui::qs(">>" + (command.empty() ? std::string(" ") : command) + "<<"));
      llx->adjustSize();  // made for ">> <<", a letter is wider than the blank
    }
  vars().element("robflt0", static_cast<int>(*por), 4) = expr::Value::character(command.empty() ? " " : command);
}

void close_form(QWidget* button) {
  QWidget* form = button->window();
  if (auto* dialog = qobject_cast<QDialog*>(form)) dialog->done(0);
  else form->close();
}

}  // namespace

QString form_program(const QWidget* form) {
  if (form) {
    QString p = form->property("zarn_program").toString();
    if (!p.isEmpty()) return p;
  }
  return QStringLiteral("proc_def");
}

Combut::Combut(QWidget* parent)
    : dialogs::Combut(layout_metric("vyska_cmd", 28), layout_metric("sirka_cmd", 10), parent) {
  setText("OK");
}

Combut1::Combut1(QWidget* parent) : Combut(parent) {
  connect(this, &QPushButton::clicked, this, [this] { core::slot([this] { confirm(); }); });
}

void Combut1::confirm() {
  QWidget* form = window();
  std::string name = ui::to1250(form_program(form)) + ".kontrola";
  Value ok = core::procedures().call(name);
  if (ok.type != expr::Type::kLogical || !ok.logical) return;
  auto co = zarn::text(vars(), "co");
  close_form(this);
  if (co) tell_browse(form, *co);
}

Comesc::Comesc(QWidget* parent) : Combut(parent) {
  setText(ui::qs(t1250("Zruš")));
  QPalette p = palette();
  p.setColor(QPalette::ButtonText, kRed);
  setPalette(p);
  connect(this, &QPushButton::clicked, this, [this] { core::slot([this] { cancel(); }); });
}

void Comesc::cancel() {
  close_form(this);
  tell_browse(window(), {});
}

Comhelp::Comhelp(QWidget* parent) : Combut(parent) {
  setText("Pomoc");
  refresh_enabled();
  connect(this, &QPushButton::clicked, this, [] { core::slot([] { core::procedures().call(core::kHelpPdf); }); });
}

void Comhelp::refresh_enabled() { setEnabled(zarn::number(vars(), "sethelp").value_or(-1) >= 0); }

Comfile::Comfile(QWidget* parent) : Combut(parent) { setText(ui::qs(t1250("Hľadaj"))); }

Comgrp::Comgrp(QWidget* parent) : QFrame(parent) {
  setFont(ui::run_font("Arial", 12));
  set_colours(this, Surface::kWindow, QPalette::All, {kBlack, kGreen}, true);
  setLayout(new QHBoxLayout);
}

Combut* Comgrp::add_button(const QString& caption) {
  auto* b = new Combut(this);
  b->setText(caption);
  layout()->addWidget(b);
  adjustSize();
  return b;
}

}  // namespace zarn::forms
