// The F1 pick list beside a field. The module's form names the field by the public `s_func` (the
// text box is "t" + s_func, the list "abcd" + s_func, or "abcd" + abcd_func) and its program by
// `e_func`, whose `zhodf1` is told of the outcome: with .T. when a row was chosen, without
// argument when the choice was abandoned. The list is hidden until used.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "shell/forms/choice_controls.h"

namespace runtime::disk {
class Disk;
}
namespace zarn::ui {
class FileListBox;
}

namespace zarn::forms {

class F1Box : public LBox {
  Q_OBJECT
 public:
  explicit F1Box(QWidget* parent = nullptr);
  ~F1Box() override;

  // Where the rows come from: read again whenever the list takes the focus.
  void set_rows(std::function<QStringList()> rows);
  // The files of a directory of the drive layer, with folder and drive rows that move the list.
  void set_files(runtime::disk::Disk& disk, const std::string& shell_dir, const std::string& extension = {});
  std::string directory() const;

  // The row under the cursor as a choice: a folder or drive row moves the list and is no choice;
  // any other row becomes the value, `zhodf1` is called with .T. and the list closes. The mouse
  // and the keys take rows through this one check.
  void take_current();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void reread();
  void on_focus();
  void on_leave();

  std::function<QStringList()> rows_;
  std::unique_ptr<ui::FileListBox> files_;
};

// Closes the pick list: Home and Esc confirm and cancel the form again, the focus goes back to
// the text box "t" + s_func, the list is hidden and "*" is appended to s_func.
void ukonc();
// Home confirms and Esc cancels the form: the browse keys' ukoncst when there is one, else the
// focus moves to the form's ok or ne button.
void ukoncst(bool confirm);
void bind_dialog_keys();
// The module's completion hook, through `e_func`.
void zhodf1(bool chosen);

}  // namespace zarn::forms
