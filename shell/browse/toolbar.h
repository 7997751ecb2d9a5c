// nas1, the browse toolbar of class nastroje1: one per run, a tool window owned by the active
// form and docked at the bottom edge of the main window when it is made; its buttons show the
// commands the current browse allows.
#pragma once

#include <QPushButton>
#include <QWidget>
#include <string>

namespace zarn::browse {

class Nastroje1 : public QWidget {
  Q_OBJECT
 public:
  explicit Nastroje1(QWidget* owner = nullptr);
  ~Nastroje1() override;
  QPushButton* button(const char* name) const;
  // Each command button shown as the descriptor allows, the X tip, the S tip.
  void follow_descriptor(bool form_closable);
  void set_inventory_tip(bool on);
};

// The toolbar when it exists.
Nastroje1* nas1();
// Creates it when there is none yet, binds the browse keys, shows it as lst_v says.
void nastroj1();
// Shows or hides it when there is one (Ctrl+F11, Ctrl+F12).
void show_toolbar(bool show);

}  // namespace zarn::browse
