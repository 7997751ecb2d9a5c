// The colours of the control classes: resting, focused (always white on blue) and disabled.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace zarn::forms {

inline const QColor kBlack{0, 0, 0};
inline const QColor kWhite{255, 255, 255};
inline const QColor kBlue{0, 0, 255};
inline const QColor kRed{255, 0, 0};
inline const QColor kYellow{255, 255, 0};
inline const QColor kLightYellow{255, 255, 128};
inline const QColor kGreen{0, 255, 0};
inline const QColor kGrey{192, 192, 192};
inline const QColor kDarkGrey{128, 128, 128};
inline const QColor kDarkBlue{0, 0, 128};
inline const QColor kTotalBlue{0, 0, 192};

struct Colours {
  QColor text, background;
};

// Which palette roles a control paints its text and its background with: a text box its base,
// a check box or a label its window.
enum class Surface { kField, kWindow };

// Sets the colours of a palette group; a window surface is filled only when opaque.
void set_colours(QWidget* w, Surface surface, QPalette::ColorGroup group, const Colours& colours,
                 bool opaque = true);

// A control with resting and disabled colours that turns white on blue while it has the focus.
// The bound control's focus hooks call these.
struct ControlColours {
  Surface surface = Surface::kField;
  Colours resting{kBlack, kWhite};
  Colours disabled{kBlack, kLightYellow};
  bool opaque = true;

  void apply(QWidget* w) const;  // resting and disabled
  void focus(QWidget* w) const;  // white on blue
};

// The colour of a colour public (red + 256 green + 65536 blue), `fallback` when it is undefined.
QColor colour_public(const char* name, const QColor& fallback);

}  // namespace zarn::forms
