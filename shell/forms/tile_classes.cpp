#include "shell/forms/tile_classes.h"

#include <QScrollBar>
#include <QWheelEvent>

#include "runtime/ui/fonts.h"
#include "runtime/ui/qt_text.h"
#include "shell/core/guard.h"
#include "shell/core/procedures.h"
#include "shell/forms/control_base.h"
#include "shell/util/variables.h"

namespace zarn::forms {
namespace {

constexpr const char* kFixedPitch = "LETTER GOTHIC 12 PITCH AT";

// A disabled entry keeps the style's greyed text, so that the user sees which entries are off.
void text_colour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  for (auto g : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(g, QPalette::ButtonText, c);
    p.setColor(g, QPalette::WindowText, c);
  }
  w->setPalette(p);
}

}  // namespace

Qcbm::Qcbm(QWidget* parent) : QPushButton(parent) {
  setFont(ui::run_font(kFixedPitch, 12, true));
  setFixedSize(270, 40);
  text_colour(this, colour_public("fr05rgb", kBlack));
}

TlTrieda::TlTrieda(QWidget* parent) : QPushButton(parent) {
  setFont(ui::run_font(kFixedPitch, 12, true));
  setFixedSize(270, 30);
  text_colour(this, colour_public("fr05rgb", kBlack));
  hide();
  connect(this, &QPushButton::clicked, this, [this] {
    core::slot([this] {
      core::procedures().call("click_tl", {Value::character(ui::to1250(objectName()))});
      if (logical(vars(), "ukonci").value_or(false)) {
        QWidget* form = window();
        form->hide();
        form->deleteLater();
      }
    });
  });
}

Qlb::Qlb(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  setFont(ui::run_font(kFixedPitch, 14, true));
  setFixedSize(270, 30);
  set_colours(this, Surface::kWindow, QPalette::All, {colour_public("fr05rgb", kBlack), colour_public("fr04rgb", kGrey)},
              false);
}

ShpOrig::ShpOrig(QWidget* parent) : QFrame(parent) {
  setFixedSize(288, 30);
  set_colours(this, Surface::kWindow, QPalette::All, {kBlack, colour_public("fr13rgb", kYellow)}, true);
}

PopC::PopC(QWidget* parent) : QFrame(parent) {
  int line = static_cast<int>(layout_metric("tl_ciara", 0));
  setFrameShape(line > 0 ? QFrame::HLine : QFrame::NoFrame);
  setLineWidth(std::max(line, 0));
  setFixedSize(288 - std::max(line, 0), std::max(line, 1));
  hide();
}

CiarTab::CiarTab(QWidget* parent) : QFrame(parent) {
  setFixedHeight(2);
  set_colours(this, Surface::kWindow, QPalette::All, {kDarkGrey, kDarkGrey}, true);
}

ui::Page* add_page(ui::PageFrame& frame, PageKind kind, const QString& name, const QString& caption) {
  static const char* const kPairs[][2] = {{"fr07rgb", "fr08rgb"}, {"fr09rgb", "fr10rgb"}, {"fr11rgb", "fr12rgb"}};
  auto pair = kPairs[static_cast<int>(kind)];
  ui::Page* page = frame.add_page(name, caption);
  page->setFont(ui::run_font("Arial", 10));
  page->set_colours(colour_public(pair[0], kGrey), colour_public(pair[1], kBlack));
  return page;
}

ObrazObj::ObrazObj(QWidget* parent) : QScrollArea(parent) { setWidget(new QLabel); }

void ObrazObj::set_picture(const QPixmap& picture) {
  auto* label = static_cast<QLabel*>(widget());
  label->setPixmap(picture);
  label->adjustSize();
}

void ObrazObj::wheelEvent(QWheelEvent* event) {
  int delta = event->angleDelta().y();
  bool sideways = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  QScrollBar* bar = sideways ? horizontalScrollBar() : verticalScrollBar();
  bar->setValue(bar->value() - delta);
  event->accept();
}

}  // namespace zarn::forms
