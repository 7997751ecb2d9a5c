#include "tests/shell/forms/fixture.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/core/run_context.h"
#include "shell/util/text.h"

namespace forms_test {

Window::Window() : layout(new QVBoxLayout(&form)) {}

void Window::show(QWidget* focus) {
  form.show();
  if (!QTest::qWaitForWindowActive(&form)) ADD_FAILURE() << "window not active";
  if (focus) focus->setFocus();
  settle();
}

QColor inner_colour(QWidget* w) {
  QImage img = w->grab().toImage();
  // Just inside the frame at the top left, above any text and away from buttons and scroll bars.
  return img.pixelColor(5, 4);
}

void settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QTest::qWait(5);
  }
}

std::string sk(const char* utf8) { return zarn::t1250(utf8); }

zarn::expr::VariableRegistry& vars() { return *zarn::core::run_context().variables; }

}  // namespace forms_test
