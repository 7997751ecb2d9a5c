// The label classes: captions that never take the focus and size themselves to their text.
#pragma once

#include <QLabel>

#include "shell/dialogs/box_controls.h"
#include "shell/forms/control_colours.h"

namespace zarn::forms {

class Label : public QLabel {
  Q_OBJECT
 public:
  Label(const QString& caption, double points, bool bold, const Colours& colours, bool opaque,
        QWidget* parent);
  // Sets the caption and sizes the label to it.
  void set_caption(const QString& caption);
};

// Ordinary field caption: Arial 10, black, transparent.
class Labinvt : public Label {
  Q_OBJECT
 public:
  explicit Labinvt(const QString& caption = {}, QWidget* parent = nullptr);
};
// Caption in the top row above a grid: Arial 8, black.
class Labinvti : public Label {
  Q_OBJECT
 public:
  explicit Labinvti(const QString& caption = {}, QWidget* parent = nullptr);
};
// The same place in dark blue.
class Labinvtp : public Label {
  Q_OBJECT
 public:
  explicit Labinvtp(const QString& caption = {}, QWidget* parent = nullptr);
};
// Highlighted caption: Arial 10 bold, red on light yellow, opaque.
class Labzvl : public Label {
  Q_OBJECT
 public:
  explicit Labzvl(const QString& caption = {}, QWidget* parent = nullptr);
};
// The message box's line class.
using Labinvtx = dialogs::Labinvtx;

}  // namespace zarn::forms
