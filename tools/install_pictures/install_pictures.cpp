// Draws the icons and pictures that a demo installation ships in its program directory: the two
// window icons, the login pictures, the main window's header, and the tiles of the help and the
// demo module. All of them are our own drawings: a green field with the system's name.
//
// usage: install_pictures <output directory>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor kDeep(0x1E, 0x5A, 0x32), kLight(0xC0, 0xFF, 0xC0), kInk(0xFF, 0xFF, 0xFF);

struct Picture {
  const char* file;
  int width, height;
  const char* words;  // "" for the icons' mark only
};

constexpr Picture kPictures[] = {
    {"maska.jpg", 235, 50, "pomoc"},
    {"maska_72.jpg", 360, 240, "ZARNUC"},
    {"kalvent.jpg", 200, 240, "2.60"},
    {"menu_zahlavie.jpg", 800, 80, "EKONOMICKÝ SYSTÉM ZARNUC"},
    {"zarndm.jpg", 235, 50, "DEMO"},
    {"pomoc.jpg", 235, 50, "POMOC"},
};

// The mark: a rounded square with a bold Z.
void draw_mark(QPainter& p, const QRectF& r) {
  QPainterPath path;
  path.addRoundedRect(r, r.width() / 6, r.height() / 6);
  p.fillPath(path, kDeep);
  QFont f("Liberation Sans");
  f.setBold(true);
  f.setPixelSize(static_cast<int>(r.height() * 0.7));
  p.setFont(f);
  p.setPen(kInk);
  p.drawText(r, Qt::AlignCenter, "Z");
}

QImage draw(const Picture& pic) {
  QImage img(pic.width, pic.height, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, pic.width, pic.height);
  g.setColorAt(0, kLight);
  g.setColorAt(1, kDeep.lighter(160));
  p.fillRect(img.rect(), g);
  const qreal side = std::min(pic.width, pic.height) * 0.7;
  draw_mark(p, QRectF(pic.height * 0.15, (pic.height - side) / 2, side, side));
  // The words on one line, in the largest size that fits beside the mark.
  const QRectF room(pic.height * 0.15 + side + 8, 0, pic.width - side - pic.height * 0.3 - 8, pic.height);
  const QString words = QString::fromUtf8(pic.words);
  QFont f("Liberation Sans");
  f.setBold(true);
  int size = std::max(8, pic.height / 4);
  for (f.setPixelSize(size); size > 8 && QFontMetricsF(f).horizontalAdvance(words) > room.width(); f.setPixelSize(--size)) {
  }
  p.setFont(f);
  p.setPen(kDeep);
  p.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, words);
  return img;
}

QImage icon(int size, bool inverse) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  draw_mark(p, QRectF(1, 1, size - 2, size - 2));
  if (inverse) {
    p.setPen(QPen(kLight, size / 16.0));
    p.drawRoundedRect(QRectF(size / 8.0, size / 8.0, size * 0.75, size * 0.75), size / 10.0, size / 10.0);
  }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: install_pictures <output directory>\n", stderr);
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]) + "/";
  bool ok = icon(32, false).save(dir + "zarn_1.ico", "ICO") && icon(32, true).save(dir + "zarn_2.ico", "ICO");
  for (const Picture& pic : kPictures) ok = draw(pic).save(dir + pic.file, "JPG", 90) && ok;
  if (!ok) {
    std::fputs("install_pictures: a picture could not be written\n", stderr);
    return 1;
  }
  return 0;
}
