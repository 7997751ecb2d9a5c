// The menu "Filtre a označenia" (form qqq) of the F1 key: eleven buttons of class qcb in the
// command group cmdgr, each carrying its operation number in its comment.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <vector>

namespace zarn::filters {

// A menu button: Arial 10, black, 24 x 1.5 average characters wide (half that for the two
// sorting buttons), one line high.
class Qcb : public QPushButton {
  Q_OBJECT
 public:
  Qcb(int operation, bool half, QWidget* parent = nullptr);
  int operation() const { return operation_; }

 private:
  int operation_;
};

class Qqq : public QDialog {
  Q_OBJECT
 public:
  explicit Qqq(QWidget* parent = nullptr);
  QFrame* cmdgr;
  Qcb* button(int operation) const { return buttons_.at(size_t(operation - 1)); }
  // Captions and tips of the buttons that follow the descriptor (5: the view, 7: narrowing).
  void follow_descriptor();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void clicked(Qcb* b);
  std::vector<Qcb*> buttons_;
};

// Shows the menu, after the module's hook app_name + "_query" with .F.; the Esc assignment is
// cleared while it is shown.
void teskquer();

}  // namespace zarn::filters
