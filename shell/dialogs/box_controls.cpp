#include "shell/dialogs/box_controls.h"

#include <cmath>

#include "runtime/ui/fonts.h"

namespace zarn::dialogs {

Labinvtx::Labinvtx(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setFont(ui::run_font("Arial", 11));
  setAutoFillBackground(true);
  set_colours(QColor(255, 0, 0), QColor(255, 255, 0));
}

void Labinvtx::set_colours(const QColor& text, const QColor& background) {
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, text);
  pal.setColor(QPalette::Window, background);
  setPalette(pal);
}

Combut::Combut(double vyska_cmd, double sirka_cmd, QWidget* parent) : QPushButton(QStringLiteral("OK"), parent) {
  setFont(ui::run_font("Arial", 12));
  QPalette pal = palette();
  pal.setColor(QPalette::ButtonText, Qt::black);
  setPalette(pal);
  setFixedSize(static_cast<int>(std::lround(6 * sirka_cmd)), static_cast<int>(std::lround(vyska_cmd)));
  setAutoDefault(true);
}

Ciara::Ciara(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::NoFrame);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(25, 255, 255));
  setPalette(pal);
  setFixedHeight(2);
}

}  // namespace zarn::dialogs
