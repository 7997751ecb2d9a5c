#include "shell/forms/form_classes.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/page_frame.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/transcript.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/guard.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/dialogs/pause.h"
#include "shell/forms/control_base.h"
#include "shell/forms/dokonc_maz.h"
#include "shell/forms/f1_box.h"
#include "shell/forms/form_command.h"
#include "shell/forms/tile_classes.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::forms {
namespace {

QRect main_area() {
  if (auto* app = ui::AppWindow::instance()) return app->geometry();
  return QGuiApplication::primaryScreen()->availableGeometry();
}

bool network() {
  auto* z = vars().find(kZarn);
  return z && z->is_array && z->size() >= 5 && z->elements[4].type == expr::Type::kLogical && z->elements[4].logical;
}

}  // namespace

void set_background(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

void set_icon(QWidget* w, const char* file) {
  auto dir = text(vars(), pathik_name(7));
  if (!dir || !core::procedures().registered(core::kIkona)) return;
  Value host = core::procedures().call(core::kIkona, {Value::character(*dir + file)});
  if (host.type == expr::Type::kCharacter && !host.text.empty()) w->setWindowIcon(QIcon(ui::qs(host.text)));
}


Zarnfitform::Zarnfitform(QWidget* parent) : QDialog(parent) {
  setObjectName("zarnfitform");
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);
  setFont(ui::run_font("Arial", 10));
  set_background(this, kGrey);
  set_icon(this, "zarn_1.ico");
  QRect area = main_area();
  int row = ui::measure(ui::run_font("Arial", 10)).height;
  resize(std::max(area.width() - 8, 30), std::max(area.height() - static_cast<int>(1.25 * row), 20));
  move(area.topLeft());
}

void Zarnfitform::register_grid(QWidget* grid) { grids_.emplace_back(grid); }
void Zarnfitform::register_deletion(const std::string& alias) { deletion_.push_back(alias); }

ui::PageFrame* Zarnfitform::page_frame() {
  if (!pgfr_) {
    pgfr_ = new ui::PageFrame(this);
    pgfr_->setObjectName("pgfr");
    pgfr_->setGeometry(rect());
  }
  return pgfr_;
}

void Zarnfitform::size_grids(int space) {
  for (auto& g : grids_) {
    if (!g) continue;
    if (pgfr_ && g->objectName().compare("screen", Qt::CaseInsensitive) == 0) continue;
    // Every page has the size of the page shown; a page not shown yet has not been given it.
    ui::PagePlace place = ui::page_of(g);
    QSize container = place.frame && place.frame->currentWidget() ? place.frame->currentWidget()->size()
                      : g->parentWidget()                         ? g->parentWidget()->size()
                                                                  : size();
    g->resize(container.width() - 6, std::max(container.height() - space - g->y(), 0));
  }
}

void Zarnfitform::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (activated_) return;
  activated_ = true;
  // The hourglass over the bare form only; its controls keep their own pointers.
  setCursor(Qt::WaitCursor);
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->testAttribute(Qt::WA_SetCursor)) w->setCursor(Qt::ArrowCursor);
  core::slot([this] {
    core::procedures().call(core::kNastroj1, {Value::boolean(true)});
    size_grids(6);
    if (vars().defined("init_prik")) run_command_variable("init_prik", true);
    else dialogs::zadrz();
    update();
    ui::clear_typeahead();
  });
}

void Zarnfitform::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (pgfr_) pgfr_->setGeometry(rect());
  size_grids(6);
}

void Zarnfitform::mouseDoubleClickEvent(QMouseEvent* event) {
  if (childAt(event->position().toPoint()) == nullptr)
    core::slot([] { core::procedures().call(core::kNastroj1, {Value::boolean(true)}); });
  QDialog::mouseDoubleClickEvent(event);
}

void Zarnfitform::finish_deletion() {
  auto& areas = core::work_areas();
  // Every table in deletion mode that holds marked records, with their number.
  std::vector<std::pair<std::string, int>> marked;
  int total = 0;
  for (const std::string& alias : deletion_) {
    if (!areas.find(alias)) continue;
    areas.select(alias);
    int n = marked_count();
    if (n > 0) marked.emplace_back(alias, n);
    total += n;
  }
  if (marked.empty()) return;
  ui::KeyTrap::instance().map().clear("Enter");
  ui::clear_wait_window();
  std::string count = t1250("záznamov na vymazanie: ") + std::to_string(total);
  int answer = network() ? mess_box(t1250("dokončiť operáciu"), count, t1250("Nech všetci ostatní ukončia prácu"),
                                    t1250("so súbormi, v ktorých sa má mazať."), "", "", 292, "MAZANIE")
                         : mess_box(t1250("dokončiť operáciu"), count, "", "", "", "", 292, "MAZANIE");
  if (answer != 6) return;
  ui::wait_window(ui::progress_note(ui::qs(t1250("mažem záznamy"))));
  std::string program = text(vars(), "proc_maz").value_or("");
  for (const auto& [alias, n] : marked) {
    areas.select(alias);
    if (!program.empty() && core::procedures().registered(program + ".dokonc_maz"))
      core::procedures().call(program + ".dokonc_maz", {Value::character("")});
    else
      dokonc_maz("");
  }
  ui::wait_window(ui::progress_note(ui::qs(t1250("končím - čakajte"))));
}

void Zarnfitform::done(int code) {
  if (destroyed_) return QDialog::done(code);
  destroyed_ = true;
  core::slot([this] {
    if (vars().defined("init_prik")) vars().release("init_prik");
    ui::clear_typeahead();
    // The note goes away by itself after ten seconds at the latest; the closing does not wait.
    QString note = ui::progress_note(ui::qs(t1250("končím - čakajte")));
    ui::wait_window(note);
    QTimer::singleShot(10000, [note] {
      if (ui::wait_window_text() == note) ui::clear_wait_window();
    });
    for (auto& g : grids_)
      if (g) g->hide();
    if (pgfr_) pgfr_->deleteLater();
    finish_deletion();
    double koniec = number(vars(), "proc_koniec").value_or(0);
    if (koniec < 2) core::procedures().call(core::kNastroj1, {Value::boolean(false)});
    run_form_command(comment);
    if (static_cast<long>(koniec) % 2 == 0) core::work_areas().close_all();
    ui::clear_typeahead();
    ui::clear_wait_window();
  });
  QDialog::done(code);
}

Fedit::Fedit(QWidget* parent) : QDialog(parent) {
  setObjectName("fedit");
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  set_background(this, colour_public("fr03rgb", kGrey));
  set_icon(this, "zarn_2.ico");
  double cmd = layout_metric("sirka_cmd", 10), vcmd = layout_metric("vyska_cmd", 28);
  resize(static_cast<int>(30 + 24 * cmd), static_cast<int>(layout_metric("top_cmd", 200) + vcmd + 10));
  ok = new Combut1(this);
  ok->setObjectName("ok");
  ok->setToolTip(ui::qs(t1250("Zápis zmien. <Home>")));
  ne = new Comesc(this);
  ne->setObjectName("ne");
  ne->setToolTip(ui::qs(t1250("Koniec bez zápisu. <Esc>")));
  f1 = new Comhelp(this);
  f1->setObjectName("f1");
  f1->setToolTip(ui::qs(t1250("Vyvolanie kontextuálneho pomocníka. <Ctrl+F1>")));
  ok->move(15, 0);
  ne->move(static_cast<int>(15 + 9 * cmd), 0);
  f1->move(static_cast<int>(15 + 18 * cmd), 0);
}

void Fedit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (activated_) return;
  activated_ = true;
  int row = height() - 10 - static_cast<int>(layout_metric("vyska_cmd", 28));
  QWidget* last = nullptr;
  for (QPushButton* b : {static_cast<QPushButton*>(ok), static_cast<QPushButton*>(ne), static_cast<QPushButton*>(f1)}) {
    if (!b) continue;
    b->move(b->x(), row);
    // Last in the tab order, in this order.
    if (last) QWidget::setTabOrder(last, b);
    else {
      QWidget* end = this;
      for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w != ok && w != ne && w != f1 && isAncestorOf(w)) end = w;
      if (end != this) QWidget::setTabOrder(end, b);
    }
    last = b;
  }
  // Home moves to the confirming button, Esc to the cancelling one.
  keys_ = std::make_unique<ui::SavedKeyMap>();
  bind_dialog_keys();
  run_command_variable("_zac_activate", true);
}

Fedit::~Fedit() = default;

void Fedit::done(int code) {
  run_command_variable("_kon_activate", true);
  keys_.reset();
  QDialog::done(code);
}

Hahaha::Hahaha(QWidget* parent) : QDialog(parent) {
  setObjectName("hahaha");
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  set_background(this, kGrey);
  resize(0, 0);
  if (QWidget* f = active_form_widget()) move(f->geometry().right() + 100, f->geometry().bottom() + 100);
}

void own_by_active_form(QWidget* window) {
  QWidget* owner = active_form_widget();
  if (owner == window) return;
  window->setParent(owner, Qt::Tool | (window->windowFlags() & ~Qt::WindowType_Mask));
}

PomFormh::PomFormh(QWidget* owner) : QWidget(owner ? owner : active_form_widget(), Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("pom_formh");
  setFont(ui::run_font("Arial", 10));
  set_background(this, kGrey);
  if (QWidget* o = parentWidget()) move(o->geometry().center() - rect().center());
  show();
  ui::transcript_form(*this);
}

Frmmanager::Frmmanager(QWidget* parent) : QDialog(parent) {
  setObjectName("frmmanager");
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  set_background(this, colour_public("fr04rgb", kGrey));
  set_icon(this, "zarn_1.ico");
  setFixedSize(static_cast<int>(layout_metric("scr_width", 640)), static_cast<int>(layout_metric("scr_height", 480)));
  cmdzob01 = new QPushButton(this);
  cmdzob01->setObjectName("cmdzob_01");
  QPushButton** labs[] = {&lab01, &lab02, &lab03};
  for (int i = 0; i < 3; ++i) {
    auto* b = new Qcbm(this);
    b->setObjectName(QString("lab0%1").arg(i + 1));
    b->setFixedWidth(257);
    b->move(15, 15 + i * 45);
    connect(b, &QPushButton::clicked, this, [i] {
      core::slot([i] { core::procedures().call("robnalab", {Value::character(std::to_string(i + 1))}); });
    });
    *labs[i] = b;
  }
}

}  // namespace zarn::forms
