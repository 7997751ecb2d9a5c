#include "runtime/ui/qt_text.h"

#include "runtime/ui/cp1250.h"

namespace zarn::ui {

QString qs(std::string_view cp1250) {
  QString out;
  out.reserve(static_cast<qsizetype>(cp1250.size()));
  for (char c : cp1250) out += QChar(static_cast<char16_t>(text::cp1250_to_unicode(static_cast<unsigned char>(c))));
  return out;
}

std::string to1250(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) {
    const auto byte = text::unicode_to_cp1250(c.unicode());
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

}  // namespace zarn::ui
