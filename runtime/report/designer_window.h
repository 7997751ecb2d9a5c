// The layout designer: the bands one below the other on a canvas with their objects, and an
// editor of the chosen object's or band's properties. Objects are moved with the mouse or the
// arrow keys, texts and expressions edited in the editor; objects and bands are added and
// removed; saving writes the same pair of files back, with every field and record the
// designer does not know kept as it was.
//
// A label layout (.lbx) is designed as one label: the detail band holds the label's objects,
// the label panel sets how many labels stand across, their width and the gap between them
// (the header record), and the canvas shows the further columns as outlines beside the first.
// Closing with changes that are not saved asks whether to save them.
#pragma once

#include <QMainWindow>
#include <functional>
#include <optional>
#include <string>

#include "runtime/report/layout.h"
#include "runtime/report/layout_fields.h"

class QDoubleSpinBox;
class QFormLayout;
class QSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QLineEdit;

namespace runtime::report {

class DesignerWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Reads the layout (its errors pass to the caller).
  explicit DesignerWindow(const std::string& path, QWidget* parent = nullptr);
  ~DesignerWindow() override;

  Layout& layout() { return layout_; }
  QGraphicsView* canvas() const { return view_; }
  void select_record(size_t record);
  std::optional<size_t> selected() const { return selected_; }
  // Adds an object of the kind to the chosen band (the chosen object's band; else the detail
  // band) and chooses it; adds a band of the kind.
  size_t add_object_of(ObjectType type);
  size_t add_band_of(BandCode code);
  void remove_selected();
  void move_selected(double dx, double dy);  // 1/10000 inch
  // Writes the pair back; false (with the reason in the status bar) when it cannot.
  bool save();
  bool modified() const { return modified_; }
  // Label layouts: labels across, label width and gap (1/10000 inch).
  void set_label_columns(int columns, double width, double gap);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void build_editor();
  void build_label_panel(QFormLayout* form);
  void show_label_columns();
  void rebuild();
  void show_properties();
  void apply_text(const char* field, QLineEdit* edit, bool quoted);
  void apply_geometry();
  void changed();
  // Runs an edit; a run-time error (a field the layout does not have) goes to the status bar.
  void guarded(const std::function<void()>& edit);
  void take_mouse_moves();
  bool is_band(size_t record) const;

  std::string path_;
  Layout layout_;
  std::optional<size_t> selected_;
  bool modified_ = false;
  bool rebuilding_ = false;
  QGraphicsScene* scene_ = nullptr;
  QGraphicsView* view_ = nullptr;
  QLineEdit* expr_ = nullptr;
  QLineEdit* picture_ = nullptr;
  QLineEdit* print_when_ = nullptr;
  QDoubleSpinBox* left_ = nullptr;
  QDoubleSpinBox* top_ = nullptr;
  QDoubleSpinBox* width_ = nullptr;
  QDoubleSpinBox* height_ = nullptr;
  QDoubleSpinBox* font_size_ = nullptr;
  QSpinBox* label_columns_ = nullptr;  // labels only
  QDoubleSpinBox* label_width_ = nullptr;
  QDoubleSpinBox* label_gap_ = nullptr;
};

}  // namespace runtime::report
