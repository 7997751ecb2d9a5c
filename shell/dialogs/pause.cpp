#include "shell/dialogs/pause.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/session.h"

namespace zarn::dialogs {
namespace {

constexpr double kDefaultPause = 0.02;

bool is_input(QEvent::Type t) {
  return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride ||
         t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick;
}

// Input during a plain pause ends it and goes no further.
class PauseFilter : public QObject {
 public:
  explicit PauseFilter(QEventLoop& loop) : loop_(loop) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (!is_input(event->type())) return false;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) loop_.quit();
    return true;
  }

 private:
  QEventLoop& loop_;
};

// Notes the key that ends a wait of the wait window; the window still sees it first-hand.
class KeyNote : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && !seen) {
      seen = true;
      key = static_cast<QKeyEvent*>(event)->text();
    }
    return false;
  }
  bool seen = false;
  QString key;
};

void pause_for(double seconds) {
  QEventLoop loop;
  PauseFilter filter(loop);
  qApp->installEventFilter(&filter);
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
  qApp->removeEventFilter(&filter);
}

}  // namespace

void zadrz(std::optional<double> seconds, bool wait_for_key, const std::string& text) {
  // The wait window installs its filter when it first shows; the key note has to be installed
  // after it (the filter installed last is asked first), so the window is made to exist here.
  ui::wait_window(QString());
  ui::clear_wait_window();
  ui::clear_typeahead();
  const double s = seconds.value_or(kDefaultPause);
  if (wait_for_key) {
    KeyNote note;
    qApp->installEventFilter(&note);
    const bool by_key = ui::wait_window(ui::qs(text), {.wait = true, .timeout_s = s});
    qApp->removeEventFilter(&note);
    publics().vars.set("k_hod", Value::character(by_key && note.seen ? ui::to1250(note.key) : std::string()));
  } else {
    pause_for(s);
    if (!text.empty()) ui::wait_window(ui::qs(text), {.wait = true, .timeout_s = std::nullopt});
  }
  ui::clear_typeahead();
}

}  // namespace zarn::dialogs
