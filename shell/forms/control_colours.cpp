#include "shell/forms/control_colours.h"

#include <QWidget>

#include "shell/core/run_context.h"
#include "shell/util/variables.h"

namespace zarn::forms {

void set_colours(QWidget* w, Surface surface, QPalette::ColorGroup group, const Colours& c, bool opaque) {
  QPalette p = w->palette();
  auto put = [&](QPalette::ColorGroup g) {
    if (surface == Surface::kField) {
      p.setColor(g, QPalette::Base, c.background);
      p.setColor(g, QPalette::Text, c.text);
      p.setColor(g, QPalette::ButtonText, c.text);
      p.setColor(g, QPalette::Button, c.background);
      p.setColor(g, QPalette::Window, c.background);
    } else {
      p.setColor(g, QPalette::Window, c.background);
      p.setColor(g, QPalette::WindowText, c.text);
      p.setColor(g, QPalette::ButtonText, c.text);
      p.setColor(g, QPalette::Text, c.text);
    }
  };
  if (group == QPalette::All) {
    put(QPalette::Active);
    put(QPalette::Inactive);
  } else {
    put(group);
  }
  w->setPalette(p);
  if (surface == Surface::kWindow) w->setAutoFillBackground(opaque);
}

void ControlColours::apply(QWidget* w) const {
  set_colours(w, surface, QPalette::All, resting, opaque);
  set_colours(w, surface, QPalette::Disabled, disabled, true);
  if (surface == Surface::kWindow && !w->isEnabled()) w->setAutoFillBackground(true);
}

void ControlColours::focus(QWidget* w) const {
  set_colours(w, surface, QPalette::All, {kWhite, kBlue}, true);
  QPalette p = w->palette();
  p.setColor(QPalette::Active, QPalette::Highlight, kBlue);
  p.setColor(QPalette::Active, QPalette::HighlightedText, kWhite);
  w->setPalette(p);
}

QColor colour_public(const char* name, const QColor& fallback) {
  auto v = number(*core::run_context().variables, name);
  if (!v) return fallback;
  auto n = static_cast<long>(*v);
  return QColor(static_cast<int>(n % 256), static_cast<int>(n / 256 % 256), static_cast<int>(n / 65536 % 256));
}

}  // namespace zarn::forms
