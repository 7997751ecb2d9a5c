#include "shell/core/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "runtime/ui/qt_text.h"

namespace zarn::core {

QString clipboard() { return QGuiApplication::clipboard()->text(); }
void set_clipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

std::string clipboard_text() { return ui::to1250(clipboard()); }
void set_clipboard_text(std::string_view text) { set_clipboard(ui::qs(text)); }

}  // namespace zarn::core
