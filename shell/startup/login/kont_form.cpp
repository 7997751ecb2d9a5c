#include "shell/startup/login/kont_form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/transcript.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/guard.h"
#include "shell/forms/control_colours.h"
#include "shell/startup/sequence/start_window.h"
#include "shell/util/text.h"

namespace zarn::startup {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

QLabel* caption(const char* text, int x, int y, QWidget* parent) {
  auto* l = new QLabel(u(text), parent);
  l->setFont(ui::run_font("Arial", 12, true));
  l->adjustSize();
  l->move(x, y);
  return l;
}

QLineEdit* box(int x, int y, const char* status, QWidget* parent) {
  auto* b = new QLineEdit(parent);
  b->setFont(ui::run_font("LETTER GOTHIC 12 PITCH AT", 12, true));
  b->setMaxLength(8);
  b->setFixedWidth(QFontMetrics(b->font()).horizontalAdvance(QString(10, 'W')));
  b->move(x, y);
  b->setProperty("zarn_status", u(status));
  forms::ControlColours{}.apply(b);
  return b;
}

QPushButton* button(const char* text, const char* tip, int x, int y, QWidget* parent) {
  auto* b = new QPushButton(u(text), parent);
  b->setFont(ui::run_font("Arial", 12, true));
  b->setToolTip(u(tip));
  b->setAutoDefault(false);
  b->setFixedSize(110, 34);
  b->move(x, y);
  return b;
}

}  // namespace

KontForm::KontForm(Checks checks, bool network, QWidget* parent) : QDialog(parent), checks_(std::move(checks)) {
  setObjectName("kont");
  setWindowTitle(u("VSTUP DO SYSTÉMU"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  setAutoFillBackground(true);
  setStyleSheet("QDialog#kont { background: rgb(192,192,192); }");
  // Nearly the application window's size; one not shown, or not sized yet by the window manager
  // (it is maximized at start), stands for the screen.
  const QWidget* app = &start_window();
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                        : QRect(0, 0, 1024, 768);
  const QRect area = app->isVisible() && app->width() >= screen.width() / 2 ? app->geometry() : screen;
  resize(std::max(640, area.width() - 40), std::max(480, area.height() - 60));

  // The picture in its white rounded frame, the second picture to its right.
  auto* frame = new QFrame(this);
  frame->setObjectName("ramik");
  frame->setStyleSheet("QFrame#ramik { background: white; border: 2px solid white; border-radius: 14px; }");
  frame->setGeometry(20, 20, 300, 300);
  maska_ = new QLabel(frame);
  maska_->setObjectName("maska_72");
  maska_->setGeometry(10, 10, 280, 280);
  maska_->setAlignment(Qt::AlignCenter);
  kalvent_ = new QLabel(this);
  kalvent_->setObjectName("kalvent");
  kalvent_->setGeometry(340, 20, 300, 300);
  kalvent_->setAlignment(Qt::AlignCenter);

  const int top = 350;
  caption("KÓD:", 40, top + 4, this);
  kod = box(140, top, "... vstupný kód", this);
  kod->setObjectName("kod");
  caption("HESLO:", 40, top + 44, this);
  heslo = box(140, top + 40, "... heslo", this);
  heslo->setObjectName("heslo");
  // Shown as "*", never copied, dragged or offered in a menu.
  heslo->setEchoMode(QLineEdit::Password);
  heslo->setStyleSheet("lineedit-password-character: 42;");
  heslo->setContextMenuPolicy(Qt::NoContextMenu);
  heslo->setDragEnabled(false);

  verzia_ = new QLabel(this);
  miesto_ = new QLabel(this);
  for (QLabel* l : {verzia_, miesto_}) l->setFont(ui::run_font("Arial", 10));
  verzia_->move(40, top + 90);
  miesto_->move(40, top + 110);

  ok = button("OK", "vstup do systému", 360, top, this);
  ok->setObjectName("ok");
  ne = button("ZRUŠ", "odchod bez prihlásenia", 360, top + 40, this);
  ne->setObjectName("ne");
  ne->setStyleSheet("color: red;");
  const QString ind_tip = network ? u("obnova indexového súboru pre zoznam užívateľov pred prihlásením - nikto "
                                      "nesmie byť prihlásený")
                                  : u("obnova indexového súboru pre zoznam užívateľov pred prihlásením");
  ind = button("IND.", "", 490, top, this);
  ind->setObjectName("ind");
  ind->setToolTip(ind_tip);
  ind->hide();

  setTabOrder(kod, heslo);
  setTabOrder(heslo, ok);
  setTabOrder(ok, ne);
  for (QWidget* w : std::initializer_list<QWidget*>{kod, heslo, ok, ne, ind}) w->installEventFilter(this);
  connect(kod, &QLineEdit::returnPressed, this, [this] { heslo->setFocus(Qt::TabFocusReason); });
  connect(heslo, &QLineEdit::returnPressed, this, [this] { ok->setFocus(Qt::TabFocusReason); });
  connect(ok, &QPushButton::clicked, this, [this] { core::slot([this] { confirm(); }); });
  connect(ne, &QPushButton::clicked, this, [this] { reject(); });
  connect(ind, &QPushButton::clicked, this, [this] { core::slot([this] { rebuild(); }); });
}

KontForm::~KontForm() = default;

std::string KontForm::code() const { return trim(ui::to1250(kod->text())); }
std::string KontForm::password() const { return pad(ui::to1250(heslo->text()), 8); }

void KontForm::set_pictures(const QString& maska_72, const QString& kalvent) {
  const auto fit = [](QLabel* l, const QString& file) {
    QPixmap p(file);
    if (!p.isNull()) l->setPixmap(p.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  };
  fit(maska_, maska_72);
  fit(kalvent_, kalvent);
}

void KontForm::set_info(const QString& version_line, const QString& place_line) {
  verzia_->setText(version_line);
  miesto_->setText(place_line);
  verzia_->adjustSize();
  miesto_->adjustSize();
}

void KontForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (keys_) return;
  keys_ = std::make_unique<ui::SavedKeyMap>();
  ui::KeyMap& map = ui::KeyTrap::instance().map();
  map.clear_all();
  map.bind("F3", "ind", [this] { ind->show(); });
  map.bind("Home", "ok", [this] { ok->setFocus(Qt::OtherFocusReason); });
  map.bind("Esc", "ne", [this] { ne->click(); });
  // A scripted run answers the form as it answers boxes: 1 "OK", any other "ZRUŠ".
  if (const std::optional<int> answer = ui::next_scripted_answer())
    QTimer::singleShot(0, this, [this, a = *answer] { (a == 1 ? ok : ne)->click(); });
}

// The close box is "ZRUŠ".
void KontForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  reject();
}

bool KontForm::eventFilter(QObject* watched, QEvent* event) {
  // Enter on a button presses it, as Space does.
  if (event->type() == QEvent::KeyPress && (watched == ok || watched == ne || watched == ind)) {
    const int k = static_cast<QKeyEvent*>(event)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      static_cast<QPushButton*>(watched)->click();
      return true;
    }
  }
  // The two boxes look like the control classes: white on blue while they have the focus.
  if (watched == kod || watched == heslo) {
    if (event->type() == QEvent::FocusIn) forms::ControlColours{}.focus(static_cast<QWidget*>(watched));
    else if (event->type() == QEvent::FocusOut) forms::ControlColours{}.apply(static_cast<QWidget*>(watched));
  }
  if (event->type() == QEvent::FocusIn) {
    ui::set_status_text(watched->property("zarn_status").toString());
    if (watched == heslo) QTimer::singleShot(0, this, [this] {
        if (heslo->hasFocus()) entering_password();
      });
  }
  return QDialog::eventFilter(watched, event);
}

void KontForm::refuse(const char* note, QLineEdit* back_to) {
  ui::wait_window(ui::rejected_note(u(note)));
  back_to->setFocus(Qt::OtherFocusReason);
}

void KontForm::entering_password() {
  switch (checks_.code(code())) {
    case CodeCheck::kEmpty: return refuse("kód musí byť zadaný", kod);
    case CodeCheck::kUnknown: return refuse("takýto kód nie je v zozname", kod);
    case CodeCheck::kNoPassword:
      if (trim(ui::to1250(heslo->text())).empty()) ok->setFocus(Qt::OtherFocusReason);
      return;
    case CodeCheck::kPassword: return;
  }
}

void KontForm::confirm() {
  switch (checks_.code(code())) {
    case CodeCheck::kEmpty: return refuse("kód musí byť zadaný", kod);
    case CodeCheck::kUnknown: return refuse("takýto kód nie je v zozname", kod);
    case CodeCheck::kNoPassword:
    case CodeCheck::kPassword:
      if (!checks_.password(code(), password())) return refuse("heslo nezodpovedá kódu", heslo);
      accept();
  }
}

void KontForm::rebuild() {
  if (!checks_.rebuild()) return reject();
  kod->setFocus(Qt::OtherFocusReason);
}

}  // namespace zarn::startup
