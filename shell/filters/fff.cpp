#include "shell/filters/fff.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "runtime/expr/number_text.h"
#include "runtime/ui/app_window.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/browse/browse_keys.h"
#include "shell/core/guard.h"
#include "shell/core/private_variables.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/filters/marking.h"
#include "shell/forms/control_base.h"
#include "shell/forms/control_colours.h"
#include "shell/forms/form_classes.h"
#include "shell/forms/labels.h"
#include "shell/forms/text_check.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::filters {
namespace {

constexpr const char* kFrom = "quer1001";
constexpr const char* kTo = "quer1002";
constexpr const char* kDateMask = "99.99.9999";
constexpr int kDateWidth = 75;

Variables& vars() { return publics().vars; }
expr::Context& ctx() { return core::work_areas().context(); }

expr::Value column_value(const FilterColumn& c) {
  return expr::Expression::compile(c.expression).evaluate(ctx());
}

// The column's value as it shows: formatted with its mask (TRANSFORM's picture read from
// f_mask), for the marking by characters and by substring.
std::string shown_expression(const FilterColumn& c) {
  return "TRANSFORM((" + c.expression + ")" +
         (c.mask.empty() ? std::string(")") : std::string(", f_mask)"));
}

std::string entry_text() { return upper(trim(text(vars(), kFrom).value_or(""))); }

int main_window_width() {
  if (auto* app = ui::AppWindow::instance()) return app->width();
  return QGuiApplication::primaryScreen()->availableGeometry().width();
}

// A field is 75 pixels wide for dates, else its mask's length in average characters plus 12, no
// wider than the main window allows.
int field_width(size_t characters, bool date) {
  if (date) return kDateWidth;
  int w = static_cast<int>(characters * forms::layout_metric("sirka_tb", 7) + 12);
  return std::clamp(w, 12, std::max(12, main_window_width() - 30));
}

// How many characters the entry of operations 2 and 3 takes: the column's mask, or without one
// the value as it shows.
size_t pattern_length(const FilterColumn& c) {
  if (!c.mask.empty()) return c.mask.size();
  return expr::Expression::compile(shown_expression(c)).evaluate(ctx()).text.size();
}

void preset(int operation, const FilterColumn& c) {
  expr::Value v = column_value(c);
  if (operation != 1) {
    if (c.kind == ColumnKind::kLogical)
      vars().set(kFrom, Value::character(v.logical ? "A" : "N"));
    else
      vars().set(kFrom, Value::character(
                            expr::Expression::compile(shown_expression(c)).evaluate(ctx()).text));
    return;
  }
  switch (c.kind) {
    case ColumnKind::kNumber:
      v = Value::numeric(expr::round_half_away(v.number, c.decimals), c.decimals);
      vars().set(kFrom, v);
      vars().set(kTo, v);
      break;
    case ColumnKind::kDate:
      vars().set(kFrom, v);
      vars().set(kTo, v);
      break;
    case ColumnKind::kLogical:
      vars().set(kFrom, Value::boolean(v.logical));
      break;
    case ColumnKind::kText:
      vars().set(kFrom, Value::character(""));
      break;
  }
}

}  // namespace

Fff::Fff(int operation, const FilterColumn& column, const std::string& caption, QWidget* parent)
    : QDialog(parent), operation_(operation), column_(column) {
  setObjectName("fff");
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(ui::qs(caption));
  forms::set_background(this, forms::colour_public("fr03rgb", forms::kGrey));
  forms::set_icon(this, "zarn_2.ico");
  l1 = new forms::Labinvt(
      ui::qs(t1250(narrowing() ? ">>zužovanie výberu<<" : "<<rozširovanie výberu>>")), this);
  l1->setObjectName("l1");
  l1->move(15, 10);

  const QString status = ui::qs("... " + column.description);
  auto add_entry = [&](const char* bound, int x) {
    forms::Textear* f = nullptr;
    bool date = false;
    if (operation == 1 && column.kind == ColumnKind::kLogical) {
      f = new forms::TextCheck(this, bound);
      f->setObjectName("check_box_x");
    } else if (operation == 1 && column.kind == ColumnKind::kDate) {
      f = new forms::TDatum(this);
      date = true;
    } else if (operation == 1) {
      f = new forms::Textearx(this, column.mask);
      if (column.mask.empty()) f->set_width(static_cast<int>(column_value(column).text.size()));
    } else {
      size_t n = pattern_length(column);
      // The first key typed over the preset value starts a new entry.
      f = new forms::Textearx(this, std::string(column.kind == ColumnKind::kLogical ? 1 : n,
                                                column.kind == ColumnKind::kLogical ? '!' : 'X'));
    }
    if (f->objectName().isEmpty()) f->setObjectName(QString::fromLatin1(bound));
    f->control().set_source(bound);
    f->control().status_text = status;
    size_t chars = f->mask().empty() ? column_value(column).text.size() : f->mask().size();
    f->setGeometry(x, 40, field_width(chars, date), f->sizeHint().height());
    fields.push_back(f);
    return f;
  };
  QWidget* first = add_entry(kFrom, 15);
  int right = first->geometry().right();
  if (operation == 1 && (column.kind == ColumnKind::kNumber || column.kind == ColumnKind::kDate)) {
    auto* dash = new forms::Labinvt("-", this);
    dash->move(right + 8, 42);
    QWidget* second = add_entry(kTo, dash->geometry().right() + 8);
    right = second->geometry().right();
  }

  ok = new forms::Combut1(this);
  ok->setObjectName("ok");
  ok->setToolTip(ui::qs(t1250("... volíme, ak chceme označiť záznamy")));
  ne = new forms::Comesc(this);
  ne->setObjectName("ne");
  ne->setToolTip(ui::qs(t1250("... volíme, ak nechceme označiť/odznačiť záznamy")));
  // OK marks here; neither button closes an edit form or changes the browse's repeat command.
  disconnect(ok, &QPushButton::clicked, nullptr, nullptr);
  disconnect(ne, &QPushButton::clicked, nullptr, nullptr);
  connect(ok, &QPushButton::clicked, this, [this] { core::slot([this] { confirm(); }); });
  connect(ne, &QPushButton::clicked, this, [this] { reject(); });
  int row = 40 + first->height() + 20;
  ok->move(15, row);
  ne->move(ok->geometry().right() + 15, row);
  resize(std::max({right, ne->geometry().right(), l1->geometry().right()}) + 15,
         row + ok->height() + 15);
}

Fff::~Fff() = default;

void Fff::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (keys_) return;
  if (QWidget* p = parentWidget() ? parentWidget()->window() : nullptr)
    move(p->geometry().center() - rect().center());
  keys_ = std::make_unique<ui::SavedKeyMap>();
  ui::KeyMap& keys = ui::KeyTrap::instance().map();
  keys.bind("Home", "ukoncst", [] { browse::ukoncst(true); });
  keys.bind("Esc", "ukoncst", [] { browse::ukoncst(false); });
  if (!fields.empty()) fields.front()->setFocus();
}

void Fff::confirm() {
  for (QWidget* f : fields)
    if (ui::BoundControl* c = ui::bound_control(f)) c->store();
  ui::wait_window(ui::progress_note(ui::qs(t1250("označujem záznamy"))));
  switch (operation_) {
    case 1:
      quer1(column_);
      break;
    case 2:
      quer2(column_);
      break;
    case 3:
      quer3(column_);
      break;
  }
  accept();
}

void run_fff(int operation) {
  core::PrivateVariables privates(vars(), {kFrom, kTo});
  FilterColumn column = filter_column();
  preset(operation, column);
  Fff form(operation, column, text(vars(), "nazov").value_or(""), forms::active_form_widget());
  ui::run_modal(form);
}

bool quer1(const FilterColumn& column) {
  const expr::Variable* f = vars().find(kFrom);
  const expr::Variable* t = vars().find(kTo);
  expr::Value from = f ? f->value : expr::Value(), to = t ? t->value : from;
  Selection s = by_value(column.kind, narrowing(), from, to, column.decimals);
  return apply_selection(browsed_area(), expr::Expression::compile(column.expression), s);
}

bool quer2(const FilterColumn& column) {
  const bool logical = column.kind == ColumnKind::kLogical;
  Selection s = by_characters(column.kind, narrowing(), entry_text());
  return apply_selection(
      browsed_area(),
      expr::Expression::compile(logical ? column.expression : shown_expression(column)), s);
}

bool quer3(const FilterColumn& column) {
  const bool logical = column.kind == ColumnKind::kLogical;
  Selection s = by_substring(column.kind, narrowing(), entry_text());
  return apply_selection(
      browsed_area(),
      expr::Expression::compile(logical ? column.expression : shown_expression(column)), s);
}

}  // namespace zarn::filters
