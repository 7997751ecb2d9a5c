// The form class of the message box. Built and laid out from one call; the
// members keep the names the callers' code knows them by.
#pragma once

#include <QDialog>
#include <array>

#include "shell/dialogs/box_controls.h"
#include "shell/dialogs/mess_box.h"

class QLabel;

namespace zarn::dialogs {

enum class BoxColour { kGrey, kYellow, kRed };

class Msbx : public QDialog {
  Q_OBJECT

 public:
  struct Metrics {
    double vyska_cmd, sirka_cmd, vyska_riad;
  };
  Msbx(const MessBoxCall& call, const Metrics& metrics);

  QLabel* oo = nullptr;                    // the icon letter
  std::array<Labinvtx*, 8> ll{};           // ll1 .. ll8; nullptr for lines not shown
  std::array<Combut*, 7> c{};              // c1 .. c7; nullptr for buttons not in the set
  Ciara* separator = nullptr;

  BoxColour colour() const { return colour_; }
  int button_set() const { return set_; }
  Combut* default_button() const { return default_; }
  Combut* cancel_button() const;  // where Esc moves the focus; nullptr in sets 0 and 6
  Combut* confirm_button() const; // where Home moves the focus; nullptr in sets 2, 5, 6
  int line_pitch() const { return pitch_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void answer(int number) { done(number); }

  BoxColour colour_ = BoxColour::kGrey;
  int set_ = 0;
  int pitch_ = 0;
  Combut* default_ = nullptr;
};

}  // namespace zarn::dialogs
