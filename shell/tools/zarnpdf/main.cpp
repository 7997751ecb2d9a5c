// zarnpdf [/A page=N] FILE: shows a PDF file at page N (from 1). Exits 0 when the window is
// closed, 1 when the file cannot be opened, 2 for arguments it cannot read.
#include <QApplication>
#include <cstdio>
#include <stdexcept>

#include "shell/tools/zarnpdf/viewer_arguments.h"
#include "shell/tools/zarnpdf/viewer_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zarnpdf::ViewerArguments arguments;
  try {
    arguments = zarnpdf::parse_viewer_arguments(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "zarnpdf: %s\npoužitie: zarnpdf [/A page=N] SUBOR.PDF\n", e.what());
    return 2;
  }
  zarnpdf::ViewerWindow window;
  if (!window.open(QString::fromLocal8Bit(arguments.file.c_str()), arguments.page - 1)) {
    std::fprintf(stderr, "zarnpdf: súbor %s sa nedá otvoriť ako PDF\n", arguments.file.c_str());
    return 1;
  }
  window.show();
  return app.exec();
}
