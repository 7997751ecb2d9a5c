// Check boxes, option groups, combo boxes and list boxes of the library.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QRadioButton>

#include "runtime/ui/bound_control.h"
#include "shell/forms/control_colours.h"

namespace zarn::forms {

// Blue on transparent, red on grey when disabled; Enter toggles it.
class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBox(const QString& caption = {}, QWidget* parent = nullptr);
  ui::BoundControl& control() { return *control_; }

 private:
  ui::BoundControl* control_;
};

// A read-only display of a logical value, red on yellow; never takes the focus.
class CheckBoy : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBoy(const QString& caption = {}, QWidget* parent = nullptr);
  ui::BoundControl& control() { return *control_; }

 private:
  ui::BoundControl* control_;
};

class Optionbut : public QRadioButton {
  Q_OBJECT
 public:
  explicit Optionbut(const QString& caption = {}, QWidget* parent = nullptr, bool display_only = false);
};
// The display-only option button.
class Optionbutv : public Optionbut {
  Q_OBJECT
 public:
  explicit Optionbutv(const QString& caption = {}, QWidget* parent = nullptr) : Optionbut(caption, parent, true) {}
};

// An option group, green; its value is the number (from 1) of the chosen button, and it sizes
// itself to its buttons.
class Option : public QFrame {
  Q_OBJECT
 public:
  explicit Option(QWidget* parent = nullptr);
  Optionbut* add_button(const QString& caption, bool display_only = false);
  ui::BoundControl& control() { return *control_; }
  int chosen() const;
  void choose(int number);

 private:
  QButtonGroup group_;
  ui::BoundControl* control_;
};

// A drop-down list without typing, `vyska_cx` high. Bound to a number it holds the item's
// number (from 1), to a text the item's text.
class CBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CBox(QWidget* parent = nullptr);
  ui::BoundControl& control() { return *control_; }

 private:
  ui::BoundControl* control_;
  expr::Type type_ = expr::Type::kCharacter;
};

// A list box with the same values.
class LBox : public QListWidget {
  Q_OBJECT
 public:
  explicit LBox(QWidget* parent = nullptr);
  ui::BoundControl& control() { return *control_; }

 protected:
  // A list box of other disabled colours.
  LBox(QWidget* parent, const Colours& disabled);
  ui::BoundControl* control_;
  expr::Type type_ = expr::Type::kCharacter;
};

}  // namespace zarn::forms
