// What the forms tests share: a shown window to put controls on, pixel probes, keys.
#pragma once

#include <QDialog>
#include <QImage>
#include <QVBoxLayout>
#include <string>

#include "shell/core/value.h"

namespace forms_test {

struct Window {
  QDialog form;
  QVBoxLayout* layout;
  Window();
  template <class W>
  W* add(W* w) {
    layout->addWidget(w);
    return w;
  }
  // Shows the window and gives the focus to `focus`.
  void show(QWidget* focus);
};

// The colour in the middle of the widget's inner area (away from its frame and text).
QColor inner_colour(QWidget* w);
// Waits for the deferred focus moves of the controls.
void settle();
std::string sk(const char* utf8);
zarn::expr::VariableRegistry& vars();

}  // namespace forms_test
