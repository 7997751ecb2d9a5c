#include "shell/help/first_aid.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/help/help_files.h"
#include "shell/startup/sequence/small_file.h"
#include "shell/util/text.h"

namespace zarn::help {

namespace {

constexpr QColor kLightGreen(128, 255, 128);
constexpr int kLeft = 15;
constexpr int kTop = 10;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

QFont segment_font(const FirstAidSegment& s) {
  QFont f = ui::run_font("Arial", s.points, s.bold);
  f.setUnderline(s.underline);
  return f;
}

// Esc goes to the main window's koniec button once the help is closed.
void focus_koniec_on_esc() {
  ui::KeyTrap::instance().map().bind("Esc", "koniec", [] {
    if (QWidget* form = ui::active_form() ? ui::active_form() : ui::AppWindow::instance())
      if (auto* koniec = form->findChild<QWidget*>("koniec")) koniec->setFocus();
  });
}

}  // namespace

Lc::Lc(const QString& text, QWidget* parent, double points, bool bold, bool underline) : QLabel(text, parent) {
  QFont f = ui::run_font("Arial", points, bold);
  f.setUnderline(underline);
  setFont(f);
  setAttribute(Qt::WA_TranslucentBackground);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  setFocusPolicy(Qt::NoFocus);
  adjustSize();
}

Bc::Bc(QWidget* parent) : QDialog(parent) {
  setObjectName("bc");
  setModal(true);
  setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setWindowIcon(QIcon(QString::fromStdString(publics().pathikico()) + "zarn_1.ico"));
  setFont(ui::run_font("Arial", 10));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kLightGreen);
  setPalette(p);
  if (QWidget* main = ui::AppWindow::instance()) resize(main->size() * 0.9);
  l0 = new Lc(ui::qs(t1250("<Esc> - ukončenie")), this, 10, true);
  lm = new Lc(ui::qs(t1250("<ENTER> - vstup do príručky")), this, 10, true);
  lm->hide();
}

std::vector<FirstAidSegment> parse_first_aid(const std::string& file_text) {
  std::vector<FirstAidSegment> out;
  for (std::string line : lines_of(file_text)) {
    if (line.size() > 255) line.resize(255);
    FirstAidSegment s;
    s.row = std::atoi(line.substr(0, 2).c_str());
    if (s.row < 1) continue;
    std::string style = upper(at(line, 3, 2));
    s.bold = style.find('B') != std::string::npos;
    s.underline = style.find('U') != std::string::npos;
    if (int points = std::atoi(at(line, 5, 2).c_str()); points > 0) s.points = points;
    s.text = line.size() >= 8 ? line.substr(7) : std::string();
    if (!s.text.empty() && s.text.back() == '^' && s.text.find_first_not_of(' ') == s.text.size() - 1) {
      s.spacer = true;
      s.text.pop_back();
    }
    out.push_back(std::move(s));
  }
  return out;
}

void first_aid_window() {
  std::optional<std::string> text = startup::read_small_file(first_aid_path());
  if (!text) return;
  Bc window;
  window.setWindowTitle(ui::qs(t1250("Prvá pomoc")));
  const QFontMetrics base(ui::run_font("Arial", 10));
  const int row_height = base.height() + 2 * base.leading();
  int row = 0, x = kLeft, widest = 0;
  for (const FirstAidSegment& s : parse_first_aid(*text)) {
    if (s.row != row) row = s.row, x = kLeft;
    QFontMetrics metrics(segment_font(s));
    if (s.spacer) {
      x += metrics.horizontalAdvance(ui::qs(s.text));
    } else {
      auto* label = new Lc(ui::qs(s.text), &window, s.points, s.bold, s.underline);
      label->move(x, (row - 1) * row_height + kTop);
      x += metrics.horizontalAdvance(ui::qs(s.text + " "));
    }
    widest = std::max(widest, x);
  }
  window.l0->move(std::max(widest - window.l0->width(), kLeft), row * row_height + kTop);
  widest = std::max(widest, window.l0->x() + window.l0->width());
  window.setFixedSize(widest + kLeft, (row + 1) * row_height + 20);
  if (QWidget* main = ui::AppWindow::instance()) window.move(main->geometry().center() - window.rect().center());
  // Esc is the window's own while it is shown, not what the caller bound it to.
  ui::SavedKeyMap keys;
  ui::KeyTrap::instance().map().clear("Esc");
  ui::run_modal(window);
}

void firstaid(bool topic_given) {
  if (topic_given) first_aid_window();
  else handbook_list();
  focus_koniec_on_esc();
}

}  // namespace zarn::help
