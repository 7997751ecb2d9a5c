#include "runtime/ui/wait_window.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/transcript.h"

namespace zarn::ui {
namespace {

// Takes the window away at the next key or click, and ends a wait on one.
class Dismisser : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    const auto t = event->type();
    if (t == QEvent::KeyPress || t == QEvent::MouseButtonPress) {
      if (loop) {
        ended_by_input = true;
        loop->quit();
        return true;  // the key that ends a wait is used up by it
      }
      clear_wait_window();
    }
    return false;
  }
  QEventLoop* loop = nullptr;
  bool ended_by_input = false;
};

QPointer<QLabel> g_label;
Dismisser* g_dismisser = nullptr;
QString g_last;

QLabel& label() {
  if (!g_label) {
    g_label = new QLabel();
    g_label->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    g_label->setTextFormat(Qt::PlainText);
    g_label->setFont(run_font("Arial", 10, true));
    g_label->setMargin(6);
    g_label->setAutoFillBackground(true);
    QPalette pal = g_label->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    pal.setColor(QPalette::WindowText, Qt::black);
    g_label->setPalette(pal);
    g_label->setFrameStyle(QFrame::Box | QFrame::Plain);
  }
  if (!g_dismisser && qApp) {
    g_dismisser = new Dismisser();
    qApp->installEventFilter(g_dismisser);
  }
  return *g_label;
}

void place(QLabel& l) {
  l.adjustSize();
  QRect area;
  if (auto* w = AppWindow::instance(); w && w->isVisible()) area = w->geometry();
  else if (auto* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
  l.move(area.right() - l.width() - 10, area.top() + 10);
}

}  // namespace

QString progress_note(const QString& text) { return "<< " + text + " >>"; }
QString rejected_note(const QString& text) { return "!! " + text + " !!"; }
QString inert_note(const QString& text) { return "** " + text + " **"; }

bool wait_window(const QString& text, WaitOptions options) {
  QLabel& l = label();
  g_last = text;
  transcript(QJsonObject{{"wait", text}});
  l.setText(text);
  place(l);
  l.show();
  l.raise();
  if (!options.wait && !options.timeout_s) return false;

  QEventLoop loop;
  QTimer timer;
  if (options.timeout_s) {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(*options.timeout_s * 1000));
  }
  g_dismisser->loop = &loop;
  g_dismisser->ended_by_input = false;
  loop.exec();
  g_dismisser->loop = nullptr;
  clear_wait_window();
  return g_dismisser->ended_by_input;
}

void clear_wait_window() {
  if (g_label) {
    g_label->hide();
    g_label->clear();
  }
}

QString wait_window_text() { return g_label && g_label->isVisible() ? g_label->text() : QString(); }
QString last_wait_window_text() { return g_last; }

}  // namespace zarn::ui
