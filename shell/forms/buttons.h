// The command buttons of the library: Arial 12, `vyska_cmd` high, 6 x `sirka_cmd` wide.
#pragma once

#include <QFrame>
#include <QPushButton>

#include "shell/dialogs/box_controls.h"

namespace zarn::forms {

// "OK", black; no click of its own.
class Combut : public dialogs::Combut {
  Q_OBJECT
 public:
  explicit Combut(QWidget* parent = nullptr);
};

// Confirms an edit form: closes it when the form's program's `kontrola` gives true, and tells
// the browse that opened it which command to repeat.
class Combut1 : public Combut {
  Q_OBJECT
 public:
  explicit Combut1(QWidget* parent = nullptr);
  void confirm();
};

// "Zruš", red: cancels an edit form.
class Comesc : public Combut {
  Q_OBJECT
 public:
  explicit Comesc(QWidget* parent = nullptr);
  void cancel();
};

// "Pomoc": context help; enabled only while help is available (`sethelp` not negative).
class Comhelp : public Combut {
  Q_OBJECT
 public:
  explicit Comhelp(QWidget* parent = nullptr);
  void refresh_enabled();
};

// "Hľadaj": the form supplies the search.
class Comfile : public Combut {
  Q_OBJECT
 public:
  explicit Comfile(QWidget* parent = nullptr);
};

// A command group: green, Arial 12, sized to its buttons.
class Comgrp : public QFrame {
  Q_OBJECT
 public:
  explicit Comgrp(QWidget* parent = nullptr);
  Combut* add_button(const QString& caption);
};

// The procedure of the form's program that a confirming button asks: "<program>.kontrola", the
// program being the one the form was opened by (the form's "zarn_program" property), else the
// module's "proc_def".
QString form_program(const QWidget* form);

}  // namespace zarn::forms
