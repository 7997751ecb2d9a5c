#include "runtime/ui/app_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>

namespace zarn::ui {
namespace {

AppWindow* g_window = nullptr;
QString g_status;

}  // namespace

AppWindow::AppWindow() {
  g_window = this;
  auto* central = new QWidget(this);
  central->setAutoFillBackground(true);
  setCentralWidget(central);
  status_ = new QLabel(this);
  statusBar()->addWidget(status_, 1);
  status_->setText(g_status);
}

AppWindow::~AppWindow() {
  if (g_window == this) g_window = nullptr;
}

AppWindow* AppWindow::instance() { return g_window; }

void AppWindow::set_background(const QColor& colour) {
  QPalette pal = centralWidget()->palette();
  pal.setColor(QPalette::Window, colour);
  centralWidget()->setPalette(pal);
}

QColor AppWindow::background() const { return centralWidget()->palette().color(QPalette::Window); }

bool AppWindow::set_icon_file(const QString& host_path) {
  QImageReader reader(host_path);
  const QImage image = reader.read();
  if (image.isNull()) return false;
  setWindowIcon(QIcon(QPixmap::fromImage(image)));
  return true;
}

void AppWindow::set_close_box(bool enabled) {
  close_box_ = enabled;
  if (enabled == windowFlags().testFlag(Qt::WindowCloseButtonHint)) return;
  const bool shown = isVisible();
  // New flags hide the window and remake it for the window manager, which then maps it as a
  // normal window of its last normal size, though the widget still calls itself maximised: the
  // state it had is cleared and given again, so that it reaches the new window.
  const Qt::WindowStates state = windowState();
  setWindowFlag(Qt::WindowCloseButtonHint, enabled);
  if (shown) {
    setWindowState(Qt::WindowNoState);
    setWindowState(state);
    show();
  }
}

void AppWindow::show_maximised() {
  showMaximized();
  // The window manager maximises the window after mapping it; what is sized from the window
  // (the login form, the main window) waits for that, a second at most (without a window
  // manager nobody maximises it). A platform that maximised it at once has it screen wide.
  const QSize mapped = size();
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen || mapped.width() >= screen->availableGeometry().width()) return;
  QElapsedTimer waited;
  waited.start();
  while (size() == mapped && waited.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void AppWindow::set_sizable(bool sizable) {
  sizable_ = sizable;
  if (sizable) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    setFixedSize(size());
  }
}

void AppWindow::restore_half_size() {
  if (!isMinimized()) return;
  const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
  // Half of what it was before it went down: the screen when it was maximised.
  const QSize full = (windowState() & Qt::WindowMaximized) ? screen.size() : normalGeometry().size();
  setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  const QSize half(full.width() / 2, full.height() / 2);
  resize(half);
  move(screen.center() - QPoint(half.width() / 2, half.height() / 2));
  showNormal();
}

void AppWindow::closeEvent(QCloseEvent* event) {
  // With the close box off the shell ends only through its own exit; a close
  // from the window manager must not bypass the orderly end.
  if (!close_box_) event->ignore();
  else QMainWindow::closeEvent(event);
}

void AppWindow::show_status(const QString& text) { status_->setText(text); }

void set_status_text(const QString& text) {
  g_status = text;
  if (g_window) g_window->show_status(text);
}

QString status_text() { return g_status; }

}  // namespace zarn::ui
