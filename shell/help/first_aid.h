// The main window's help: the first-aid text of "zarnhelp.txt" and the list of installed
// handbooks, in windows of the class bc with labels of the class lc.
#pragma once

#include <QDialog>
#include <QLabel>
#include <string>
#include <vector>

namespace zarn::help {

// A label sized to its text, transparent, without a tab stop.
class Lc : public QLabel {
  Q_OBJECT
 public:
  explicit Lc(const QString& text, QWidget* parent, double points = 10, bool bold = false, bool underline = false);
};

// A help window: modal, light green, Arial 10, 90 % of the main window and centred, with the
// labels l0 "<Esc> - ukončenie" and lm "<ENTER> - vstup do príručky" (hidden unless shown).
// Esc closes it.
class Bc : public QDialog {
  Q_OBJECT
 public:
  explicit Bc(QWidget* parent = nullptr);
  Lc* l0;
  Lc* lm;
};

// One segment of a first-aid line: row from 1, its style and size and its text; a spacer has
// only blanks.
struct FirstAidSegment {
  int row = 0;
  bool bold = false, underline = false;
  int points = 10;
  std::string text;
  bool spacer = false;
};
std::vector<FirstAidSegment> parse_first_aid(const std::string& file_text);

// With true the first-aid text, otherwise the handbook list.
void firstaid(bool topic_given);
void first_aid_window();
void handbook_list();

}  // namespace zarn::help
