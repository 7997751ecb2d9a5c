#include "shell/core/procedures.h"
#include "shell/dialogs/mess_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <algorithm>
#include <functional>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/dialogs/msbx.h"
#include "shell/startup/zarnpubl.h"
#include "shell/util/text.h"
#include "tests/support/temp_dir.h"

using namespace zarn;
using zarn::dialogs::BoxColour;
using zarn::dialogs::Msbx;

namespace {

std::string sk(const char* utf8) { return t1250(utf8); }

QString caption(const QPushButton* b) { return b->text().remove('&'); }

// The shown buttons, left to right.
std::vector<dialogs::Combut*> row(const Msbx& box) {
  std::vector<dialogs::Combut*> out;
  for (auto* b : box.c)
    if (b) out.push_back(b);
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
  return out;
}

dialogs::Combut* button(const Msbx& box, const char* utf8_caption) {
  for (auto* b : box.c)
    if (b && caption(b) == QString::fromUtf8(utf8_caption)) return b;
  return nullptr;
}

// Queues a script for the next box; the script gets the box shown and active.
void on_next_box(std::function<void(Msbx&)> script) {
  ui::ModalScript::push([script = std::move(script)](QDialog& form) {
    auto* box = qobject_cast<Msbx*>(&form);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    script(*box);
  });
}

void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, key, mods);
  QApplication::processEvents();
}

int box(int code, const char* l1 = "Riadok", const char* l2 = "", const char* l3 = "") {
  return mess_box(sk(l1), sk(l2), sk(l3), "", "", "", code, sk("Skúška"));
}

class MessBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessBoxSeam::reset();
    MessBoxSeam::record(true);
    ui::ModalScript::clear();
    publics() = Session{};
    const ui::LayoutMetrics m = ui::measure_layout_metrics();
    define_metrics(publics().vars, {m.vyska_cmd, m.sirka_cmd, m.vyska_riad, m.v_riad});
    ui::KeyTrap::instance().map().clear_all();
  }
  void TearDown() override {
    MessBoxSeam::record(false);
    EXPECT_EQ(ui::ModalScript::pending(), 0) << "a queued box never opened";
    ui::ModalScript::clear();
    ui::clear_wait_window();
  }
};

}  // namespace

TEST_F(MessBoxTest, EachButtonSetShowsItsCaptionsAndAnswersTheirNumbers) {
  struct Set {
    int code;
    std::vector<const char*> captions;
    std::vector<int> answers;
  };
  const Set sets[] = {
      {0, {"O.K."}, {1}},
      {1, {"O.K.", "Zrušiť"}, {1, 2}},
      {2, {"Abort", "Opäť", "Ignor"}, {3, 4, 5}},
      {3, {"Áno", "Nie", "Zrušiť"}, {6, 7, 2}},
      {4, {"Áno", "Nie"}, {6, 7}},
      {5, {"Opäť", "Zrušiť"}, {4, 2}},
      {6, {"Áno", "Zrušiť"}, {6, 2}},
  };
  for (const Set& set : sets)
    for (std::size_t i = 0; i < set.captions.size(); ++i) {
      on_next_box([&](Msbx& b) {
        const auto buttons = row(b);
        ASSERT_EQ(buttons.size(), set.captions.size());
        for (std::size_t k = 0; k < buttons.size(); ++k) EXPECT_EQ(caption(buttons[k]), QString::fromUtf8(set.captions[k]));
        QTest::mouseClick(buttons[i], Qt::LeftButton);
      });
      EXPECT_EQ(box(set.code), set.answers[i]) << "code " << set.code << " button " << set.captions[i];
    }
}

TEST_F(MessBoxTest, DefaultButtonHasTheFocusAndEnterAnswersTheFocusedButton) {
  struct Case {
    int code;
    const char* focused;
    int enter;        // Enter at once
    int tab_enter;    // Tab, then Enter
  };
  const Case cases[] = {
      {1, "O.K.", 1, 2},   {16, "O.K.", 1, 1},   {291, "Nie", 7, 2}, {292, "Nie", 7, 6},
      {305, "Zrušiť", 2, 1}, {35, "Áno", 6, 7}, {36, "Áno", 6, 7},  {2 + 512, "Ignor", 5, 3},
  };
  for (const Case& c : cases)
    for (bool tab : {false, true}) {
      on_next_box([&](Msbx& b) {
        EXPECT_EQ(QApplication::focusWidget(), button(b, c.focused)) << c.code;
        EXPECT_EQ(b.default_button(), button(b, c.focused)) << c.code;
        if (tab) press(Qt::Key_Tab);
        press(Qt::Key_Return);
      });
      EXPECT_EQ(box(c.code), tab ? c.tab_enter : c.enter) << "code " << c.code << (tab ? " after Tab" : "");
    }
}

TEST_F(MessBoxTest, EscNeverClosesTheBoxAndOnlyMovesTheFocus) {
  const QString inert = QString::fromUtf8("** tento kláves je pre tento prípad nefunkčný **");
  struct Case {
    int code;
    const char* after_esc;
    bool note;
  };
  const Case cases[] = {
      {0, "O.K.", true}, {1, "Zrušiť", false}, {2, "Ignor", false}, {35, "Zrušiť", false},
      {36, "Nie", false}, {5, "Zrušiť", false}, {6, "Áno", true},
  };
  for (const Case& c : cases) {
    on_next_box([&](Msbx& b) {
      ui::clear_wait_window();
      press(Qt::Key_Escape);
      EXPECT_TRUE(b.isVisible()) << c.code;
      EXPECT_EQ(QApplication::focusWidget(), button(b, c.after_esc)) << c.code;
      EXPECT_EQ(ui::wait_window_text() == inert, c.note) << c.code;
      b.close();  // the title bar's close box does nothing either
      EXPECT_TRUE(b.isVisible());
      QTest::mouseClick(b.default_button(), Qt::LeftButton);
    });
    box(c.code);
  }
}

TEST_F(MessBoxTest, HomeMovesTheFocusToTheConfirmingButton) {
  struct Case {
    int code;
    const char* after_home;
  };
  for (const Case& c : {Case{291, "Áno"}, Case{292, "Áno"}, Case{305, "O.K."}, Case{2 + 256, "Opäť"}}) {
    on_next_box([&](Msbx& b) {
      press(Qt::Key_Home);
      EXPECT_EQ(QApplication::focusWidget(), button(b, c.after_home)) << c.code;
      QTest::mouseClick(b.default_button(), Qt::LeftButton);
    });
    box(c.code);
  }
}

TEST_F(MessBoxTest, LettersChooseButtonsAndAChoosesAnoInSetsThreeAndFour) {
  struct Case {
    int code;
    Qt::Key key;
    int answer;
  };
  const Case cases[] = {
      {35, Qt::Key_A, 6}, {291, Qt::Key_A, 6}, {292, Qt::Key_A, 6}, {36, Qt::Key_A, 6},
      {292, Qt::Key_N, 7}, {305, Qt::Key_Z, 2}, {305, Qt::Key_O, 1}, {2, Qt::Key_A, 3},
  };
  for (const Case& c : cases) {
    on_next_box([&](Msbx&) { press(c.key); });
    EXPECT_EQ(box(c.code), c.answer) << "code " << c.code << " key " << c.key;
  }
}

TEST_F(MessBoxTest, CallersKeyMapIsTheSameAfterTheCall) {
  ui::KeyMap& map = ui::KeyTrap::instance().map();
  int caller_esc = 0;
  map.bind("Esc", "ukoncst", [&] { ++caller_esc; });
  map.inert("F5");
  map.bind("A", "caller A", [] {});
  map.stuff("Ctrl+D", "x");
  const auto before = map.describe();
  const auto depth = ui::KeyTrap::instance().saved_depth();
  on_next_box([&](Msbx& b) {
    EXPECT_EQ(map.find("F5"), nullptr) << "the caller's keys are cleared inside the box";
    press(Qt::Key_Escape);
    QTest::mouseClick(b.default_button(), Qt::LeftButton);
  });
  EXPECT_EQ(box(292), 7);
  EXPECT_EQ(caller_esc, 0);
  EXPECT_EQ(map.describe(), before);
  EXPECT_EQ(ui::KeyTrap::instance().saved_depth(), depth);
}

TEST_F(MessBoxTest, EmptyLinesBeforeTheLastKeepTheirPlace) {
  struct Shape {
    int height;
    std::array<int, 8> y{};
    std::array<bool, 8> shown{};
  };
  auto shape_of = [&](const char* l1, const char* l2, const char* l3) {
    Shape s;
    on_next_box([&](Msbx& b) {
      s.height = b.height();
      for (int n = 0; n < 8; ++n) {
        s.shown[n] = b.ll[n] != nullptr;
        if (b.ll[n]) s.y[n] = b.ll[n]->y();
      }
      QTest::mouseClick(b.default_button(), Qt::LeftButton);
    });
    box(0, l1, l2, l3);
    return s;
  };
  const Shape gap = shape_of("Prvý", "", "Tretí");
  const Shape full = shape_of("Prvý", "Druhý", "Tretí");
  const Shape one = shape_of("Prvý", "", "");
  const Shape none = shape_of("", "", "");
  EXPECT_FALSE(gap.shown[1]);
  EXPECT_TRUE(gap.shown[2]);
  EXPECT_EQ(gap.y[2], full.y[2]);
  EXPECT_EQ(gap.height, full.height);
  EXPECT_GT(gap.height, one.height);
  EXPECT_EQ(none.height, one.height) << "all lines empty: one line high";
  EXPECT_FALSE(std::any_of(none.shown.begin(), none.shown.end(), [](bool b) { return b; }));
}

TEST_F(MessBoxTest, BoldFlagsAndTheSeparator) {
  const std::string six[6] = {sk("jeden"), sk("dva"), sk("tri"), sk("štyri"), sk("päť"), sk("šesť")};
  std::array<bool, 6> bold{};
  auto read_bold = [&](Msbx& b) {
    for (int n = 0; n < 6; ++n) bold[n] = b.ll[n]->font().bold();
    QTest::mouseClick(b.default_button(), Qt::LeftButton);
  };
  on_next_box(read_bold);
  mess_box(six[0], six[1], six[2], six[3], six[4], six[5], 64, "x", "ANNNNA");
  EXPECT_EQ(bold, (std::array<bool, 6>{true, false, false, false, false, true}));
  on_next_box(read_bold);
  mess_box(six[0], six[1], six[2], six[3], six[4], six[5], 64, "x", "NNA");
  EXPECT_EQ(bold, (std::array<bool, 6>{false, false, true, false, false, false})) << "a short flag text leaves the rest plain";
  on_next_box(read_bold);
  mess_box(six[0], six[1], six[2], six[3], six[4], six[5], 64, "x");
  EXPECT_EQ(bold, (std::array<bool, 6>{}));

  struct Geometry {
    int height = 0;
    std::array<QRect, 5> lines;
    QRect separator;
  };
  auto geometry = [&](std::optional<int> sep) {
    Geometry g;
    on_next_box([&](Msbx& b) {
      g.height = b.height();
      for (int n = 0; n < 5; ++n) g.lines[n] = b.ll[n]->geometry();
      if (b.separator) g.separator = b.separator->geometry();
      EXPECT_EQ(b.separator != nullptr, sep.has_value());
      QTest::mouseClick(b.default_button(), Qt::LeftButton);
    });
    if (sep) mess_box(six[0], six[1], six[2], six[3], six[4], "", 16, "x", *sep);
    else mess_box(six[0], six[1], six[2], six[3], six[4], "", 16, "x");
    return g;
  };
  const Geometry plain = geometry(std::nullopt);
  const Geometry with = geometry(2);
  EXPECT_EQ(with.height, plain.height + 6);
  EXPECT_EQ(with.lines[0], plain.lines[0]);
  EXPECT_EQ(with.lines[1], plain.lines[1]);
  for (int n = 2; n < 5; ++n) EXPECT_EQ(with.lines[n], plain.lines[n].translated(0, 6)) << "line " << n + 1;
  EXPECT_GT(with.separator.top(), with.lines[1].bottom());
  EXPECT_LT(with.separator.bottom(), with.lines[2].top());
  EXPECT_EQ(with.separator.height(), 2);
  EXPECT_EQ(with.separator.left(), with.lines[0].left()) << "from the left margin when there is an icon";
}

TEST_F(MessBoxTest, BoxColourAndLetterFollowTheIcon) {
  const QColor grey(192, 192, 192), yellow(255, 255, 0), red(255, 0, 0), blue(0, 0, 255), black(0, 0, 0);
  struct Case {
    int code;
    BoxColour colour;
    QColor back, text;
    const char* letter;
  };
  const Case cases[] = {
      {0, BoxColour::kGrey, grey, blue, ""},      {1, BoxColour::kGrey, grey, blue, ""},
      {16, BoxColour::kYellow, yellow, red, "X"}, {32, BoxColour::kGrey, grey, blue, "?"},
      {48, BoxColour::kYellow, yellow, red, "!"}, {64, BoxColour::kGrey, grey, blue, "i"},
      {65, BoxColour::kYellow, yellow, red, "i"}, {128, BoxColour::kRed, red, black, "i"},
      {80, BoxColour::kYellow, yellow, red, "i"}, {36, BoxColour::kGrey, grey, blue, "?"},
  };
  for (const Case& c : cases) {
    on_next_box([&](Msbx& b) {
      EXPECT_EQ(b.colour(), c.colour) << c.code;
      EXPECT_EQ(b.oo->text(), c.letter) << c.code;
      // What the user sees: the box's own pixels and the line's text pixels.
      const QImage shot = b.grab().toImage();
      EXPECT_EQ(shot.pixelColor(1, shot.height() - 2), c.back) << c.code;
      const QRect line = b.ll[0]->geometry();
      bool text_colour_seen = false;
      for (int y = line.top(); y <= line.bottom() && !text_colour_seen; ++y)
        for (int x = line.left(); x <= line.right(); ++x)
          if (shot.pixelColor(x, y) == c.text) {
            text_colour_seen = true;
            break;
          }
      EXPECT_TRUE(text_colour_seen) << c.code;
      QTest::mouseClick(b.default_button(), Qt::LeftButton);
    });
    mess_box(sk("Hlásenie"), "", "", "", "", "", c.code, "x", "A");
  }
}

TEST_F(MessBoxTest, TheBoxGrowsWithItsLongestLineAndNothingOverlaps) {
  struct Case {
    int code;
    std::array<const char*, 8> lines;
    std::optional<int> sep;
  };
  const Case cases[] = {
      {0, {"", "", "", "", "", "", "", ""}, {}},
      {16, {"Krátky", "", "", "", "", "", "", ""}, {}},
      {291, {"Krátky", "", "", "", "", "", "", ""}, {}},
      {291, {"Krátky", "Veľmi dlhý riadok, ktorý musí roztiahnuť celé okno správy doprava", "", "", "", "", "", ""}, {}},
      {2, {"Jeden", "Dva", "Tri", "Štyri", "Päť", "Šesť", "Sedem", "Osem"}, 3},
      {128, {"Chyba", "", "", "", "", "", "", "Posledný ôsmy riadok"}, 1},
  };
  std::vector<int> widths;
  for (const Case& c : cases) {
    on_next_box([&](Msbx& b) {
      std::vector<QRect> parts;
      if (b.oo->isVisible()) parts.push_back(b.oo->geometry());
      for (auto* l : b.ll)
        if (l) parts.push_back(l->geometry());
      for (auto* btn : b.c)
        if (btn) parts.push_back(btn->geometry());
      if (b.separator) parts.push_back(b.separator->geometry());
      for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(b.rect().contains(parts[i])) << c.code << " part " << i;
        for (std::size_t k = i + 1; k < parts.size(); ++k)
          EXPECT_FALSE(parts[i].intersects(parts[k])) << c.code << " parts " << i << " and " << k;
      }
      for (auto* l : b.ll) {
        if (l) {
          EXPECT_GE(l->width(), ui::text_width(l->font(), l->text())) << "the whole text fits";
        }
      }
      widths.push_back(b.width());
      QTest::mouseClick(b.default_button(), Qt::LeftButton);
    });
    if (c.sep)
      mess_box(sk(c.lines[0]), sk(c.lines[1]), sk(c.lines[2]), sk(c.lines[3]), sk(c.lines[4]), sk(c.lines[5]), c.code,
               "x", *c.sep, sk(c.lines[6]), sk(c.lines[7]));
    else
      mess_box(sk(c.lines[0]), sk(c.lines[1]), sk(c.lines[2]), sk(c.lines[3]), sk(c.lines[4]), sk(c.lines[5]), c.code,
               "x");
  }
  ASSERT_EQ(widths.size(), std::size(cases));
  EXPECT_GT(widths[3], widths[2] + 100) << "a long line widens the box";
  EXPECT_GT(widths[2], widths[1]) << "three buttons need more room than one";
}

TEST_F(MessBoxTest, LinesSevenAndEightComeOnlyWithTenOrMoreArguments) {
  int shown = 0;
  on_next_box([&](Msbx& b) {
    shown = static_cast<int>(std::count_if(b.ll.begin(), b.ll.end(), [](auto* l) { return l != nullptr; }));
    EXPECT_EQ(b.ll[7]->text(), QString::fromUtf8("ôsmy"));
    QTest::mouseClick(b.default_button(), Qt::LeftButton);
  });
  mess_box("1", "2", "3", "4", "5", "6", 0, "x", "NNNNNNNA", "7", sk("ôsmy"));
  EXPECT_EQ(shown, 8);
  EXPECT_EQ(MessBoxSeam::calls().back().lines[6], "7");
}

TEST_F(MessBoxTest, WithoutMetricsTheBoxDefinesThemForTheCallOnly) {
  TempDir dir;
  QImage icon(16, 16, QImage::Format_RGB32);
  icon.fill(Qt::red);
  ASSERT_TRUE(icon.save(QString::fromStdString(dir.file("zarn_2.ico")), "PNG"));
  core::procedures().add(core::kIkona, [&](std::span<const Value> args) {
    return Value::character(args[0].text == "C:\\ZARN\\PROGHLAV\\zarn_2.ico" ? dir.file("zarn_2.ico") : "");
  });
  publics().pathik(7) = "C:\\ZARN\\PROGHLAV\\";

  on_next_box([](Msbx& b) {
    EXPECT_FALSE(b.windowIcon().isNull()) << "with the metrics the box has the program's icon";
    QTest::mouseClick(b.default_button(), Qt::LeftButton);
  });
  EXPECT_EQ(box(64), 1);
  EXPECT_TRUE(publics().vars.defined("vyska_cmd")) << "metrics of the start are left alone";

  release_metrics(publics().vars);
  publics().vars.set("v_riad", Value::numeric(1.0));
  on_next_box([](Msbx& b) {
    EXPECT_TRUE(b.isVisible());
    EXPECT_TRUE(b.windowIcon().isNull() || b.windowIcon().cacheKey() == QApplication::windowIcon().cacheKey());
    EXPECT_TRUE(publics().vars.defined("vyska_cmd"));
    QTest::mouseClick(b.default_button(), Qt::LeftButton);
  });
  EXPECT_EQ(box(292), 7);
  for (const char* name : {"vyska_cmd", "sirka_cmd", "vyska_riad"}) EXPECT_FALSE(publics().vars.defined(name)) << name;
  EXPECT_EQ(number(publics().vars, "v_riad"), 1.0);
  core::procedures().remove(core::kIkona);
}

TEST_F(MessBoxTest, MinimisedMainWindowComesBackAtHalfSizeCentred) {
  ui::AppWindow main;
  main.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  main.showMinimized();
  ASSERT_TRUE(main.isMinimized());
  on_next_box([&](Msbx& b) {
    EXPECT_FALSE(main.isMinimized());
    const QRect screen = main.screen()->availableGeometry();
    EXPECT_EQ(main.size(), QSize(screen.width() / 2, screen.height() / 2));
    EXPECT_LE((main.geometry().center() - screen.center()).manhattanLength(), 2);
    QTest::mouseClick(b.default_button(), Qt::LeftButton);
  });
  box(0);
}

TEST_F(MessBoxTest, ClearsTheStatusBarAndCallsHelpOnCtrlF1) {
  ui::set_status_text("... heslo");
  int help = 0;
  core::procedures().add(core::kHelpPdf, [&] { ++help; });
  on_next_box([&](Msbx& b) {
    EXPECT_EQ(ui::status_text(), "");
    press(Qt::Key_F1, Qt::ControlModifier);
    EXPECT_TRUE(b.isVisible());
    QTest::mouseClick(b.default_button(), Qt::LeftButton);
  });
  box(0);
  EXPECT_EQ(help, 1);
  core::procedures().remove(core::kHelpPdf);
}

TEST_F(MessBoxTest, CallsAreKeptOnlyWhileATestRecordsThem) {
  MessBoxSeam::record(false);
  for (int i = 0; i < 3; ++i) {
    MessBoxSeam::answer_next(1);
    mess_box(sk("Hotovo."), "", "", "", "", "", 64, sk("INFO"));
  }
  EXPECT_TRUE(MessBoxSeam::calls().empty());
  MessBoxSeam::record(true);
  MessBoxSeam::answer_next(1);
  mess_box(sk("Hotovo."), "", "", "", "", "", 64, sk("INFO"));
  EXPECT_EQ(MessBoxSeam::calls().size(), 1u);
}

TEST_F(MessBoxTest, CallersTestsAnswerThroughTheSeam) {
  MessBoxSeam::answer_next(6);
  EXPECT_EQ(mess_box(sk("Naozaj zmazať?"), "", "", "", "", "", 292, sk("OTÁZKA"), "A"), 6);
  EXPECT_EQ(ui::active_form(), nullptr);
  ASSERT_EQ(MessBoxSeam::calls().size(), 1u);
  const MessBoxCall& call = MessBoxSeam::calls()[0];
  EXPECT_EQ(call.lines[0], sk("Naozaj zmazať?"));
  EXPECT_EQ(call.code, 292);
  EXPECT_EQ(call.title, sk("OTÁZKA"));
  EXPECT_EQ(call.bold, "A");
  const MessBoxCode split = MessBoxCode::split(292);
  EXPECT_EQ(split.buttons, 4);
  EXPECT_EQ(split.icon, 2);
  EXPECT_EQ(split.default_button, 1);
}

// The boxes as a user sees them, for review: <build>/test-artifacts/mess_box_<code>.png.
TEST_F(MessBoxTest, ScreenshotsOfTheSuitesBoxes) {
  struct Shot {
    int code;
    std::array<const char*, 6> lines;
    const char* title;
    Zvyr zvyr;
  };
  const Shot shots[] = {
      {16, {"Chyba pri otváraní súboru UZIVATEL.DBF", "", "Súbor je používaný iným užívateľom."}, "CHYBA", "ANNNNN"},
      {36, {"Želáte si uložiť zmeny?", "", "", "", "", ""}, "OTÁZKA", "NNNNNN"},
      {48, {"Pozor!", "Kurz eura nie je zadaný.", "Použije sa kurz 1.", "", "", ""}, "UPOZORNENIE", 1},
      {64, {"Záloha údajov bola úspešne ukončená.", "", "", "", "", ""}, "INFORMÁCIA", "NNNNNN"},
      {128, {"Nesprávne nainštalovanie.", "Systém ZARNUC musí byť na jednopísmenovom disku.", "",
             "Momentálne spúšťate z: \\\\SERVER", "Obráťte sa na Vašich správcov siete.", ""},
       "CHYBA INŠTALÁCIE ver. 2.60", "ANNNNN"},
      {291, {"Ukončiť prácu v module?", "Neuložené údaje sa stratia.", "", "", "", ""}, "KONIEC", "ANNNNN"},
      {292, {"Zmazať označené záznamy (ďalších 12)?", "", "", "", "", ""}, "MAZANIE", "NNNNNN"},
      {305, {"Na disku C:, z ktorého chcete spúšťať program,", "chýba adresár \\ZARN\\VAVUVUZA",
             "alebo adresár \\ZARN\\PROGHLAV", "Bez nich program nevie pracovať.", "", "Vytvorte príslušné adresáre!"},
       "CHYBA INŠTALÁCIE ver. 2.60", "NNNANA"},
  };
  ASSERT_TRUE(QDir().mkpath(ZARN_TEST_ARTIFACTS));
  for (const Shot& s : shots) {
    const QString file = QString(ZARN_TEST_ARTIFACTS) + QString("/mess_box_%1.png").arg(s.code);
    QSize size;
    on_next_box([&](Msbx& b) {
      size = b.size();
      ASSERT_TRUE(b.grab().save(file));
      QTest::mouseClick(b.default_button(), Qt::LeftButton);
    });
    mess_box(sk(s.lines[0]), s.lines[1] ? sk(s.lines[1]) : "", s.lines[2] ? sk(s.lines[2]) : "",
             s.lines[3] ? sk(s.lines[3]) : "", s.lines[4] ? sk(s.lines[4]) : "", s.lines[5] ? sk(s.lines[5]) : "",
             s.code, sk(s.title), s.zvyr);
    const QImage saved(file);
    ASSERT_FALSE(saved.isNull()) << file.toStdString();
    EXPECT_EQ(saved.size(), size);
  }
}
