#include "shell/mainwin/zarn_menu.h"

#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "shell/core/guard.h"
#include "shell/core/procedures.h"

namespace zarn::mainwin {
namespace {

const char* const kTileFont = "LETTER GOTHIC 12 PITCH AT";

QString colour_sheet(const QColor& c) { return QString("color: %1;").arg(c.name()); }

// A label that opens help when clicked.
class HelpLabel : public QLabel {
 public:
  HelpLabel(std::function<void()> open, QWidget* parent) : QLabel(parent), open_(std::move(open)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    if (open_) core::slot(open_);
  }

 private:
  std::function<void()> open_;
};

}  // namespace

int fitted_points(const QString& text, QFont font, int from, int to, int width) {
  int best = from;
  for (int points = from; points <= to; ++points) {
    font.setPointSize(points);
    if (ui::text_width(font, text) > width) break;
    best = points;
  }
  return std::max(1, best - 1);
}

Commen::Commen(const ModuleRecord& r, QWidget* parent) : QPushButton(parent), record(r) {
  setObjectName(QString::fromStdString(r.nazov_modu));
  setFont(ui::run_font(kTileFont, 20, true));
  setToolTip(ui::qs(r.win_naz));
  setStatusTip(ui::qs(r.popis_modu));
  setAutoDefault(false);
  set_red(false);
}

void Commen::set_red(bool red) { setStyleSheet(red ? "color: red;" : "color: blue;"); }

void Commen::focusInEvent(QFocusEvent* event) {
  QPushButton::focusInEvent(event);
  if (frame && picture) frame->show();
  ui::set_status_text(statusTip());
}

void Commen::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  if (frame) frame->hide();
}

void Commen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return click();
  QPushButton::keyPressEvent(event);
}

ZarnMenu::ZarnMenu(const MenuLook& look, QWidget* parent) : QDialog(parent), look_(look) {
  setObjectName("zarn_menu");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, look.background);
  setPalette(p);
  if (!look.header_picture.isEmpty()) {
    header_ = new QLabel(this);
    header_->setObjectName("menu_zahlavie");
    header_->setPixmap(QPixmap(look.header_picture));
    header_->adjustSize();
    header_->move(0, 0);
  }
  if (look.help || look.picture_mode) {
    help_picture_ = new HelpLabel([this] { if (on_help) on_help(); }, this);
    help_picture_->setObjectName("maska");
    QPixmap m(look.help_picture);
    if (!m.isNull()) help_picture_->setPixmap(m.scaledToHeight(std::min(m.height(), 120), Qt::SmoothTransformation));
    help_picture_->adjustSize();
  }
  if (look.help) {
    help_label_ = new HelpLabel([this] { if (on_help) on_help(); }, this);
    help_label_->setObjectName("labinvt");
    help_label_->setText(QString::fromUtf8("... viac o prvej pomoci a kontakte tu."));
    help_label_->setFont(ui::run_font("Arial", 10));
    help_label_->adjustSize();
    if (look.picture_mode) {
      help_label_->hide();
      help_label_->setEnabled(false);
    }
  }
  if (look.company_labels) {
    firma_ = new QLabel(look.company_code, this);
    firma_->setObjectName("firma");
    nazov_ = new QLabel(look.company_name, this);
    nazov_->setObjectName("nazov");
  }
}

ZarnMenu::~ZarnMenu() = default;

void ZarnMenu::add_tiles(const std::vector<ModuleRecord>& records,
                         const std::function<QString(const ModuleRecord&)>& picture_of, int largest_column) {
  largest_column_ = largest_column;
  for (const ModuleRecord& r : records) {
    auto* frame = new QFrame(this);
    frame->setObjectName(QString::fromStdString("moj_" + r.nazov_modu));
    frame->setAutoFillBackground(true);
    QPalette fp = frame->palette();
    fp.setColor(QPalette::Window, look_.frame_colour);
    frame->setPalette(fp);
    frame->hide();
    auto* tile = new Commen(r, this);
    tile->frame = frame;
    const QString picture = picture_of(r);
    if (!picture.isEmpty()) {
      tile->picture = true;
      tile->setIcon(QIcon(picture));
      tile->setText(ui::qs(qt_hot_key(hot_key_caption(r.win_oznac))));
    } else {
      tile->setText(ui::qs(qt_hot_key(r.win_oznac)));
    }
    connect(tile, &QPushButton::clicked, this, [this, tile] {
      if (on_click) core::slot([this, tile] { on_click(*tile); });
    });
    tiles_.push_back(tile);
  }
  zmencom();
}

void ZarnMenu::zmencom() {
  LayoutInput in{width(), height(), look_.picture_mode, header_ != nullptr, {}, largest_column_};
  for (const Commen* t : tiles_) in.orders.push_back(t->record.win_porad);
  layout_ = lay_out_tiles(in);
  const TileSize s = layout_.size;
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    Commen* t = tiles_[i];
    const TilePlace& p = layout_.tiles[i];
    t->setGeometry(p.x, p.y, s.width, s.height);
    t->setIconSize(QSize(s.width - 10, s.height - 8));
    t->set_red(p.red);
    t->frame->setGeometry(p.x - 6, p.y - 3, s.width + 12, s.height + 6);
    t->frame->lower();
    t->show();
  }
  place_labels();
}

void ZarnMenu::place_labels() {
  const int bottom_y = height() - 20 - layout_.size.height;
  if (help_label_) help_label_->move((width() - help_label_->width()) / 2, bottom_y + layout_.size.height / 2);
  if (help_picture_) {
    const int label_y = help_label_ ? help_label_->y() : bottom_y + layout_.size.height;
    help_picture_->move((width() - help_picture_->width()) / 2, label_y - 3 - help_picture_->height());
  }
  if (!firma_) return;
  // The company code and the list entry's name, each as large as the width between the columns
  // allows.
  const int room = (width() - 3 * layout_.size.width) / 2 - 45;
  QFont code = ui::run_font(kTileFont, 8, true, true);
  code.setPointSize(fitted_points(firma_->text(), code, 8, 32, room));
  firma_->setFont(code);
  QFont name = ui::run_font(kTileFont, 8, false, true);
  name.setPointSize(nazov_->text().trimmed().isEmpty() ? 7 : fitted_points(nazov_->text(), name, 8, 16, room));
  nazov_->setFont(name);
  firma_->setStyleSheet(colour_sheet(look_.picture_mode ? QColor(0, 128, 0) : look_.label_colour));
  nazov_->setStyleSheet(colour_sheet(look_.picture_mode ? QColor(Qt::black) : look_.label_colour));
  const int x = 30 + layout_.size.width, y = layout_.top + layout_.pitch;
  for (QLabel* l : {firma_, nazov_}) {
    l->adjustSize();
    l->setAlignment(Qt::AlignCenter);
    l->setFixedWidth(std::max(room, l->width()));
  }
  firma_->move(x, y);
  nazov_->move(x, y + firma_->height());
}

void ZarnMenu::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!tiles_.empty()) zmencom();
}

void ZarnMenu::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (keys_) return;
  keys_ = std::make_unique<ui::SavedKeyMap>();
  bind_keys();
}

void ZarnMenu::bind_keys() {
  ui::KeyMap& map = ui::KeyTrap::instance().map();
  map.clear_all();
  map.bind("Esc", "koniec", [this] { to_exit_tile(); });
  // Help's own binding went with the map: the main window's help stays on Ctrl+F1.
  map.bind("Ctrl+F1", "help_pdf", [] { core::procedures().call(core::kHelpPdf); });
}

void ZarnMenu::to_exit_tile() {
  if (Commen* t = exit_tile()) t->setFocus(Qt::OtherFocusReason);
}

// Esc that no key binding took would close the dialog and leave the shell waiting with no
// window: here too it only moves to the exit tile, which ends the shell.
void ZarnMenu::reject() { to_exit_tile(); }

void ZarnMenu::keyPressEvent(QKeyEvent* event) {
  // A tile's hot-key letter starts it alone as well as with Alt: the tiles hold the focus, and
  // the window has no field that the letter could be typed into.
  const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const QString text = event->text();
  if (mods == 0 && text.size() == 1 && text[0].isLetter()) {
    const QKeySequence letter(QKeyCombination(Qt::AltModifier, Qt::Key(text[0].toUpper().unicode())));
    for (Commen* tile : tiles_) {
      if (tile->isVisible() && tile->isEnabled() && QKeySequence::mnemonic(tile->text()) == letter) {
        tile->setFocus();
        tile->click();
        return;
      }
    }
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zarn::mainwin
