#include "shell/dialogs/msbx.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <functional>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/transcript.h"
#include "shell/core/procedures.h"
#include "shell/dialogs/box_buttons.h"
#include "shell/util/text.h"

namespace zarn::dialogs {

namespace {

// Where Esc and Home move the focus in each set (0: nowhere).
constexpr int kCancel[7] = {0, 2, 5, 2, 7, 2, 0};
constexpr int kConfirm[7] = {1, 1, 0, 6, 6, 0, 0};

const char* icon_letter(int icon) {
  switch (icon) {
    case 0: return "";
    case 1: return "X";
    case 2: return "?";
    case 3: return "!";
    default: return "i";
  }
}

BoxColour colour_of(int icon, int button_count) {
  if (icon == 0 || icon == 2 || (icon == 4 && button_count == 1)) return BoxColour::kGrey;
  if (icon == 8) return BoxColour::kRed;
  return BoxColour::kYellow;
}

int round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

Msbx::Msbx(const MessBoxCall& call, const Metrics& m) {
  setObjectName("msbx");
  setProperty(ui::kOwnTranscript, true);  // mess_box writes the box with its answer
  setModal(true);
  // Fixed, without minimise button and without a close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setWindowTitle(ui::qs(call.title));

  const MessBoxCode code = MessBoxCode::split(call.code);
  set_ = dialogs::button_set(code.buttons);
  const std::vector<int>& members = kSets[set_];
  const int count = static_cast<int>(members.size());
  colour_ = colour_of(code.icon, count);

  QColor back, fore;
  switch (colour_) {
    case BoxColour::kGrey: back = QColor(192, 192, 192), fore = QColor(0, 0, 255); break;
    case BoxColour::kRed: back = QColor(255, 0, 0), fore = QColor(0, 0, 0); break;
    case BoxColour::kYellow: back = QColor(255, 255, 0), fore = QColor(255, 0, 0); break;
  }
  QPalette pal = palette();
  pal.setColor(QPalette::Window, back);
  setPalette(pal);
  setAutoFillBackground(true);

  // The icon letter and the left margin the lines start at.
  const QFont icon_font = ui::run_font("LETTER GOTHIC 12 PITCH AT", 36, true, true);
  const QString letter = QString::fromLatin1(icon_letter(code.icon));
  const ui::FontMeasure icon_measure = ui::measure(icon_font);
  const int margin = 15 + ui::text_width(icon_font, letter + " ");
  oo = new QLabel(letter, this);
  oo->setObjectName("oo");
  oo->setFont(icon_font);
  QPalette opal = oo->palette();
  opal.setColor(QPalette::WindowText, QColor(255, 0, 0));
  oo->setPalette(opal);
  const int icon_height = letter.isEmpty() ? 0 : icon_measure.height;
  oo->setGeometry(8, 2, ui::text_width(icon_font, letter) + 2, icon_measure.height);
  oo->setVisible(!letter.isEmpty());

  // Text lines: the last non-empty one decides how many places there are.
  int lines = 1;
  for (int n = 8; n >= 1; --n)
    if (!call.lines[n - 1].empty()) {
      lines = n;
      break;
    }
  const ui::FontMeasure line_measure = ui::measure(ui::run_font("Arial", 11));
  pitch_ = line_measure.height + line_measure.leading;
  const int sep = call.separator >= 1 && call.separator <= lines ? call.separator : 0;
  const int shift = sep ? 6 : 0;

  int width = margin + 15;
  for (int n = 1; n <= 8; ++n) {
    const std::string& text = call.lines[n - 1];
    if (text.empty()) continue;
    auto* line = new Labinvtx(this);
    line->setObjectName(QString("ll%1").arg(n));
    const bool bold = n <= static_cast<int>(call.bold.size()) && call.bold[n - 1] == 'A';
    line->setFont(ui::run_font("Arial", 11, bold));
    line->set_colours(fore, back);
    line->setText(ui::qs(text));
    const int w = ui::text_width(line->font(), line->text()) + 2;
    const int y = 10 + (n - 1) * pitch_ + (sep && n > sep ? shift : 0);
    line->setGeometry(margin, y, w, pitch_);
    width = std::max(width, w + margin + 15);
    ll[n - 1] = line;
  }
  width = std::max(width, round(30 + count * 9 * m.sirka_cmd));
  const int height =
      std::max(round(lines * pitch_ + m.vyska_riad), icon_height) + 20 + round(m.vyska_cmd) + shift;

  if (sep) {
    separator = new Ciara(this);
    separator->setObjectName("ciara");
    const int left = letter.isEmpty() ? 0 : margin;
    separator->setGeometry(left, 10 + sep * pitch_ + 2, width - left, 2);
  }

  // Buttons in one row, 10 pixels above the bottom edge, on the halves,
  // thirds or quarters of the width.
  const int row = height - 10 - round(m.vyska_cmd);
  for (int i = 0; i < count; ++i) {
    const int member = members[static_cast<std::size_t>(i)];
    const ButtonKind& kind = kButtons[member - 1];
    auto* b = new Combut(m.vyska_cmd, m.sirka_cmd, this);
    b->setObjectName(QString("c%1").arg(member));
    b->setText("&" + ui::qs(t1250(kind.caption)));
    const int centre = width * (i + 1) / (count + 1);
    b->move(centre - b->width() / 2, row);
    const int answer = kind.answer;
    connect(b, &QPushButton::clicked, this, [this, answer] { this->answer(answer); });
    c[member - 1] = b;
  }
  const int def = code.default_button < count ? code.default_button : 0;
  default_ = c[members[static_cast<std::size_t>(def)] - 1];
  // The default button first in the tab order, the others after it in row order.
  QWidget* prev = default_;
  for (int i = 1; i < count; ++i) {
    QWidget* next = c[members[static_cast<std::size_t>((def + i) % count)] - 1];
    setTabOrder(prev, next);
    prev = next;
  }
  default_->setDefault(true);
  default_->setFocus();

  setFixedSize(width, height);
  QRect area;
  if (auto* w = ui::AppWindow::instance(); w && w->isVisible() && !w->isMinimized()) area = w->geometry();
  else if (auto* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
  move(area.center() - QPoint(width / 2, height / 2));
}

Combut* Msbx::cancel_button() const { return kCancel[set_] ? c[kCancel[set_] - 1] : nullptr; }
Combut* Msbx::confirm_button() const { return kConfirm[set_] ? c[kConfirm[set_] - 1] : nullptr; }

void Msbx::keyPressEvent(QKeyEvent* event) {
  const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (event->key() == Qt::Key_F1 && mods == Qt::ControlModifier) {
    core::procedures().call(core::kHelpPdf);
    return;
  }
  // Esc never closes the box; the key map decides where it moves the focus.
  if (event->key() == Qt::Key_Escape) return;
  // Each caption's first letter chooses its button without Alt as well.
  const QString text = event->text();
  if ((mods & ~Qt::ShiftModifier) == 0 && text.size() == 1 && text[0].isLetter()) {
    for (Combut* b : c) {
      if (!b) continue;
      const QString caption = b->text().remove('&');
      if (!caption.isEmpty() && caption[0].toLower() == text[0].toLower()) {
        b->click();
        return;
      }
    }
  }
  QDialog::keyPressEvent(event);
}

void Msbx::closeEvent(QCloseEvent* event) { event->ignore(); }

void Msbx::reject() {}

}  // namespace zarn::dialogs
