// The form classes: the full-screen browse form zarnfitform, the edit dialog fedit, the invisible
// refresh form hahaha, the auxiliary window pom_formh and the tile screen frmmanager.
#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "shell/forms/buttons.h"

namespace zarn::ui {
class PageFrame;
class SavedKeyMap;
}

namespace zarn::forms {

// A form's background colour, and its icon from the program directory (pathik7); without that
// directory or the icon service the form keeps the platform's icon.
void set_background(QWidget* w, const QColor& c);
void set_icon(QWidget* w, const char* file);

class Zarnfitform : public QDialog {
  Q_OBJECT
 public:
  explicit Zarnfitform(QWidget* parent = nullptr);

  // The grids the form sizes (a grid named "screen" keeps its height on a page).
  void register_grid(QWidget* grid);
  // A browse in deletion mode: its table is scanned for marked records when the form closes.
  void register_deletion(const std::string& alias);
  // The page frame `pgfr`, created on first use.
  ui::PageFrame* page_frame();
  // The command run when the form is destroyed.
  std::string comment;
  // Closing: completes a pending deletion first.
  void done(int code) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void size_grids(int space);
  void finish_deletion();
  bool activated_ = false;
  bool destroyed_ = false;
  std::vector<QPointer<QWidget>> grids_;
  std::vector<std::string> deletion_;
  QPointer<ui::PageFrame> pgfr_;
};

class Fedit : public QDialog {
  Q_OBJECT
 public:
  explicit Fedit(QWidget* parent = nullptr);
  ~Fedit() override;
  Combut1* ok;
  Comesc* ne;
  Comhelp* f1;
  void done(int code) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool activated_ = false;
  std::unique_ptr<ui::SavedKeyMap> keys_;  // the caller's map while the form runs
};

class Hahaha : public QDialog {
  Q_OBJECT
 public:
  explicit Hahaha(QWidget* parent = nullptr);
};

// Makes a window a tool window owned by the active form, so that it stays usable while that modal
// form runs (the browse toolbar, help windows); a modal form blocks every window it does not own.
void own_by_active_form(QWidget* window);

// A window beside the modal forms that stays usable while they run: a tool window owned by the
// active form.
class PomFormh : public QWidget {
  Q_OBJECT
 public:
  explicit PomFormh(QWidget* owner = nullptr);
};

class Frmmanager : public QDialog {
  Q_OBJECT
 public:
  explicit Frmmanager(QWidget* parent = nullptr);
  QPushButton* cmdzob01;
  QPushButton* lab01;
  QPushButton* lab02;
  QPushButton* lab03;
};

}  // namespace zarn::forms
