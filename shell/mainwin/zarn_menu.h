// The main window zarn_menu and its tiles: one large button per module, the help tile and the
// exit tile, each with a frame shape that shows while the tile has the focus.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

#include "shell/mainwin/tile_layout.h"
#include "shell/mainwin/zarnmods.h"

class QLabel;
class QFrame;

namespace zarn::ui {
class SavedKeyMap;
}

namespace zarn::mainwin {

// A tile (class commen): the fixed-pitch font, blue, red when it is the last one.
class Commen : public QPushButton {
  Q_OBJECT
 public:
  Commen(const ModuleRecord& record, QWidget* parent);
  ModuleRecord record;
  QFrame* frame = nullptr;  // moj_ + name; shown while the tile has the focus
  bool picture = false;
  void set_red(bool red);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

struct MenuLook {
  bool picture_mode = false;
  QString header_picture;  // host file of menu_zahlavie, empty when none
  QString help_picture;    // host file of maska
  QColor background;
  QColor frame_colour;     // fr13rgb
  QColor label_colour;     // company code in text mode (fr05rgb)
  QString company_code;    // the two company labels, shown when the company module is there
  QString company_name;
  bool company_labels = false;
  bool help = false;       // help available: the help label and picture open help
};

class ZarnMenu : public QDialog {
  Q_OBJECT
 public:
  ZarnMenu(const MenuLook& look, QWidget* parent = nullptr);
  ~ZarnMenu() override;

  // Creates the tiles of the records (position order) and lays them out.
  void add_tiles(const std::vector<ModuleRecord>& tiles, const std::function<QString(const ModuleRecord&)>& picture_of,
                 int largest_column);
  // Lays the tiles out again for the window's size (zmencom).
  void zmencom();
  std::vector<Commen*> tiles() const { return tiles_; }
  Commen* exit_tile() const { return tiles_.empty() ? nullptr : tiles_.back(); }
  const Layout& layout() const { return layout_; }
  QLabel* company_code_label() const { return firma_; }
  QLabel* company_name_label() const { return nazov_; }

  // A tile click: what the window's owner does with it.
  // Esc to the exit tile; bound when the window is first shown and again on every return to it.
  void bind_keys();
  void reject() override;

  std::function<void(Commen& tile)> on_click;
  std::function<void()> on_help;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void place_labels();
  void to_exit_tile();
  MenuLook look_;
  std::vector<Commen*> tiles_;
  std::vector<int> largest_;
  int largest_column_ = 0;
  Layout layout_;
  QLabel* header_ = nullptr;
  QLabel* help_label_ = nullptr;
  QLabel* help_picture_ = nullptr;
  QLabel* firma_ = nullptr;
  QLabel* nazov_ = nullptr;
  std::unique_ptr<ui::SavedKeyMap> keys_;
};

// The largest point size from `from` to `to` whose text fits `width` less one point; `from`
// when none does.
int fitted_points(const QString& text, QFont font, int from, int to, int width);

}  // namespace zarn::mainwin
