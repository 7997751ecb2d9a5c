#include "shell/forms/labels.h"

#include "runtime/ui/fonts.h"

namespace zarn::forms {

Label::Label(const QString& caption, double points, bool bold, const Colours& colours, bool opaque,
             QWidget* parent)
    : QLabel(parent) {
  setFont(ui::run_font("Arial", points, bold));
  setFocusPolicy(Qt::NoFocus);
  set_colours(this, Surface::kWindow, QPalette::All, colours, opaque);
  set_colours(this, Surface::kWindow, QPalette::Disabled, colours, opaque);
  set_caption(caption);
}

void Label::set_caption(const QString& caption) {
  setText(caption);
  adjustSize();
}

Labinvt::Labinvt(const QString& caption, QWidget* parent) : Label(caption, 10, false, {kBlack, kWhite}, false, parent) {}
Labinvti::Labinvti(const QString& caption, QWidget* parent)
    : Label(caption, 8, false, {kBlack, kWhite}, false, parent) {}
Labinvtp::Labinvtp(const QString& caption, QWidget* parent)
    : Label(caption, 8, false, {kDarkBlue, kWhite}, false, parent) {}
Labzvl::Labzvl(const QString& caption, QWidget* parent) : Label(caption, 10, true, {kRed, kLightYellow}, true, parent) {}

}  // namespace zarn::forms
