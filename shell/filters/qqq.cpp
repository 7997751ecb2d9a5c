/*
 * Builds and runs the modal menu of marking and sorting operations. The constructor lays out the
 * buttons from a table of faces, and a mouse click, an access letter or Esc all end in
 * Qqq::clicked, which hands the button's operation number to teskfilt. The menu then closes,
 * except after the narrowing switch, which stays open so that a marking can follow. The faces of
 * two buttons depend on the descriptor and are read from it again after that switch.
 */
#include "shell/filters/qqq.h"

#include <QKeyEvent>
#include <array>

#include "runtime/ui/fonts.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "shell/browse/descriptor.h"
#include "shell/core/guard.h"
#include "shell/core/run_context.h"
#include "shell/filters/filter_column.h"
#include "shell/filters/teskfilt.h"
#include "shell/forms/control_base.h"
#include "shell/forms/control_colours.h"
#include "shell/forms/form_classes.h"
#include "shell/util/text.h"

namespace zarn::filters {
namespace {

namespace row = browse::row;

// The access letter must occur in the caption in the same case, and the letters must differ among
// the buttons shown together, because the first button that matches a typed letter wins.
struct MenuButton {
  const char* caption;
  char access;  // the underlined letter: its first place in the caption
  const char* tip;
};

// The buttons by operation number; 5 and 7 have a second face (kSecondFaces).
constexpr std::array<MenuButton, 11> kButtons = {{
    {"PODĽA POLOŽKY", 'P', "... označenie záznamov podľa hodnoty/intervalu položiek v stĺpci"},
    {"PODĽA ZNAKOV", 'N',
     "... označenie záznamov podľa hodnoty (v kombinácii s ?\?\?) položiek v stĺpci"},
    {"PODĽA REŤAZCA", 'C',
     "... označenie záznamov podľa výskytu reťazca znakov v položkách stĺpca"},
    {"OZNAČÍ VŠETKY ZÁZNAMY", 'O', "... označenie všetkých existujúcich záznamov"},
    {"IBA OZNAČENÉ", 'I', "... zobrazené budú iba označené záznamy"},
    {"ZRUŠENIE OZNAČENIA", 'R', "... zrušenie predošlých označení a/alebo usporiadaní"},
    {"ROZŠÍRENIE OZNAČENIA", 'Z', "... ďalšie označenia budú už zvolené označenia rozširovať"},
    {"INVERZIA OZNAČENIA", 'E', "... voľba označí neoznačené a dosiaľ označené budú neoznačené"},
    {"VZOSTUPNE", 'U', "... usporiadanie podľa poradia od najmenšieho po najväčšie"},
    {"ZOSTUPNE", 'S', "... usporiadanie podľa poradia od najväčšieho po najmenšie"},
    {"BEZ ZMIEN", 'B', "... ukončenie bez zmien v usporiadaní a/alebo označení záznamov"},
}};
constexpr MenuButton kAllShown = {"VŠETKO ZOBRAZIŤ", 'V', "... zobrazené budú všetky záznamy"};
constexpr MenuButton kNarrowing = {"ZÚŽENIE OZNAČENIA", 'Z',
                                   "... ďalšie označenia budú už zvolené označenia zužovať"};
// Operation numbers count from 1, so a face in kButtons sits at the number less one.
constexpr int kCancel = 11;
constexpr int kFlipNarrowing = 7;
constexpr int kGap = 6;

void show_face(Qcb* b, const MenuButton& face) {
  QString caption = ui::qs(t1250(face.caption));
  int at = caption.indexOf(QChar(face.access));
  // The ampersand makes the letter Qt's Alt shortcut, and keyPressEvent finds the letter by it:
  // "PODĽA ZNAKOV" with N becomes "PODĽA Z&NAKOV".
  if (at >= 0) caption.insert(at, '&');
  b->setText(caption);
  b->setToolTip(ui::qs(t1250(face.tip)));
}

}  // namespace

Qcb::Qcb(int operation, bool half, QWidget* parent) : QPushButton(parent), operation_(operation) {
  setObjectName(QString("qcb%1").arg(operation));
  setProperty("comment", QString::number(operation));
  setFont(ui::run_font("Arial", 10));
  QPalette p = palette();
  p.setColor(QPalette::ButtonText, Qt::black);
  setPalette(p);
  // The font must be set before this, as both sizes are measured from it. With an average
  // character of 6 pixels the width is 216 and a half button 105, so two halves and the gap of 6
  // fill 216 again.
  const int width = static_cast<int>(24 * 1.5 * fontMetrics().averageCharWidth());
  setFixedSize(half ? width / 2 - kGap / 2 : width, fontMetrics().height() + 8);
}

Qqq::Qqq(QWidget* parent) : QDialog(parent) {
  setObjectName("qqq");
  setModal(true);
  // These flags leave a title bar without a close button; the last button, or Esc in its place, is
  // the way out without a change.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(ui::qs(t1250("Filtre a označenia")));
  forms::set_background(this, forms::colour_public("fr03rgb", forms::kGrey));
  forms::set_icon(this, "zarn_2.ico");
  cmdgr = new QFrame(this);
  cmdgr->setObjectName("cmdgr");
  forms::set_background(cmdgr, forms::kBlue);
  int y = kGap, x = kGap;
  for (int n = 1; n <= 11; ++n) {
    auto* b = new Qcb(n, n == 9 || n == 10, cmdgr);
    show_face(b, kButtons[size_t(n - 1)]);
    connect(b, &QPushButton::clicked, this, [this, b] { core::slot([this, b] { clicked(b); }); });
    buttons_.push_back(b);
    b->move(x, y);
    // Button 9 moves only x, so that button 10 lands beside it in the same row; after any other
    // button the next row starts at the left edge.
    if (n == 9) {
      x += b->width() + kGap;
      continue;
    }
    x = kGap;
    // The wider gap after 4, 8 and 10 sets the groups apart: marking, view and mark changes,
    // sorting, and leaving.
    y += b->height() + (n == 4 || n == 8 || n == 10 ? 2 * kGap : 1);
  }
  cmdgr->resize(buttons_[0]->width() + 2 * kGap, y + kGap);
  cmdgr->move(10, 10);
  resize(cmdgr->width() + 20, cmdgr->height() + 20);
  // The loop gave buttons 5 and 7 their first faces; this puts in the ones that fit the browse's
  // present state.
  follow_descriptor();
}

void Qqq::follow_descriptor() {
  show_face(button(5), browse::flag(row::kOnlyMarked) ? kAllShown : kButtons[4]);
  show_face(button(kFlipNarrowing), narrowing() ? kNarrowing : kButtons[kFlipNarrowing - 1]);
}

void Qqq::keyPressEvent(QKeyEvent* event) {
  // Esc is the "BEZ ZMIEN" button; a button's access letter alone chooses it as Alt with it does.
  if (event->key() == Qt::Key_Escape) {
    // A click on the button, rather than a direct close, sends Esc through the same path as the
    // mouse.
    button(kCancel)->click();
    return;
  }
  if (event->modifiers() == Qt::NoModifier && !event->text().isEmpty()) {
    QChar letter = event->text().at(0).toUpper();
    for (Qcb* b : buttons_) {
      // The letter is read from the caption now on the button, so a changed face answers to its
      // own letter at once.
      int amp = b->text().indexOf('&');
      if (amp >= 0 && amp + 1 < b->text().size() && b->text().at(amp + 1) == letter) {
        b->click();
        return;
      }
    }
  }
  QDialog::keyPressEvent(event);
}

void Qqq::clicked(Qcb* b) {
  // Every operation starts with "." as the decimal point, whatever the user's setting.
  use_point();
  teskfilt(b->operation());
  if (b->operation() == kFlipNarrowing) {
    // The descriptor is read again after the operation, so the button shows the state actually
    // reached.
    follow_descriptor();
    button(1)->setFocus();
    return;
  }
  accept();
}

void teskquer() {
  Qqq menu(forms::active_form_widget());
  call_query_hook(false);
  // The key map must be saved before Esc is cleared, or the saved map would lack the Esc
  // assignment. Clearing it leaves Esc to the menu's own keyPressEvent.
  ui::SavedKeyMap saved;
  ui::KeyTrap::instance().map().clear("Esc");
  if (QWidget* p = menu.parentWidget()) menu.move(p->geometry().center() - menu.rect().center());
  ui::run_modal(menu);
}

}  // namespace zarn::filters
