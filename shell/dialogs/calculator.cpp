#include "shell/dialogs/calculator.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "shell/dialogs/standard_keys.h"
#include "shell/core/session.h"
#include "shell/util/text.h"

namespace zarn::dialogs {
namespace {

const QColor kGrey(192, 192, 192);
const QColor kGreen(0, 128, 0);
constexpr int kLegendLines = 4;
constexpr int kLegendColumns = 68;

struct PadKey {
  const char* caption;  // UTF-8
  char key;
  int row, column, span;
};
constexpr PadKey kPad[] = {
    {"MC", 'Z', 0, 0, 1}, {"MR", 'R', 0, 1, 1}, {"M+", 'A', 0, 2, 1}, {"M-", 'S', 0, 3, 1},
    {"C", 'C', 1, 0, 1},  {"√", 'Q', 1, 1, 1},  {"±", 'N', 1, 2, 1},  {"/", '/', 1, 3, 1},
    {"7", '7', 2, 0, 1},  {"8", '8', 2, 1, 1},  {"9", '9', 2, 2, 1},  {"*", '*', 2, 3, 1},
    {"4", '4', 3, 0, 1},  {"5", '5', 3, 1, 1},  {"6", '6', 3, 2, 1},  {"-", '-', 3, 3, 1},
    {"1", '1', 4, 0, 1},  {"2", '2', 4, 1, 1},  {"3", '3', 4, 2, 1},  {"+", '+', 4, 3, 1},
    {"0", '0', 5, 0, 1},  {",", ',', 5, 1, 1},  {"=", '=', 5, 2, 2},
};

// One calculator on the screen at a time.
struct OpenCalculator {
  QPointer<CalcPad> pad;
  QPointer<QWidget> legend;
  QPointer<QWidget> control;  // had the focus when it opened
  std::string name;           // the variable the result goes into
  bool simple = false;
};

std::optional<OpenCalculator>& current() {
  static std::optional<OpenCalculator> open;
  return open;
}

// Where the calculator is drawn: the form on top, else the window in front, else the
// application window; nullptr puts it in windows of its own.
QWidget* output_window() {
  QWidget* w = ui::active_form();
  if (!w) w = QApplication::activeWindow();
  if (!w) w = ui::AppWindow::instance();
  if (auto* main = qobject_cast<QMainWindow*>(w); main && main->centralWidget()) return main->centralWidget();
  return w;
}

QWidget* make_legend(QWidget* parent) {
  auto* legend = new QLabel(parent);
  if (!parent) legend->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  const QFont font = ui::run_font("Arial", 10, true);
  legend->setFont(font);
  legend->setTextFormat(Qt::PlainText);
  legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  legend->setIndent(ui::measure(font).average_width / 2);
  legend->setText(ui::qs(t1250("Q = odmoc.  R = MR  N = +/-  A = M+  Z = MC  S = M-\n"
                               "C = zmazanie čísla         CC = zmazanie výsledku\n"
                               "F10 = ulož. výsledku      Esc = ukonč. bez výsledku")));
  legend->setAutoFillBackground(true);
  QPalette pal = legend->palette();
  pal.setColor(QPalette::Window, kGrey);
  pal.setColor(QPalette::WindowText, kGreen);
  legend->setPalette(pal);
  const ui::FontMeasure m = ui::measure(font);
  legend->setFixedSize(kLegendColumns * m.average_width, kLegendLines * (m.height + m.leading));
  legend->move(0, 0);
  return legend;
}

// At the right of the form, so that the field being edited stays in sight at its left.
CalcPad* make_pad(QWidget* parent, int top) {
  auto* pad = new CalcPad(parent);
  if (!parent) pad->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  pad->adjustSize();
  pad->move(parent ? std::max(0, parent->width() - pad->width() - 8) : 0, top);
  pad->show();
  pad->raise();
  pad->setFocus();
  return pad;
}

// Takes the calculator off the screen. The pad may be the receiver of the key that closes it.
std::optional<double> take_down(OpenCalculator& open) {
  std::optional<double> result;
  if (open.pad) {
    result = open.pad->engine().result();
    open.pad->hide();
    open.pad->deleteLater();
  }
  if (open.legend) {
    open.legend->hide();
    open.legend->deleteLater();
  }
  if (open.control) open.control->setFocus();
  return result;
}

void store(const std::string& name, std::optional<double> result) {
  if (!result) return;
  if (Value* v = plain_variable(name, expr::Type::kNumeric)) {
    v->set_number(*result);
    field_changed(name);
  }
}

// The variable being edited, when the result can go into it: an array element cannot.
std::string result_variable() {
  std::string name = edited_field();
  if (name.find_first_of("([") != std::string::npos) name.clear();
  return name;
}

// A calculator whose form was closed under it is gone; its saved keys are put back.
void forget_vanished() {
  auto& open = current();
  if (!open || open->pad) return;
  if (open->legend) open->legend->deleteLater();
  const bool simple = open->simple;
  open.reset();
  if (!simple) ui::KeyTrap::instance().restore();
}

void open_pad(OpenCalculator open, QWidget* parent, int top) {
  CalcPad* pad = make_pad(parent, top);
  if (const Value* v = plain_variable(open.name, expr::Type::kNumeric)) pad->load(v->number);
  open.pad = pad;
  current() = std::move(open);
}

}  // namespace

CalcPad::CalcPad(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kGrey);
  setPalette(pal);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  auto* top = new QHBoxLayout();
  memory_ = new QLabel(this);
  memory_->setFont(ui::run_font("Arial", 9, true));
  memory_->setFixedWidth(ui::text_width(memory_->font(), "MM"));
  display_ = new QLabel(this);
  display_->setFont(ui::run_font("Arial", 12, true));
  display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  display_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  display_->setAutoFillBackground(true);
  QPalette dpal = display_->palette();
  dpal.setColor(QPalette::Window, Qt::white);
  dpal.setColor(QPalette::WindowText, Qt::black);
  display_->setPalette(dpal);
  display_->setMinimumWidth(ui::text_width(display_->font(), "-000000000000000,0") + 12);
  top->addWidget(memory_);
  top->addWidget(display_, 1);
  layout->addLayout(top);

  auto* grid = new QGridLayout();
  grid->setSpacing(3);
  const QFont font = ui::run_font("Arial", 10, true);
  for (const PadKey& k : kPad) {
    auto* b = new QPushButton(QString::fromUtf8(k.caption), this);
    b->setFont(font);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(ui::measure(font).height + 10);
    connect(b, &QPushButton::clicked, this, [this, key = k.key] { press(key); });
    grid->addWidget(b, k.row, k.column, 1, k.span);
  }
  layout->addLayout(grid);
  refresh();
}

void CalcPad::load(double value) {
  engine_.load(value);
  refresh();
}

QString CalcPad::display_text() const { return display_->text(); }

void CalcPad::keyPressEvent(QKeyEvent* event) {
  char key = 0;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = '\r'; break;
    case Qt::Key_Backspace: key = '\b'; break;
    default:
      if (event->text().size() == 1 && event->text()[0].unicode() < 0x80)
        key = static_cast<char>(event->text()[0].unicode());
  }
  if (key && engine_.key(key)) {
    refresh();
    event->accept();
    return;
  }
  QFrame::keyPressEvent(event);
}

void CalcPad::press(char key) {
  engine_.key(key);
  refresh();
}

void CalcPad::refresh() {
  display_->setText(QString::fromStdString(engine_.display()));
  memory_->setText(engine_.memory() != 0 ? "M" : "");
}

void calc(int mode) {
  auto& open = current();
  if (mode <= 0) {
    if (!open || open->simple) return;
    OpenCalculator closing = std::move(*open);
    open.reset();
    const std::optional<double> result = take_down(closing);
    if (mode == -1) store(closing.name, result);
    ui::KeyTrap::instance().restore();
    return;
  }
  forget_vanished();
  if (open) return;
  OpenCalculator next;
  next.name = result_variable();
  next.control = QApplication::focusWidget();
  QWidget* parent = output_window();
  QWidget* legend = make_legend(parent);
  legend->show();
  legend->raise();
  next.legend = legend;
  ui::KeyTrap::instance().save();
  cistif();
  open_pad(std::move(next), parent, parent ? legend->height() + 4 : 0);
  if (!parent) current()->pad->move(legend->x(), legend->y() + legend->height() + 4);
  ui::KeyMap& map = ui::KeyTrap::instance().map();
  map.bind("F10", "calc store", [] { calc(-1); });
  map.bind("Esc", "calc close", [] { calc(0); });
}

void calc_simple() {
  forget_vanished();
  if (current()) return;
  OpenCalculator next;
  next.simple = true;
  next.name = result_variable();
  next.control = QApplication::focusWidget();
  publics().vars.set("_saan_", Value::character(next.control ? ui::to1250(next.control->objectName()) : ""));
  open_pad(std::move(next), output_window(), 0);
  ui::KeyTrap::instance().map().bind("F10", "presun", [] { presun(); });
}

void presun(std::optional<bool> transfer) {
  auto& open = current();
  if (open && open->simple) {
    OpenCalculator closing = std::move(*open);
    open.reset();
    const std::optional<double> result = take_down(closing);
    if (transfer.value_or(false) && publics().vars.defined("_saan_") && closing.control &&
        closing.control->isEnabled())
      store(closing.name, result);
  }
  publics().vars.release("_saan_");
  ui::KeyTrap::instance().map().bind("F10", "calc", [] { calc_simple(); });
}

CalcPad* open_calculator() { return current() ? current()->pad.data() : nullptr; }

QWidget* calculator_legend() { return current() ? current()->legend.data() : nullptr; }

}  // namespace zarn::dialogs
