// The form of the print and label dialogs, "TLAČ DOKUMENTU": four buttons across the top and
// the page frame pgfr_cl with the pages "Voľba tlače" (pg1_cl), "Parametre tlače" (pg2_cl) and
// "Prispôsobenie tlačového výstupu" (pg3_cl). Its controls are bound to the call's private
// variables; the buttons go to the call (PrintRun).
#pragma once

#include <QDialog>
#include <QPointer>
#include <vector>

#include "shell/forms/choice_controls.h"

class QPushButton;
class QListWidget;
class QLineEdit;

namespace zarn::ui {
class PageFrame;
class FileListBox;
class BoundControl;
}  // namespace zarn::ui

namespace zarn::forms {
class Textear;
class CheckBox;
class CBox;
}  // namespace zarn::forms

namespace zarn::print {

class PrintRun;

// The scope options "Tlačiť všetky záznamy" ... "Tlačiť záznamy v intervale"; the value is ako_tl.
class OptionTu : public forms::Option {
  Q_OBJECT
 public:
  explicit OptionTu(QWidget* parent = nullptr);
};

class Tlacform : public QDialog {
  Q_OBJECT
 public:
  explicit Tlacform(PrintRun& run, QWidget* parent = nullptr);

  ui::PageFrame* pgfr_cl;
  QPushButton *ok, *nahlad, *ne, *pomoc;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_choice_page();
  void build_parameter_page();
  void build_own_layout_page();
  void fill_list();
  void fill_files(const std::string& preselect);
  void leave_file_list();
  void page_activated(int index);
  void store_all();
  void press(int kamtlac);
  forms::Textear* text_box(QWidget* page, const char* name, const char* source,
                           const std::string& mask, int x, int y, int width);
  void label(QWidget* page, const std::string& caption, int x, int y);

  PrintRun& run_;
  QListWidget* zoznam_ = nullptr;
  ui::FileListBox* subory_ = nullptr;
  forms::CBox* obrazy_ = nullptr;
  QLineEdit* tlaciaren_ = nullptr;
  OptionTu* option_tu_ = nullptr;
  forms::Textear *int_od_ = nullptr, *int_do_ = nullptr, *nazov_ = nullptr, *mod_txt_ = nullptr;
  QLineEdit *kopia_ = nullptr, *modif_ = nullptr;
  std::vector<ui::BoundControl*> bound_;
  bool activated_ = false;
};

}  // namespace zarn::print
