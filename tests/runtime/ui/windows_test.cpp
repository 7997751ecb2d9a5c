// The application window, the wait window, fonts and the modal-form stack.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/wait_window.h"
#include "tests/support/temp_dir.h"

using namespace zarn::ui;

TEST(Fonts, TheFormsFontNamesResolveToInstalledFaces) {
  struct Case {
    const char* name;
    const char* face;
    bool fixed;
  };
  for (const Case& c : {Case{"Arial", "Liberation Sans", false}, Case{"arial", "Liberation Sans", false},
                        Case{"LETTER GOTHIC 12 PITCH AT", "Liberation Mono", true}}) {
    const QFontInfo info(run_font(c.name, 12));
    EXPECT_EQ(info.family(), c.face) << c.name;
    EXPECT_EQ(info.fixedPitch(), c.fixed) << c.name;
  }
  const QFontInfo icon(run_font("LETTER GOTHIC 12 PITCH AT", 36, true, true));
  EXPECT_TRUE(icon.bold());
  EXPECT_TRUE(icon.italic());
}

TEST(Fonts, LayoutMetricsFollowTheFontSizes) {
  const LayoutMetrics m = measure_layout_metrics();
  const FontMeasure a12 = measure(run_font("Arial", 12));
  const FontMeasure a10 = measure(run_font("Arial", 10));
  EXPECT_EQ(m.vyska_cmd, a12.height + a12.leading + 6);
  EXPECT_EQ(m.sirka_cmd, 1.5 * a12.average_width);
  EXPECT_EQ(m.vyska_riad, a10.height + a10.leading + 6);
  EXPECT_GT(m.vyska_cmd, m.vyska_riad);
  EXPECT_GT(a10.height, 8);
  const QFont mono = run_font("LETTER GOTHIC 12 PITCH AT", 12);
  EXPECT_EQ(text_width(mono, "iiii"), text_width(mono, "WWWW"));
}

TEST(AppWindowTest, CaptionBackgroundCloseBoxAndSize) {
  AppWindow w;
  EXPECT_EQ(AppWindow::instance(), &w);
  w.set_caption(QString::fromUtf8("EKONOMICKÝ SYSTÉM  Z A R N U C "));
  w.set_background(QColor(192, 255, 192));
  w.resize(400, 300);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("EKONOMICKÝ SYSTÉM  Z A R N U C "));
  const QImage shot = w.centralWidget()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(192, 255, 192));

  w.set_close_box(false);
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);

  w.set_sizable(false);
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  w.set_sizable(true);
  EXPECT_NE(w.minimumSize(), w.maximumSize());

  set_status_text(QString::fromUtf8("... vstupný kód"));
  EXPECT_EQ(status_text(), QString::fromUtf8("... vstupný kód"));
  EXPECT_FALSE(w.set_icon_file("/nonexistent/zarn_1.ico"));
  TempDir dir;
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(QColor(0, 128, 0));
  const QString ico = QString::fromStdString(dir.file("zarn_1.ico"));
  ASSERT_TRUE(icon.save(ico, "ICO"));
  EXPECT_TRUE(w.set_icon_file(ico));
  EXPECT_EQ(w.windowIcon().pixmap(32).toImage().pixelColor(16, 16), QColor(0, 128, 0));

  w.showNormal();
  w.setGeometry(100, 100, 600, 400);
  w.showMinimized();
  w.restore_half_size();
  EXPECT_FALSE(w.isMinimized());
  EXPECT_EQ(w.size(), QSize(300, 200)) << "half of a window that was not maximised";
  w.set_close_box(true);
  EXPECT_TRUE(w.close());
}

TEST(WaitWindowTest, StylesNoWaitTimedAndKeyEndedWaits) {
  EXPECT_EQ(progress_note("indexujem"), "<< indexujem >>");
  EXPECT_EQ(rejected_note(QString::fromUtf8("kód musí byť zadaný")), QString::fromUtf8("!! kód musí byť zadaný !!"));
  EXPECT_EQ(inert_note("x"), "** x **");

  EXPECT_FALSE(wait_window("<< a >>"));
  EXPECT_EQ(wait_window_text(), "<< a >>");
  clear_wait_window();
  EXPECT_EQ(wait_window_text(), "");
  EXPECT_EQ(last_wait_window_text(), "<< a >>");

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(wait_window("<< b >>", {.wait = true, .timeout_s = 0.05}));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
  EXPECT_EQ(wait_window_text(), "") << "a timed wait takes the window away";

  QLabel target("t");
  target.show();
  QTimer::singleShot(10, [&] { QTest::keyClick(&target, Qt::Key_Space); });
  EXPECT_TRUE(wait_window("!! c !!", {.wait = true, .timeout_s = std::nullopt}));

  // Without waiting the note stays until the next key.
  wait_window("** d **");
  QTest::keyClick(&target, Qt::Key_Space);
  EXPECT_EQ(wait_window_text(), "");
}

TEST(ModalForms, ScriptsDriveNestedFormsOnTheActiveStack) {
  QDialog outer;
  auto* open_inner = new QPushButton("inner", &outer);
  QDialog inner(&outer);
  int inner_code = 0;
  QObject::connect(open_inner, &QPushButton::clicked, [&] { inner_code = run_modal(inner); });

  std::vector<int> depths;
  ModalScript::push([&](QDialog& f) {
    depths.push_back(active_form_depth());
    EXPECT_EQ(active_form(), &f);
    QTest::mouseClick(open_inner, Qt::LeftButton);
    f.done(5);
  });
  ModalScript::push([&](QDialog& f) {
    depths.push_back(active_form_depth());
    EXPECT_EQ(active_form(), &inner);
    f.done(7);
  });
  EXPECT_EQ(run_modal(outer), 5);
  EXPECT_EQ(inner_code, 7);
  EXPECT_EQ(depths, (std::vector<int>{1, 2}));
  EXPECT_EQ(active_form(), nullptr);

  ModalScript::push([](QDialog&) {});
  EXPECT_EQ(run_modal(outer), ModalScript::kLeftOpen);
}

// A form activates while it is shown, and its activation may run the event loop (a pause, the
// clearing of the type-ahead buffer). The script starts only after that, so it finds what the
// activation set up; a form that closes itself while activating returns at once.
class ActivatingForm : public QDialog {
 public:
  bool close_while_activating = false;
  bool activated = false;

 protected:
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    QApplication::processEvents();
    if (close_while_activating) done(3);
    else activated = true;
  }
};

TEST(ModalForms, ScriptsStartAfterTheFormActivatedAndASelfClosingFormReturns) {
  ActivatingForm form;
  bool saw_activated = false;
  ModalScript::push([&](QDialog& f) {
    saw_activated = form.activated;
    f.done(4);
  });
  EXPECT_EQ(run_modal(form), 4);
  EXPECT_TRUE(saw_activated);

  ActivatingForm closing;
  closing.close_while_activating = true;
  ModalScript::push([](QDialog& f) { f.done(9); });
  EXPECT_EQ(run_modal(closing), 3);
  EXPECT_EQ(ModalScript::pending(), 0);
  EXPECT_EQ(active_form(), nullptr);
}
