// Fonts as the forms name them, mapped onto the fonts a Linux desktop has,
// and the measurements the layout rules are written in.
#pragma once

#include <QFont>
#include <QString>

namespace zarn::ui {

// "Arial" -> "Liberation Sans" (metric-compatible), "LETTER GOTHIC 12 PITCH AT"
// -> "Liberation Mono" (fixed pitch); other names pass unchanged. Case-insensitive.
QString substitute_family(const QString& family);

// A font by the name and point size the forms use.
QFont run_font(const QString& family, double points, bool bold = false, bool italic = false);

struct FontMeasure {
  int height = 0;   // ascent + descent
  int ascent = 0;
  int descent = 0;
  int leading = 0;
  int average_width = 0;
};
FontMeasure measure(const QFont& font);
int text_width(const QFont& font, const QString& text);

// The button and row metrics every form is laid out with: button height and
// width unit from Arial 12, row height from Arial 10.
struct LayoutMetrics {
  double vyska_cmd = 0;   // button height
  double sirka_cmd = 0;   // button width unit
  double vyska_riad = 0;  // row height
  double v_riad = 0;      // row pitch without the button padding
};
LayoutMetrics measure_layout_metrics();

// Registers the substitutions with Qt as well, so that style sheets and
// widgets that name the fonts directly get the same faces. Idempotent.
void install_font_substitutions();

}  // namespace zarn::ui
