// The dialog classes of the browse's search and statistics: the form ff_f6_f7, its OK button
// commok and the column choice ktstl.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "shell/forms/buttons.h"
#include "shell/forms/text_entry.h"

namespace zarn::search {

// Fixed border, modal, closable, no minimise or maximise button, grey, icon "zarn_2.ico".
class FfF6F7 : public QDialog {
  Q_OBJECT
 public:
  explicit FfF6F7(const QString& caption, QWidget* parent = nullptr);
  // "F6" or "F7": a statistics dialog, which OK closes; "" the search dialog.
  std::string mark;
};

// "OK" of ff_f6_f7: runs the search and closes the dialog, or closes a statistics dialog.
class Commok : public forms::Combut {
  Q_OBJECT
 public:
  explicit Commok(QWidget* parent = nullptr);
  std::function<void()> search;
  void press();
};

// "Voľba stĺpca": the number of a column typed when the cursor stands in no grid column.
class Ktstl : public QDialog {
  Q_OBJECT
 public:
  // columns: the browse's number of columns, the most the dialog takes.
  explicit Ktstl(int columns, QWidget* parent = nullptr);
  forms::Textear* t1;
  forms::Combut* ok;
  forms::Comesc* ne;

 private:
  void confirm();
  int columns_;
};

// Runs a dialog with Home on its button `ok` and Esc on `ne`, or closing it when it has no `ne`;
// the caller's key map is put back afterwards.
int run_dialog(QDialog& form);

}  // namespace zarn::search
