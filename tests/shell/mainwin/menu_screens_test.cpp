// The main window as it is drawn in picture mode and in text mode, photographed into
// test-artifacts/ for a person to look at; the tiles' places come from the layout.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "shell/mainwin/zarn_menu.h"
#include "shell/util/text.h"

namespace {

using zarn::mainwin::ModuleRecord;

// A picture of the tile's own: a gradient with the module's name, as the demo installation's are.
QString tile_picture(const QString& dir, const QString& name) {
  QImage img(225, 44, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, 225, 0);
  g.setColorAt(0, QColor(200, 240, 200));
  g.setColorAt(1, QColor(40, 140, 80));
  p.fillRect(img.rect(), g);
  p.drawText(img.rect(), Qt::AlignCenter, name);
  const QString file = dir + "/" + name + ".png";
  img.save(file);
  return file;
}

TEST(MenuScreens, PictureAndTextMode) {
  // Texts of the module table, in code page 1250 as the table gives them.
  std::vector<ModuleRecord> records = {
      {-1, "POMC3260", 32, "... prvá pomoc", "pomoc", "\\<POMOC"},
      {9, "ZARNDM", 1, "... demo", "demo", "\\<DEMO"},
      {3, "ZARNUC", 2, "... účtovníctvo", "účtovníctvo", "\\<ÚČTOVNÍCTVO"},
      {4, "ZARNFA", 9, "... faktúry", "faktúry", "\\<FAKTÚRY"},
      {5, "ZARNMZ", 17, "... mzdy", "mzdy", "\\<MZDY"},
      {0, "KONIEC", 43, "... koniec", "koniec", "\\<KONIEC"},
  };
  for (ModuleRecord& r : records)
    for (std::string* text : {&r.popis_modu, &r.win_naz, &r.win_oznac}) *text = zarn::t1250(*text);
  const QString out = QString::fromStdString(std::string(ZARN_SOURCE_DIR) + "/test-artifacts");
  QDir().mkpath(out);
  for (const bool picture : {true, false}) {
    zarn::mainwin::MenuLook look;
    look.picture_mode = picture;
    look.background = picture ? QColor(Qt::white) : QColor(192, 255, 192);
    look.frame_colour = QColor(0, 128, 255);
    look.label_colour = QColor(0, 0, 128);
    look.company_labels = true;
    look.company_code = "FIRMA";
    look.company_name = QString::fromUtf8("Ukážková firma s.r.o.");
    look.help = true;
    zarn::mainwin::ZarnMenu w(look);
    w.resize(1000, 700);
    w.add_tiles(records,
                [&](const ModuleRecord& r) { return picture ? tile_picture(out, QString::fromStdString(r.nazov_modu)) : QString(); },
                2);
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.tiles().size(), records.size());
    // The exit tile last, red, at the bottom; every tile inside the window.
    const auto* exit = w.exit_tile();
    EXPECT_EQ(exit->objectName(), "KONIEC");
    EXPECT_TRUE(exit->styleSheet().contains("red"));
    EXPECT_EQ(exit->geometry().bottom() + 1, w.height() - 20);
    for (const auto* t : w.tiles()) EXPECT_TRUE(w.rect().contains(t->geometry())) << t->objectName().toStdString();
    EXPECT_EQ(exit->width(), picture ? 235 : 190);
    EXPECT_EQ(w.tiles()[1]->text(), picture ? "&D " : "&DEMO");
    const QString file = out + (picture ? "/main-window-picture.png" : "/main-window-text.png");
    ASSERT_TRUE(w.grab().save(file));
  }
  for (const char* n : {"POMC3260", "ZARNDM", "ZARNUC", "ZARNFA", "ZARNMZ", "KONIEC"}) QFile::remove(out + "/" + n + ".png");
}

}  // namespace
