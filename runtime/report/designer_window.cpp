#include "runtime/report/designer_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cmath>

#include "runtime/error/runtime_error.h"
#include "runtime/report/layout_edit.h"
#include "runtime/report/report_model.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"

namespace runtime::report {

namespace {

constexpr double kPixelsPerUnit = 96.0 / kUnitsPerInch;  // the canvas at screen size
constexpr double kUnitsPerCm = kUnitsPerInch / 2.54;
constexpr double kArrowStep = 500;  // 0.05 inch
constexpr int kRecordRole = 0;
constexpr int kLabelColumnRole = 1;  // the label outlines: 1 the first column, 2 the next, ...

struct BandName {
  BandCode code;
  const char* name;
};
constexpr BandName kBandNames[] = {
    {BandCode::kTitle, "Titul"},
    {BandCode::kPageHeader, "Hlavička strany"},
    {BandCode::kColumnHeader, "Hlavička stĺpca"},
    {BandCode::kGroupHeader, "Hlavička skupiny"},
    {BandCode::kDetail, "Detail"},
    {BandCode::kGroupFooter, "Päta skupiny"},
    {BandCode::kColumnFooter, "Päta stĺpca"},
    {BandCode::kPageFooter, "Päta strany"},
    {BandCode::kSummary, "Súhrn"},
};
static_assert(std::size(kBandNames) == static_cast<size_t>(BandCode::kSummary) + 1, "a name for every band");

QString band_name(BandCode code) { return QString::fromUtf8(kBandNames[static_cast<int>(code)].name); }

int kind_of(const Layout& layout, size_t record) {
  return static_cast<int>(std::lround(layout.number(record, "OBJTYPE")));
}

QDoubleSpinBox* centimetres(QWidget* parent, const char* name) {
  auto* spin = new QDoubleSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(0, 100);
  spin->setDecimals(2);
  spin->setSingleStep(0.1);
  spin->setSuffix(" cm");
  return spin;
}

}  // namespace

DesignerWindow::DesignerWindow(const std::string& path, QWidget* parent)
    : QMainWindow(parent), path_(path), layout_(Layout::read(path)) {
  scene_ = new QGraphicsScene(this);
  view_ = new QGraphicsView(scene_, this);
  view_->setObjectName("canvas");
  view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
  setCentralWidget(view_);
  connect(scene_, &QGraphicsScene::selectionChanged, this, [this] {
    if (rebuilding_) return;
    QList<QGraphicsItem*> chosen = scene_->selectedItems();
    selected_ = chosen.isEmpty() ? std::nullopt : std::optional<size_t>(chosen.front()->data(kRecordRole).toULongLong());
    show_properties();
  });
  auto add = [this](const char* name, const char* text, auto slot) {
    QAction* action = new QAction(QString::fromUtf8(text), this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, slot] { guarded(slot); });
    return action;
  };
  QToolBar* tools = addToolBar(QString::fromUtf8("Nástroje"));
  tools->addAction(add("save", "Uložiť", [this] { save(); }));
  tools->actions().back()->setShortcut(QKeySequence::Save);
  tools->addAction(add("add_text", "Text", [this] { add_object_of(ObjectType::kText); }));
  tools->addAction(add("add_field", "Pole", [this] { add_object_of(ObjectType::kField); }));
  tools->addAction(add("add_line", "Čiara", [this] { add_object_of(ObjectType::kLine); }));
  tools->addAction(add("add_box", "Rámik", [this] { add_object_of(ObjectType::kBox); }));
  tools->addAction(add("add_picture", "Obrázok", [this] { add_object_of(ObjectType::kPicture); }));
  tools->addAction(add("add_band", "Pásmo", [this] {
    QStringList names;
    for (const BandName& b : kBandNames) names << QString::fromUtf8(b.name);
    bool ok = false;
    QString chosen = QInputDialog::getItem(this, QString::fromUtf8("Nové pásmo"), QString::fromUtf8("Druh:"), names, 4,
                                           false, &ok);
    if (ok) add_band_of(static_cast<BandCode>(names.indexOf(chosen)));
  }));
  tools->addAction(add("remove", "Odstrániť", [this] { remove_selected(); }));
  tools->actions().back()->setShortcut(QKeySequence::Delete);
  build_editor();
  rebuild();
  resize(1100, 800);
}

// The scene clears its items while the window goes away: no selection to follow then.
DesignerWindow::~DesignerWindow() { scene_->blockSignals(true); }

void DesignerWindow::build_editor() {
  auto* dock = new QDockWidget(QString::fromUtf8("Vlastnosti"), this);
  auto* panel = new QWidget(dock);
  auto* form = new QFormLayout(panel);
  expr_ = new QLineEdit(panel);
  expr_->setObjectName("expr");
  picture_ = new QLineEdit(panel);
  picture_->setObjectName("picture");
  print_when_ = new QLineEdit(panel);
  print_when_->setObjectName("print_when");
  left_ = centimetres(panel, "left");
  top_ = centimetres(panel, "top");
  width_ = centimetres(panel, "width");
  height_ = centimetres(panel, "height");
  font_size_ = new QDoubleSpinBox(panel);
  font_size_->setObjectName("font_size");
  font_size_->setRange(4, 72);
  font_size_->setDecimals(0);
  form->addRow(QString::fromUtf8("Výraz / text:"), expr_);
  form->addRow(QString::fromUtf8("Formát:"), picture_);
  form->addRow(QString::fromUtf8("Tlačiť, keď:"), print_when_);
  form->addRow(QString::fromUtf8("Zľava:"), left_);
  form->addRow(QString::fromUtf8("Zhora:"), top_);
  form->addRow(QString::fromUtf8("Šírka:"), width_);
  form->addRow(QString::fromUtf8("Výška:"), height_);
  form->addRow(QString::fromUtf8("Písmo (body):"), font_size_);
  if (layout_.label()) build_label_panel(form);
  dock->setWidget(panel);
  addDockWidget(Qt::RightDockWidgetArea, dock);
  connect(expr_, &QLineEdit::editingFinished, this, [this] {
    if (!selected_) return;
    int kind = kind_of(layout_, *selected_);
    const char* field = kind == static_cast<int>(ObjectType::kPicture) ? "NAME" : "EXPR";
    guarded([&] { apply_text(field, expr_, kind == static_cast<int>(ObjectType::kText)); });
  });
  connect(picture_, &QLineEdit::editingFinished, this, [this] { guarded([this] { apply_text("PICTURE", picture_, true); }); });
  connect(print_when_, &QLineEdit::editingFinished, this,
          [this] { guarded([this] { apply_text("SUPEXPR", print_when_, false); }); });
  for (QDoubleSpinBox* spin : {left_, top_, width_, height_, font_size_})
    connect(spin, &QDoubleSpinBox::editingFinished, this, [this] { guarded([this] { apply_geometry(); }); });
}

void DesignerWindow::build_label_panel(QFormLayout* form) {
  QWidget* panel = form->parentWidget();
  label_columns_ = new QSpinBox(panel);
  label_columns_->setObjectName("label_columns");
  label_columns_->setRange(1, 20);
  label_width_ = centimetres(panel, "label_width");
  label_gap_ = centimetres(panel, "label_gap");
  form->addRow(QString::fromUtf8("Štítkov vedľa seba:"), label_columns_);
  form->addRow(QString::fromUtf8("Šírka štítka:"), label_width_);
  form->addRow(QString::fromUtf8("Medzera medzi štítkami:"), label_gap_);
  auto apply = [this] {
    guarded([this] {
      set_label_columns(label_columns_->value(), label_width_->value() * kUnitsPerCm, label_gap_->value() * kUnitsPerCm);
    });
  };
  connect(label_columns_, &QSpinBox::editingFinished, this, apply);
  connect(label_width_, &QDoubleSpinBox::editingFinished, this, apply);
  connect(label_gap_, &QDoubleSpinBox::editingFinished, this, apply);
}

void DesignerWindow::set_label_columns(int columns, double width, double gap) {
  std::optional<size_t> header = header_record(layout_);
  if (!header) return;
  bool same = std::lround(layout_.number(*header, "VPOS")) == columns &&
              std::abs(layout_.number(*header, "WIDTH") - width) < 1 && std::abs(layout_.number(*header, "HPOS") - gap) < 1;
  if (same) return;
  report::set_label_columns(layout_, columns, width, gap);
  changed();
}

// The labels beside the first one, as outlines of the detail band's width.
void DesignerWindow::show_label_columns() {
  std::optional<size_t> header = header_record(layout_);
  if (!header) return;
  const QSignalBlocker b1(label_columns_), b2(label_width_), b3(label_gap_);
  int columns = static_cast<int>(std::lround(layout_.number(*header, "VPOS")));
  double width = layout_.number(*header, "WIDTH"), gap = layout_.number(*header, "HPOS");
  label_columns_->setValue(std::max(columns, 1));
  label_width_->setValue(width / kUnitsPerCm);
  label_gap_->setValue(gap / kUnitsPerCm);
  for (const BandPlace& p : band_places(layout_)) {
    if (std::lround(layout_.number(p.record, "OBJCODE")) != static_cast<int>(BandCode::kDetail)) continue;
    for (int c = 0; c < std::max(columns, 1); ++c) {
      QRectF outline(c * (width + gap) * kPixelsPerUnit, p.top * kPixelsPerUnit, width * kPixelsPerUnit,
                     p.height * kPixelsPerUnit);
      auto* item = scene_->addRect(outline, QPen(QColor(120, 160, 200), 1, c == 0 ? Qt::SolidLine : Qt::DashLine));
      item->setData(kLabelColumnRole, c + 1);
      item->setZValue(-1);
    }
  }
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
  if (modified_) {
    QMessageBox question(QMessageBox::Question, windowTitle(), QString::fromUtf8("Uložiť zmeny?"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    question.setObjectName("save_question");
    question.setDefaultButton(QMessageBox::Yes);
    int answer = zarn::ui::run_modal(question);
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !save())) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

bool DesignerWindow::is_band(size_t record) const {
  return kind_of(layout_, record) == static_cast<int>(ObjectType::kBand);
}

void DesignerWindow::rebuild() {
  rebuilding_ = true;
  scene_->clear();
  std::vector<BandPlace> places = band_places(layout_);
  const double page_width = 8.27 * kUnitsPerInch * kPixelsPerUnit;
  for (const BandPlace& p : places) {
    // The band's area, and its bar below it with the band's name.
    scene_->addRect(0, p.top * kPixelsPerUnit, page_width, p.height * kPixelsPerUnit, QPen(QColor(220, 220, 220)));
    auto* bar = scene_->addRect(0, (p.top + p.height) * kPixelsPerUnit, page_width, kBandBar * kPixelsPerUnit,
                                QPen(Qt::gray), QBrush(QColor(230, 230, 230)));
    bar->setData(kRecordRole, static_cast<qulonglong>(p.record));
    bar->setFlag(QGraphicsItem::ItemIsSelectable);
    BandCode code = static_cast<BandCode>(std::lround(layout_.number(p.record, "OBJCODE")));
    QString caption = band_name(code);
    if (code == BandCode::kGroupHeader) caption += ": " + zarn::ui::qs(layout_.text(p.record, "EXPR"));
    auto* label = scene_->addSimpleText(caption);
    label->setParentItem(bar);
    label->setPos(4, (p.top + p.height) * kPixelsPerUnit + 2);
  }
  for (size_t r = 0; r < layout_.records().size(); ++r) {
    if (!runs_here(layout_, r)) continue;
    int kind = kind_of(layout_, r);
    if (kind != 5 && kind != 6 && kind != 7 && kind != 8 && kind != 17) continue;
    QRectF rect(layout_.number(r, "HPOS") * kPixelsPerUnit, layout_.number(r, "VPOS") * kPixelsPerUnit,
                std::max(2.0, layout_.number(r, "WIDTH") * kPixelsPerUnit),
                std::max(2.0, layout_.number(r, "HEIGHT") * kPixelsPerUnit));
    auto* item = scene_->addRect(rect, QPen(kind == 6 ? Qt::black : Qt::darkBlue), QBrush(Qt::NoBrush));
    item->setData(kRecordRole, static_cast<qulonglong>(r));
    item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
    QString caption = kind == 5 ? zarn::ui::qs(unquote(layout_.text(r, "EXPR")))
                    : kind == 8 ? zarn::ui::qs(layout_.text(r, "EXPR"))
                    : kind == 17 ? zarn::ui::qs(layout_.text(r, "NAME"))
                                 : QString();
    if (!caption.isEmpty()) {
      auto* text = scene_->addSimpleText(caption);
      text->setParentItem(item);
      text->setPos(rect.topLeft());
    }
    if (selected_ == r) item->setSelected(true);
  }
  for (QGraphicsItem* item : scene_->items())
    if (selected_ && item->flags() & QGraphicsItem::ItemIsSelectable && item->data(kRecordRole).toULongLong() == *selected_)
      item->setSelected(true);
  if (layout_.label()) show_label_columns();
  rebuilding_ = false;
  setWindowTitle(QString::fromUtf8(layout_.label() ? "Návrh štítkov - " : "Návrh zostavy - ") +
                 zarn::ui::qs(layout_.name()) + (modified_ ? " *" : ""));
  show_properties();
}

void DesignerWindow::show_properties() {
  bool object = selected_ && !is_band(*selected_);
  for (QWidget* w : std::initializer_list<QWidget*>{expr_, picture_, print_when_, left_, top_, width_, font_size_})
    w->setEnabled(object);
  height_->setEnabled(selected_.has_value());
  if (!selected_) return;
  size_t r = *selected_;
  int kind = kind_of(layout_, r);
  const QSignalBlocker b1(expr_), b2(picture_), b3(print_when_), b4(left_), b5(top_), b6(width_), b7(height_),
      b8(font_size_);
  if (is_band(r)) {
    expr_->setEnabled(std::lround(layout_.number(r, "OBJCODE")) == static_cast<int>(BandCode::kGroupHeader));
    expr_->setText(zarn::ui::qs(layout_.text(r, "EXPR")));
    height_->setValue(layout_.number(r, "HEIGHT") / kUnitsPerCm);
    return;
  }
  std::string expr = kind == static_cast<int>(ObjectType::kPicture) ? layout_.text(r, "NAME") : layout_.text(r, "EXPR");
  expr_->setText(zarn::ui::qs(kind == static_cast<int>(ObjectType::kText) ? unquote(expr) : expr));
  picture_->setText(zarn::ui::qs(unquote(layout_.text(r, "PICTURE"))));
  print_when_->setText(zarn::ui::qs(layout_.text(r, "SUPEXPR")));
  left_->setValue(layout_.number(r, "HPOS") / kUnitsPerCm);
  top_->setValue(top_in_band(layout_, r) / kUnitsPerCm);
  width_->setValue(layout_.number(r, "WIDTH") / kUnitsPerCm);
  height_->setValue(layout_.number(r, "HEIGHT") / kUnitsPerCm);
  font_size_->setValue(layout_.number(r, "FONTSIZE"));
}

void DesignerWindow::apply_text(const char* field, QLineEdit* edit, bool quoted) {
  if (!selected_) return;
  std::string text = zarn::ui::to1250(edit->text());
  if (quoted && !text.empty()) text = quote(text);
  if (layout_.text(*selected_, field) == text) return;
  layout_.set_text(*selected_, field, text);
  changed();
}

void DesignerWindow::apply_geometry() {
  if (!selected_) return;
  size_t r = *selected_;
  if (is_band(r)) {
    double height = height_->value() * kUnitsPerCm;
    if (std::abs(height - layout_.number(r, "HEIGHT")) < 1) return;
    set_band_height(layout_, r, height);
    changed();
    return;
  }
  double dx = left_->value() * kUnitsPerCm - layout_.number(r, "HPOS");
  double dy = top_->value() * kUnitsPerCm - top_in_band(layout_, r);
  double width = width_->value() * kUnitsPerCm, height = height_->value() * kUnitsPerCm;
  bool moved = std::abs(dx) >= 1 || std::abs(dy) >= 1;
  bool sized = std::abs(width - layout_.number(r, "WIDTH")) >= 1 || std::abs(height - layout_.number(r, "HEIGHT")) >= 1;
  bool font = std::abs(font_size_->value() - layout_.number(r, "FONTSIZE")) >= 0.5;
  if (!moved && !sized && !font) return;
  if (sized) resize_object(layout_, r, width, height);
  if (moved) move_object(layout_, r, dx, dy);
  if (font) layout_.set_number(r, "FONTSIZE", font_size_->value());
  changed();
}

void DesignerWindow::guarded(const std::function<void()>& edit) {
  try {
    edit();
  } catch (const RuntimeError& e) {
    statusBar()->showMessage(zarn::ui::qs(e.what()));
    rebuild();
  }
}

void DesignerWindow::changed() {
  modified_ = true;
  rebuild();
}

void DesignerWindow::select_record(size_t record) {
  selected_ = record;
  rebuild();
}

size_t DesignerWindow::add_object_of(ObjectType type) {
  // Into the chosen band, the chosen object's band, else the detail band (made when missing).
  size_t band = 0;
  bool found = false;
  if (selected_) {
    std::optional<size_t> of = is_band(*selected_) ? selected_ : band_of(layout_, *selected_);
    found = of.has_value();
    band = of.value_or(0);
  }
  for (const BandPlace& p : band_places(layout_))
    if (!found && std::lround(layout_.number(p.record, "OBJCODE")) == static_cast<int>(BandCode::kDetail)) {
      band = p.record;
      found = true;
    }
  if (!found) band = add_band_of(BandCode::kDetail);
  double width = type == ObjectType::kBox ? 10000 : type == ObjectType::kLine ? 20000 : 15000;
  double height = type == ObjectType::kLine ? 100 : type == ObjectType::kBox ? 5000 : 1900;
  size_t record = add_object(layout_, band, type, 1000, 0, width, height);
  if (type == ObjectType::kText) layout_.set_text(record, "EXPR", quote("Text"));
  if (type == ObjectType::kField) layout_.set_text(record, "EXPR", "\"\"");
  selected_ = record;
  changed();
  return record;
}

size_t DesignerWindow::add_band_of(BandCode code) {
  size_t record = add_band(layout_, code, 2500, code == BandCode::kGroupHeader ? "\"\"" : "");
  // A group has a header and a footer; the other one of the pair comes with it.
  if (code == BandCode::kGroupHeader) add_band(layout_, BandCode::kGroupFooter, 2500);
  if (code == BandCode::kGroupFooter) {
    add_band(layout_, BandCode::kGroupHeader, 2500, "\"\"");
    for (const BandPlace& p : band_places(layout_))
      if (std::lround(layout_.number(p.record, "OBJCODE")) == static_cast<int>(BandCode::kGroupFooter)) {
        record = p.record;
        break;
      }
  }
  selected_ = record;
  changed();
  return record;
}

void DesignerWindow::remove_selected() {
  if (!selected_) return;
  size_t r = *selected_;
  selected_.reset();
  if (is_band(r))
    remove_band(layout_, r);
  else
    remove_object(layout_, r);
  changed();
}

void DesignerWindow::move_selected(double dx, double dy) {
  if (!selected_ || is_band(*selected_)) return;
  move_object(layout_, *selected_, dx, dy);
  changed();
}

bool DesignerWindow::save() {
  try {
    layout_.write(path_);
  } catch (const RuntimeError& e) {
    statusBar()->showMessage(zarn::ui::qs(e.what()));
    return false;
  }
  modified_ = false;
  rebuild();
  statusBar()->showMessage(QString::fromUtf8("Uložené: ") + QString::fromStdString(path_));
  return true;
}

void DesignerWindow::take_mouse_moves() {
  // Objects dragged on the canvas: their offset from where the layout puts them is the move.
  for (QGraphicsItem* item : scene_->selectedItems()) {
    if (item->pos().isNull() || !(item->flags() & QGraphicsItem::ItemIsMovable)) continue;
    QPointF by = item->pos() / kPixelsPerUnit;
    selected_ = item->data(kRecordRole).toULongLong();
    move_object(layout_, *selected_, by.x(), by.y());
    modified_ = true;
  }
  if (modified_) rebuild();
}

bool DesignerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    QTimer::singleShot(0, this, [this] { guarded([this] { take_mouse_moves(); }); });
  } else if (watched == view_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    double step = key->modifiers() & Qt::ShiftModifier ? kArrowStep / 5 : kArrowStep;
    switch (key->key()) {
      case Qt::Key_Left: guarded([&] { move_selected(-step, 0); }); return true;
      case Qt::Key_Right: guarded([&] { move_selected(step, 0); }); return true;
      case Qt::Key_Up: guarded([&] { move_selected(0, -step); }); return true;
      case Qt::Key_Down: guarded([&] { move_selected(0, step); }); return true;
      default: break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace runtime::report
