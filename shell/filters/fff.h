// fff: the entry dialog of the marking by value or interval, by characters and by substring.
// The entered values live in quer1001 (and quer1002, the interval's end) and stay data: OK runs
// quer1, quer2 or quer3, which compare them with each record's value.
#pragma once

#include <QDialog>
#include <QLabel>
#include <memory>
#include <vector>

#include "shell/filters/filter_column.h"
#include "shell/forms/buttons.h"
#include "shell/forms/text_entry.h"

namespace zarn::ui {
class SavedKeyMap;
}

namespace zarn::filters {

class Fff : public QDialog {
  Q_OBJECT
 public:
  // operation: 1 by value or interval, 2 by characters, 3 by substring. The bound variables
  // must hold their preset values.
  Fff(int operation, const FilterColumn& column, const std::string& caption,
      QWidget* parent = nullptr);
  ~Fff() override;
  QLabel* l1;
  forms::Combut1* ok;
  forms::Comesc* ne;
  std::vector<QWidget*> fields;  // quer1001, quer1002

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void confirm();
  int operation_;
  FilterColumn column_;
  std::unique_ptr<ui::SavedKeyMap> keys_;
};

// Presets quer1001 and quer1002 from the current record, shows the dialog, and on OK marks.
void run_fff(int operation);

// The operations run by OK, on the values in quer1001 and quer1002. False when the table lock
// was refused.
bool quer1(const FilterColumn& column);
bool quer2(const FilterColumn& column);
bool quer3(const FilterColumn& column);

}  // namespace zarn::filters
