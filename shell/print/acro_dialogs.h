// The forms of the viewer setup: the scope choice ge_prid_t1 with its option group optionx,
// and the setup dialog ge_prid_t2.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "shell/forms/choice_controls.h"
#include "shell/forms/form_classes.h"

class QLabel;
class QLineEdit;

namespace zarn::print {

// The four scopes as option buttons; the group's value is the scope number (1 to 4).
class Optionx : public forms::Option {
  Q_OBJECT
 public:
  explicit Optionx(QWidget* parent = nullptr);
};

class Ge_prid_t1 : public forms::Fedit {
  Q_OBJECT
 public:
  explicit Ge_prid_t1(QWidget* parent = nullptr);
  Optionx* optionx;
};

class Ge_prid_t2 : public forms::Fedit {
  Q_OBJECT
 public:
  Ge_prid_t2(const std::string& state, bool focus_on_cancel, QWidget* parent = nullptr);
  QLineEdit* path;
  QPushButton* hladaj_dc;
  QPushButton* hladaj_acro;

 private:
  void search_newest();
  void search_versioned();
  bool focus_on_cancel_;
};

// The interactive setup: help topic 9844, the dialog, and the keys and topic cleared after.
void run_setup_dialog(const std::string& state, bool focus_on_cancel);
// The user picks a program with the file dialog (starting in the directory of `start`); a
// program inside the base directory is refused, one without "acro" in its name asked about.
// Nothing when the user chose none.
std::optional<std::string> pick_viewer_program(const std::string& start);

}  // namespace zarn::print
