#include "shell/forms/choice_controls.h"

#include <QHBoxLayout>

#include "runtime/ui/fonts.h"
#include "runtime/ui/qt_text.h"
#include "shell/forms/control_base.h"

namespace zarn::forms {
namespace {

expr::Value item_value(expr::Type type, int row, const QString& text) {
  if (type == expr::Type::kNumeric) return expr::Value::numeric(row + 1);
  return expr::Value::character(ui::to1250(text));
}

// The row of a value among the items: its number, or the item whose text it is (trailing
// blanks aside).
int item_row(const expr::Value& v, const QStringList& items) {
  if (v.type == expr::Type::kNumeric) return static_cast<int>(v.number) - 1;
  QString text = ui::qs(v.text).trimmed();
  for (int i = 0; i < items.size(); ++i)
    if (items[i].trimmed() == text) return i;
  return -1;
}

}  // namespace

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
  setFont(ui::run_font("Arial", 10));
  control_ = attach(this,
                    {[this] { return expr::Value::boolean(isChecked()); },
                     [this](const expr::Value& v) { setChecked(v.type == expr::Type::kLogical && v.logical); }},
                    {Surface::kWindow, {kBlue, kWhite}, {kRed, kDarkGrey}, false});
  connect(this, &QCheckBox::clicked, control_, &ui::BoundControl::changed_by_user);
  control_->key_press = [this](QKeyCombination key, const QString&) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    toggle();
    control_->changed_by_user();
    return true;
  };
}

CheckBoy::CheckBoy(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
  setFont(ui::run_font("Arial", 10));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  control_ = attach(this,
                    {[this] { return expr::Value::boolean(isChecked()); },
                     [this](const expr::Value& v) { setChecked(v.type == expr::Type::kLogical && v.logical); }},
                    {Surface::kWindow, {kRed, kYellow}, {kRed, kYellow}, true});
}

Optionbut::Optionbut(const QString& caption, QWidget* parent, bool display_only) : QRadioButton(caption, parent) {
  setFont(ui::run_font("Arial", 10));
  ControlColours colours{Surface::kWindow, {kBlack, kGreen}, {kRed, kLightYellow}, true};
  if (display_only) {
    colours.apply(this);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    return;
  }
  // Only the focus colours: the group holds the value.
  attach(this, {[] { return expr::Value(); }, [](const expr::Value&) {}}, colours);
}

Option::Option(QWidget* parent) : QFrame(parent) {
  setFont(ui::run_font("Arial", 10));
  // The buttons side by side, so that a group of a few stands on one row of the form.
  setLayout(new QHBoxLayout);
  layout()->setContentsMargins(2, 2, 2, 2);
  control_ = attach(this,
                    {[this] { return expr::Value::numeric(chosen()); },
                     [this](const expr::Value& v) { choose(v.type == expr::Type::kNumeric ? static_cast<int>(v.number) : 0); }},
                    {Surface::kWindow, {kBlack, kGreen}, {kBlack, kGreen}, true});
  control_->got_focus = nullptr;  // the buttons show the focus
  control_->lost_focus = nullptr;
  connect(&group_, &QButtonGroup::idClicked, this, [this] {
    control_->store();
    control_->changed_by_user();
  });
}

Optionbut* Option::add_button(const QString& caption, bool display_only) {
  auto* b = display_only ? new Optionbutv(caption, this) : new Optionbut(caption, this);
  group_.addButton(b, static_cast<int>(group_.buttons().size()) + 1);
  layout()->addWidget(b);
  adjustSize();
  return b;
}

int Option::chosen() const { return std::max(group_.checkedId(), 0); }

void Option::choose(int number) {
  if (auto* b = group_.button(number)) {
    b->setChecked(true);
  } else if (auto* checked = group_.checkedButton()) {
    group_.setExclusive(false);
    checked->setChecked(false);
    group_.setExclusive(true);
  }
}

CBox::CBox(QWidget* parent) : QComboBox(parent) {
  setFont(ui::run_font("Arial", 10));
  setEditable(false);
  setFixedHeight(static_cast<int>(layout_metric("vyska_cx", 24)));
  control_ = attach(this,
                    {[this] { return item_value(type_, currentIndex(), currentText()); },
                     [this](const expr::Value& v) {
                       type_ = v.type;
                       QStringList items;
                       for (int i = 0; i < count(); ++i) items << itemText(i);
                       setCurrentIndex(item_row(v, items));
                     }},
                    {Surface::kField, {kBlack, kWhite}, {kBlack, kLightYellow}});
  // The style draws a drop-down list as a shaded button; the class's colours are flat fills.
  setStyleSheet("QComboBox { color: black; background: white; border: 1px solid rgb(128, 128, 128); }"
                " QComboBox:focus { color: white; background: rgb(0, 0, 255); }"
                " QComboBox:disabled { color: black; background: rgb(255, 255, 128); }"
                " QComboBox QAbstractItemView { selection-color: white; selection-background-color: rgb(0, 0, 255); }");
  connect(this, &QComboBox::activated, control_, [this] {
    control_->store();
    control_->changed_by_user();
  });
}

LBox::LBox(QWidget* parent) : LBox(parent, {kBlack, kWhite}) {}

LBox::LBox(QWidget* parent, const Colours& disabled) : QListWidget(parent) {
  setFont(ui::run_font("Arial", 10));
  control_ = attach(this,
                    {[this] { return item_value(type_, currentRow(), currentItem() ? currentItem()->text() : QString()); },
                     [this](const expr::Value& v) {
                       type_ = v.type;
                       QStringList items;
                       for (int i = 0; i < count(); ++i) items << item(i)->text();
                       setCurrentRow(item_row(v, items));
                     }},
                    {Surface::kField, {kBlack, kWhite}, disabled});
  QPalette p = palette();
  p.setColor(QPalette::Highlight, kBlue);
  p.setColor(QPalette::HighlightedText, kWhite);
  setPalette(p);
}

}  // namespace zarn::forms
