// Control classes the message box is built from; the rest of the library's
// classes join them here.
#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace zarn::dialogs {

// Message line: Arial 11, red on yellow, opaque, sized to its caption.
class Labinvtx : public QLabel {
  Q_OBJECT
 public:
  explicit Labinvtx(QWidget* parent = nullptr);
  void set_colours(const QColor& text, const QColor& background);
};

// Command button: Arial 12, black, `vyska_cmd` high and 6 x `sirka_cmd` wide.
class Combut : public QPushButton {
  Q_OBJECT
 public:
  Combut(double vyska_cmd, double sirka_cmd, QWidget* parent = nullptr);
};

// Horizontal line, 2 pixels, cyan: the separator of the message box.
class Ciara : public QFrame {
  Q_OBJECT
 public:
  explicit Ciara(QWidget* parent = nullptr);
};

}  // namespace zarn::dialogs
