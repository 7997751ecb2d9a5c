// zarnpdf over a report that zarnrep printed to PDF: the real program started as a child with
// the arguments a command file gives it, and its window driven in this process. What a page
// says is checked against poppler's pdftotext, which we did not write.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <regex>
#include <stdexcept>

#include "shell/tools/zarnpdf/page_printing.h"
#include "shell/tools/zarnpdf/viewer_arguments.h"
#include "shell/tools/zarnpdf/viewer_window.h"
#include "tests/runtime/report/report_fixture.h"

namespace {

using report_test::pdf_pages;
using report_test::pdf_text;

std::string artifact(const char* name) { return std::string(ZARN_TEST_ARTIFACTS) + "/" + name; }

// A report of several pages, each footed "Strana N z M", in a directory whose name has a blank.
class Handbook : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    report_test::make_demo(dir_->path(), 150);
    pdf_ = dir_->file("príručka demo.pdf");
    ChildResult r = report_test::zarnrep({dir_->file("ZOZNAM.FRX"), "--pdf", pdf_, "--table",
                                          dir_->file("ZAKAZNI.DBF"), "--order", "MESTO"});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    ASSERT_GE(pdf_pages(pdf_), 4);
  }
  static void TearDownTestSuite() { delete dir_; }
  static std::string page_text(int page) {  // pdftotext of one page, counted from 1
    return run_child("/usr/bin/pdftotext", {"-layout", "-f", std::to_string(page), "-l", std::to_string(page), pdf_, "-"}).out;
  }
  static QString footer(int page) { return QString("Strana %1 z %2").arg(page).arg(pdf_pages(pdf_)); }

  static TempDir* dir_;
  static std::string pdf_;
};
TempDir* Handbook::dir_ = nullptr;
std::string Handbook::pdf_;

TEST(ViewerArguments, PageAndFileEachOneArgument) {
  struct Case {
    std::vector<std::string> args;
    int page;
    std::string file;
  } cases[] = {
      {{"a.pdf"}, 1, "a.pdf"},
      {{"/A", "page=3", "a.pdf"}, 3, "a.pdf"},
      {{"/a", "Page=7&zoom=100", "/x/moje dok; & tu.pdf"}, 7, "/x/moje dok; & tu.pdf"},
      {{"/A", "zoom=50", "a.pdf"}, 1, "a.pdf"},
      {{"a.pdf", "/A", "PAGE=12"}, 12, "a.pdf"},
  };
  for (const Case& c : cases) {
    zarnpdf::ViewerArguments a = zarnpdf::parse_viewer_arguments(c.args);
    EXPECT_EQ(a.page, c.page) << c.args.back();
    EXPECT_EQ(a.file, c.file);
  }
  const std::vector<std::string> bad[] = {
      {}, {"/A", "page=3"}, {"/A", "page=0", "a.pdf"}, {"/A", "page=3x", "a.pdf"}, {"a.pdf", "b.pdf"}, {"a.pdf", "/A"}};
  for (const auto& args : bad) EXPECT_THROW(zarnpdf::parse_viewer_arguments(args), std::invalid_argument);
}

TEST_F(Handbook, ProgramExitsOneForAFileItCannotOpenAndTwoForBadArguments) {
  std::string text = dir_->file("nie pdf.pdf");
  write_file_bytes(text, "toto nie je PDF\n");
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{dir_->file("chyba.pdf")}, 1},
      {{"/A", "page=2", text}, 1},
      {{"/A", "page=nula", pdf_}, 2},
      {{}, 2},
  };
  for (const Case& c : cases) {
    ChildResult r = run_child(bin_path("zarnpdf"), c.args);
    EXPECT_EQ(r.exit_status, c.status) << r.err;
    EXPECT_NE(r.err, "");
  }
}

// The real program, offscreen, tells in its transcript which page it shows and that page's text
// as the PDF module reads it.
QJsonObject shown_by_program(const std::string& pdf, int page, const std::string& transcript) {
  QProcess viewer;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ZARN_TRANSCRIPT", QString::fromStdString(transcript));
  viewer.setProcessEnvironment(env);
  viewer.start(QString::fromStdString(bin_path("zarnpdf")),
               {"/A", QString("page=%1").arg(page), QString::fromStdString(pdf)});
  EXPECT_TRUE(viewer.waitForStarted());
  QJsonObject shown;
  for (int i = 0; i < 200 && shown.isEmpty(); ++i) {
    QThread::msleep(50);
    QFile f(QString::fromStdString(transcript));
    if (f.open(QIODevice::ReadOnly)) shown = QJsonDocument::fromJson(f.readLine()).object();
  }
  viewer.kill();
  viewer.waitForFinished();
  return shown;
}

// Poppler reads the same page of the file.
TEST_F(Handbook, ProgramOpensAtTheRequestedPage) {
  QJsonObject shown = shown_by_program(pdf_, 3, dir_->file("zarnpdf.jsonl"));
  ASSERT_FALSE(shown.isEmpty()) << "no transcript line";
  EXPECT_EQ(shown["form"].toString(), "zarnpdf");
  EXPECT_EQ(shown["page"].toInt(), 3);
  QString text = shown["text"].toString();
  EXPECT_TRUE(text.contains(footer(3))) << text.toStdString();
  EXPECT_FALSE(text.contains(footer(2)));
  // A customer ("Varga 139") that poppler finds on page 3 and not on page 2.
  std::smatch customer;
  std::string poppler = page_text(3);
  ASSERT_TRUE(std::regex_search(poppler, customer, std::regex(R"(\n *([^ \n]+ \d+) )"))) << poppler;
  EXPECT_EQ(page_text(2).find(customer[1].str() + " "), std::string::npos);
  EXPECT_TRUE(text.contains(QString::fromStdString(customer[1].str()))) << customer[1].str();
}

// The demo installation's handbook, which the build prints with the report writer: each page
// is the chapter of the screen whose help topic leads to it.
TEST(DemoHandbook, EachPageIsItsScreensChapter) {
  TempDir dir;
  const std::string pdf = std::string(ZARN_BIN_DIR) + "/demo/help/DM_PRIR.PDF";
  ASSERT_EQ(pdf_pages(pdf), 4);
  const char* const chapters[] = {"Demo modul ZARNDM", "Hlavné menu modulu", "Zoznam položiek",
                                  "Oprava položky a prehliadač príručiek"};
  for (int page = 1; page <= 4; ++page) {
    QJsonObject shown = shown_by_program(pdf, page, dir.file("zarnpdf" + std::to_string(page) + ".jsonl"));
    const QString text = shown["text"].toString();
    EXPECT_EQ(shown["page"].toInt(), page);
    EXPECT_EQ(shown["pages"].toInt(), 4);
    EXPECT_TRUE(text.contains(QString("Strana %1 z 4").arg(page))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Príručka modulu DM")));
    for (int other = 1; other <= 4; ++other)
      EXPECT_EQ(text.contains(QString::fromUtf8(chapters[other - 1])), other == page) << page << " " << text.toStdString();
  }
}

TEST_F(Handbook, WindowPagesSearchesAndClosesWithEsc) {
  zarnpdf::ViewerWindow window;
  ASSERT_TRUE(window.open(QString::fromStdString(pdf_), 2));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.current_page(), 2);
  EXPECT_TRUE(window.current_text().contains(footer(3)));
  QTest::qWait(700);  // the view renders its pages in the background
  window.grab().save(QString::fromStdString(artifact("zarnpdf_page3.png")));

  QTest::keyClick(&window, Qt::Key_PageDown);
  EXPECT_EQ(window.current_page(), 3);
  QTest::keyClick(&window, Qt::Key_PageUp);
  QTest::keyClick(&window, Qt::Key_PageUp);
  EXPECT_EQ(window.current_page(), 1);
  QTest::keyClick(&window, Qt::Key_PageUp);
  QTest::keyClick(&window, Qt::Key_PageUp);
  EXPECT_EQ(window.current_page(), 0) << "paging stops at the first page";
  window.go_to(999);
  EXPECT_EQ(window.current_page(), window.page_count() - 1);

  // From the last page the search goes round to the first; any case.
  EXPECT_EQ(window.find_next(footer(1).toLower()), 0);
  EXPECT_EQ(window.current_page(), 0);
  EXPECT_EQ(window.find_next(footer(3)), 2);
  EXPECT_EQ(window.find_next("takýto text v zostave nie je"), -1);
  EXPECT_EQ(window.current_page(), 2);

  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

// Printed into a PDF printer, each printed page looks most like the page of the same number.
TEST_F(Handbook, PrintingRendersEveryPageInOrder) {
  QPdfDocument source;
  ASSERT_EQ(source.load(QString::fromStdString(pdf_)), QPdfDocument::Error::None);
  std::string out = dir_->file("vytlačené.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(out));
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(source.pagePointSize(0), QPageSize::Point));
    ASSERT_TRUE(zarnpdf::print_pages(source, printer, 0, source.pageCount() - 1));
  }
  ASSERT_EQ(pdf_pages(out), source.pageCount());
  QPdfDocument printed;
  ASSERT_EQ(printed.load(QString::fromStdString(out)), QPdfDocument::Error::None);
  auto thumb = [](QPdfDocument& d, int page) {
    QImage image(150, 210, QImage::Format_RGB32);  // on white paper, as printed
    image.fill(Qt::white);
    QPainter(&image).drawImage(image.rect(), d.render(page, (d.pagePointSize(page) / 2).toSize()));
    return image;
  };
  auto distance = [](const QImage& a, const QImage& b) {
    long sum = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum;
  };
  for (int p = 0; p < printed.pageCount(); ++p) {
    QImage got = thumb(printed, p);
    int nearest = 0;
    for (int q = 1; q < source.pageCount(); ++q)
      if (distance(got, thumb(source, q)) < distance(got, thumb(source, nearest))) nearest = q;
    EXPECT_EQ(nearest, p) << "printed page " << p + 1;
  }
  EXPECT_FALSE(zarnpdf::print_pages(source, *std::make_unique<QPrinter>(), 5, 2)) << "an empty range prints nothing";
}

}  // namespace
