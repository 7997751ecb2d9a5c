/*
 * Shows the installed printers in a small modal form and gives back the name picked, or nothing
 * when the form is cancelled. It changes no printer itself; that is left to the caller.
 */
#include "shell/print/dialog/printer_pick.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "runtime/report/printer_catalogue.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"
#include "shell/forms/form_classes.h"
#include "shell/util/text.h"

namespace zarn::print {

std::optional<std::string> pick_printer(QWidget* parent) {
  namespace rp = runtime::report;
  forms::Fedit form(parent);
  form.setObjectName("tlacvyber");
  form.setWindowTitle(ui::qs(t1250("Voľba tlačiarne")));
  auto* list = new QListWidget(&form);
  list->setObjectName("tlaciarne");
  const std::vector<std::string> names = rp::printer_names();
  const std::string current = rp::current_printer();
  for (const std::string& n : names) {
    list->addItem(ui::qs(n));
    // The row just added is the last one, hence count minus 1.
    if (n == current) list->setCurrentRow(list->count() - 1);
  }
  list->setGeometry(15, 15, 360, 160);
  form.ok->move(15, 190);
  form.ne->move(form.ok->x() + form.ok->width() + 10, 190);
  form.f1->hide();
  // The list takes Enter as the choice; the form's own confirm step does not apply here.
  QObject::disconnect(form.ok, nullptr, nullptr, nullptr);
  // Has to follow the disconnect above, which drops all connections of the button and would take
  // this one too.
  QObject::connect(form.ok, &QPushButton::clicked, &form, [&form] { form.accept(); });
  QObject::connect(list, &QListWidget::itemActivated, &form, [&form] { form.accept(); });
  form.resize(390, 190 + form.ok->height() + 15);
  list->setFocus();
  // With no printers the list has no current item, so confirming counts as cancelling.
  if (ui::run_modal(form) != QDialog::Accepted || !list->currentItem()) return std::nullopt;
  // Turned back into 1250, the reverse of the conversion made when the list was filled, so the
  // name can be compared with the catalogue's.
  return ui::to1250(list->currentItem()->text());
}

}  // namespace zarn::print
