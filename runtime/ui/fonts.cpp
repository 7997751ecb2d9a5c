#include "runtime/ui/fonts.h"

#include <QFontMetrics>

namespace zarn::ui {
namespace {

struct Substitution {
  const char* name;
  const char* face;
};
constexpr Substitution kSubstitutions[] = {
    {"Arial", "Liberation Sans"},
    {"LETTER GOTHIC 12 PITCH AT", "Liberation Mono"},
};

}  // namespace

QString substitute_family(const QString& family) {
  for (const auto& s : kSubstitutions)
    if (family.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) return QString::fromLatin1(s.face);
  return family;
}

QFont run_font(const QString& family, double points, bool bold, bool italic) {
  QFont font(substitute_family(family));
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setItalic(italic);
  if (font.family() == QLatin1String("Liberation Mono")) {
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
  }
  return font;
}

FontMeasure measure(const QFont& font) {
  const QFontMetrics fm(font);
  return {fm.height(), fm.ascent(), fm.descent(), fm.leading(), fm.averageCharWidth()};
}

int text_width(const QFont& font, const QString& text) { return QFontMetrics(font).horizontalAdvance(text); }

LayoutMetrics measure_layout_metrics() {
  const FontMeasure a12 = measure(run_font("Arial", 12));
  const FontMeasure a10 = measure(run_font("Arial", 10));
  LayoutMetrics m;
  m.vyska_cmd = a12.height + a12.leading + 6;
  m.sirka_cmd = 1.5 * a12.average_width;
  m.vyska_riad = a10.height + a10.leading + 6;
  m.v_riad = a10.height + a10.leading;
  return m;
}

void install_font_substitutions() {
  for (const auto& s : kSubstitutions) QFont::insertSubstitution(QString::fromLatin1(s.name), QString::fromLatin1(s.face));
}

}  // namespace zarn::ui
