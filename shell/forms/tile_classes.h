// The classes of the module tile screens, the page classes and the decorative lines and images.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "runtime/ui/page_frame.h"
#include "shell/dialogs/box_controls.h"

namespace zarn::forms {

// A tile-screen button: 40 x 270, bold fixed-pitch 12, `fr05rgb` text also when disabled.
class Qcbm : public QPushButton {
  Q_OBJECT
 public:
  explicit Qcbm(QWidget* parent = nullptr);
};

// A module tile: 30 x 270, hidden until placed; a click calls click_tl with its name, and when the
// public `ukonci` is then true the tile's form is hidden and released.
class TlTrieda : public QPushButton {
  Q_OBJECT
 public:
  explicit TlTrieda(QWidget* parent = nullptr);
};

// A tile-screen caption: 30 x 270, bold fixed-pitch 14, `fr05rgb` on `fr04rgb`.
class Qlb : public QLabel {
  Q_OBJECT
 public:
  explicit Qlb(const QString& caption = {}, QWidget* parent = nullptr);
};

// The tile marker: 288 x 30 filled with `fr13rgb`.
class ShpOrig : public QFrame {
  Q_OBJECT
 public:
  explicit ShpOrig(QWidget* parent = nullptr);
};

// A tile line, `tl_ciara` wide (no line when not positive); hidden until placed.
class PopC : public QFrame {
  Q_OBJECT
 public:
  explicit PopC(QWidget* parent = nullptr);
};

using Ciara = dialogs::Ciara;
// A grey horizontal line, 2 pixels.
class CiarTab : public QFrame {
  Q_OBJECT
 public:
  explicit CiarTab(QWidget* parent = nullptr);
};

// The three page classes with their colour pairs.
enum class PageKind { kPagexx, kPageyy, kPagezz };
ui::Page* add_page(ui::PageFrame& frame, PageKind kind, const QString& name, const QString& caption);

// A picture that the mouse wheel scrolls: up, or left with Shift, Ctrl or Alt held.
class ObrazObj : public QScrollArea {
  Q_OBJECT
 public:
  explicit ObrazObj(QWidget* parent = nullptr);
  void set_picture(const QPixmap& picture);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace zarn::forms
