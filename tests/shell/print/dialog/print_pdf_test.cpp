// What the dialog's choices print: the scope, the interval, the page range and a header line
// chosen by keys in the real form, sent to the pseudo-printer "PDF"; pdftotext reads the file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <map>
#include <regex>

#include "runtime/report/designer_window.h"
#include "runtime/report/layout.h"
#include "runtime/report/layout_edit.h"
#include "runtime/report/printer_catalogue.h"
#include "runtime/ui/page_frame.h"
#include "runtime/workarea/work_areas.h"
#include "shell/browse/descriptor.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"
#include "tests/shell/print/dialog/dialog_fixture.h"
#include "tests/support/child_process.h"

namespace print_test {
namespace {

namespace rp = runtime::report;
using zarn::Value;

// The events are processed after the focus is set, so that whatever the form does on entering the
// box is over before the first key arrives. The closing Tab moves the focus away again, which is
// how a user finishes an entry and lets the form take the value.
void type_into(QWidget* box, const QString& text) {
  box->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Tab);
}

// Space on a focused button clicks it the way a keyboard user would, so the press goes through the
// focus change as well as the click itself.
void press(QDialog& form, const char* name) {
  auto* b = named<QPushButton>(form, name);
  b->setFocus();
  QTest::keyClick(b, Qt::Key_Space);
}

class PrintToPdf : public PrintDialogTest {
 protected:
  // The base class must be set up first, since the type, list and marker helpers work on its
  // installation. The three sample records are P001 to P003; with two on a page, P001 and P002
  // fall on page 1 and P003 on page 2, which is what the page range case relies on.
  void SetUp() override {
    PrintDialogTest::SetUp();
    types({{1, "ttpol"}});
    entries("TLAC_ZOZ.DBF", {{"TTPOL01.FRX", "Zoznam"}});
    marker("TTPOL.FRO");
    // Two records a page: the page header holds the first free line, the detail the record.
    using namespace rp;
    Layout l = Layout::create_new(false);
    size_t header = add_band(l, BandCode::kPageHeader, 3000);
    size_t line = add_object(l, header, ObjectType::kField, 0, 0, 40000, 1900);
    l.set_text(line, "EXPR", "print_1");
    // SUPEXPR is the print condition of the field, so the header line appears when print_1_x is
    // true and is left out otherwise.
    l.set_text(line, "SUPEXPR", "print_1_x");
    size_t detail = add_band(l, BandCode::kDetail, 40000);
    size_t f = add_object(l, detail, ObjectType::kField, 0, 0, 30000, 1900);
    l.set_text(f, "EXPR", "kod");
    l.write(file(6, "TTPOL01.FRX"));
    // A fixed list replaces the printer source, so the result does not depend on the printers of
    // the machine.
    rp::use_printer_source(rp::listed_printers({"PDF"}, "PDF"));
  }

  // The items in the newest PDF of the layout, and the whole text.
  std::string printed(std::string& text, const std::string& layout = "TTPOL01") {
    // Newest is decided by comparing the paths as text, not by file time. File names are compared
    // in upper case, so a PDF of ttpol01 matches "TTPOL01-" too.
    std::filesystem::path newest;
    for (const auto& e : std::filesystem::directory_iterator(file(4, "")))
      if (zarn::upper(e.path().filename().string()).rfind(layout + "-", 0) == 0 && e.path().extension() == ".pdf")
        if (newest.empty() || e.path().string() > newest.string()) newest = e.path();
    // The caller compares the result with the expected items, so this text makes the comparison
    // fail with a readable reason. The text argument is left as it was.
    if (newest.empty()) return "no PDF";
    ChildResult r = run_child("/usr/bin/pdftotext", {"-layout", newest.string(), "-"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    text = r.out;
    std::string items;
    // Matches are joined by single blanks in the order they stand in the text, repeats included,
    // so a record printed twice shows up as "P002 P002" and fails the comparison.
    std::regex item("P00[0-9]");
    for (auto m = std::sregex_iterator(r.out.begin(), r.out.end(), item); m != std::sregex_iterator(); ++m)
      items += (items.empty() ? "" : " ") + m->str();
    // Removing the file keeps the next case from taking this PDF for its own when it prints
    // nothing.
    std::filesystem::remove(newest);
    return items;
  }
};

TEST_F(PrintToPdf, ThePdfHoldsExactlyTheChosenRecords) {
  struct Case {
    const char* name;
    int scope;
    const char* from;
    const char* to;
    const char* first_page;
    const char* last_page;
    bool line;
    const char* items;
  };
  // With 15 to 25 just P002 is left of the three records. Pages 2 to 2 of all records leave P003,
  // the third record at two a page.
  const Case cases[] = {
      {"all", 1, "", "", "", "", false, "P001 P002 P003"},
      {"marked", 2, "", "", "", "", false, "P002"},
      {"current", 3, "", "", "", "", false, "P003"},
      {"interval", 4, "15", "25", "", "", true, "P002"},
      {"second page only", 1, "", "", "2", "2", true, "P003"},
  };
  auto& areas = zarn::core::work_areas();
  // The deletion mark is what the "marked" scope selects. It does not hide the record from the
  // others: "all" still expects P002 between P001 and P003.
  areas.find("POLOZKY")->table().go_to(2);
  areas.find("POLOZKY")->table().mark_deleted();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Area and record are set again for each case, so that no case depends on where the previous
    // print left them. Record 3 is what "current" must print, hence P003.
    areas.select("POLOZKY");
    areas.current_area().go_to(3);
    run([&](QDialog& form) {
      // Scopes count from 1 and the list of buttons from 0, so scope 4, the interval, is the
      // button at index 3.
      QRadioButton* option = named<QWidget>(form, "option_tu")->findChildren<QRadioButton*>().at(c.scope - 1);
      option->setFocus();
      QTest::keyClick(option, Qt::Key_Space);
      // An empty string in the case table means that the box is not touched and keeps what the
      // form put there.
      if (*c.from) type_into(named<QWidget>(form, "int_od"), c.from);
      if (*c.to) type_into(named<QWidget>(form, "int_do"), c.to);
      // The page boxes and the header line are on the second page, and a widget on a hidden page
      // cannot take the focus, so the page is switched before typing.
      named<zarn::ui::PageFrame>(form, "pgfr_cl")->setCurrentIndex(1);
      if (*c.first_page) type_into(named<QWidget>(form, "str_od"), c.first_page);
      if (*c.last_page) type_into(named<QWidget>(form, "str_do"), c.last_page);
      auto* on = named<QCheckBox>(form, "riadok1");
      // Space toggles the box, so it is pressed just when the state differs from the wanted one.
      // That holds whichever state the form opens with.
      if (on->isChecked() != c.line) {
        on->setFocus();
        QTest::keyClick(on, Qt::Key_Space);
      }
      if (c.line) type_into(named<QWidget>(form, "print_1"), "Sklad Zilina");
      press(form, "ok");
      press(form, "ne");
    });
    std::string text;
    // The non-fatal check lets the remaining cases run. The message is built after printed() has
    // filled the text, so it shows the PDF of this case.
    EXPECT_EQ(printed(text), c.items) << text;
    // Both directions are checked: the line must be there when it was switched on and absent when
    // it was not.
    EXPECT_EQ(text.find("Sklad Zilina") != std::string::npos, c.line) << text;
  }
}

// A browse of the type list itself: its settings are the record "arzozn" of the list opened a
// second time (tlacar), and the browsed list stays open where it stood.
TEST_F(PrintToPdf, PrintingTheTypeListItselfKeepsItOpenAndUsesItsSecondOpening) {
  types({{1, "ttpol"}, {9, "arzozn"}});
  entries("TLAC_ZOZ.DBF", {{"ARZOZN01.FRX", "Typy"}});
  marker("ARZOZN.FRO");
  {
    using namespace rp;
    Layout l = Layout::create_new(false);
    size_t detail = add_band(l, BandCode::kDetail, 2000);
    size_t f = add_object(l, detail, ObjectType::kField, 0, 0, 30000, 1900);
    // The quoted part is a constant inside the layout expression, so the record of ttpol prints as
    // "typ ttpol".
    l.set_text(f, "EXPR", "\"typ \" + subort");
    l.write(file(6, "ARZOZN01.FRX"));
  }
  auto& areas = zarn::core::work_areas();
  // Selecting 0 takes a free work area. Without it the second use would replace the first opening
  // instead of standing beside it.
  areas.select(0);
  areas.use(file(1, "TLACZOZ.DBF"), {.alias = "TLACZOZ"});
  areas.select(0);
  areas.use(file(1, "TLACZOZ.DBF"), {.alias = "TLACAR"});
  areas.select("TLACZOZ");
  // Record 2 is arzozn, the second type given above; the position is compared again after the
  // dialog has closed.
  areas.current_area().go_to(2);
  zarn::browse::pomocne_ro(zarn::browse::row::kAlias) = Value::character("TLACZOZ");
  zarn::browse::pomocne_ro(zarn::browse::row::kInterval) = Value::character("");
  run([&](QDialog& form) {
    press(form, "ok");
    press(form, "ne");
  });
  ASSERT_NE(areas.find("TLACZOZ"), nullptr) << "the browsed list stays open";
  EXPECT_EQ(areas.find("TLACZOZ")->recno(), 2u);
  // The table is read from disk by a separate program. Its records count from 0, so t[1] is
  // arzozn, which must hold the layout name and the used flag, while t[0], ttpol, stays unused.
  const std::string record = python_dbf("import dbf\nt = dbf.Table('" + file(1, "TLACZOZ.DBF") +
                                        "')\nt.open()\nprint(t[1].subordef.strip(), t[1].pouzite, t[0].pouzite)\n");
  EXPECT_EQ(record, "ARZOZN01 True False\n");
  std::string text;
  // The returned items are ignored, as this layout prints type names and no P00x codes; the call
  // is made for the text.
  printed(text, "ARZOZN01");
  EXPECT_NE(text.find("typ ttpol"), std::string::npos) << text;
  EXPECT_NE(text.find("typ arzozn"), std::string::npos) << text;
}

// The label dialog prints its labels three across: pdftotext -bbox puts the three items of the
// first row at one height and three places from the left.
TEST_F(PrintToPdf, TheLabelDialogPrintsThreeAcross) {
  types({{1, "ttlbl"}});
  entries("TLAC_LBL.DBF", {{"TTLBL01.LBX", "Štítky"}});
  marker("TTLBL.LBO");
  {
    using namespace rp;
    Layout l = Layout::create_new(true);
    // Record 0 is the layout's own header record. VPOS holds the number of columns there and WIDTH
    // the width of one, so three labels take 3 x 2.4 = 7.2 inches across.
    l.set_number(0, "VPOS", 3);
    l.set_number(0, "WIDTH", 2.4 * kUnitsPerInch);
    size_t detail = add_band(l, BandCode::kDetail, kUnitsPerInch);
    size_t f = add_object(l, detail, ObjectType::kField, 0, 0, 20000, 1900);
    l.set_text(f, "EXPR", "kod");
    l.write(file(6, "TTLBL01.LBX"));
  }
  run(
      [&](QDialog& form) {
        named<zarn::ui::PageFrame>(form, "pgfr_cl")->setCurrentIndex(1);
        auto* panel = named<QCheckBox>(form, "panel");
        EXPECT_FALSE(panel->isChecked()) << "labels without a stored layout: no printer panel";
        press(form, "ok");
        press(form, "ne");
      },
      true);
  std::filesystem::path pdf;
  for (const auto& e : std::filesystem::directory_iterator(file(4, "")))
    if (zarn::upper(e.path().filename().string()).rfind("TTLBL01-", 0) == 0) pdf = e.path();
  ASSERT_FALSE(pdf.empty());
  ChildResult r = run_child("/usr/bin/pdftotext", {"-bbox", pdf.string(), "-"});
  std::map<std::string, std::pair<double, double>> at;
  // The groups catch the left edge, the top edge and the word; the part up to the closing bracket
  // skips the other two edges. A word P001 at xMin 56.7 and yMin 60.1 becomes at["P001"] = {56.7,
  // 60.1}.
  std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>(P00[0-9])</word>)re");
  for (auto m = std::sregex_iterator(r.out.begin(), r.out.end(), word); m != std::sregex_iterator(); ++m)
    at[(*m)[3]] = {std::stod((*m)[1]), std::stod((*m)[2])};
  // This must be fatal: the lookups below would add a missing word as 0, 0 and compare that.
  ASSERT_EQ(at.size(), 3u) << r.out;
  EXPECT_EQ(at["P001"].second, at["P002"].second);
  EXPECT_EQ(at["P002"].second, at["P003"].second);
  EXPECT_LT(at["P001"].first, at["P002"].first);
  EXPECT_LT(at["P002"].first, at["P003"].first);
}

// Closes the designer once it shows (it runs modally in a loop of its own).
void close_designer_when_shown(bool& seen) {
  QTimer::singleShot(50, [&seen] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<runtime::report::DesignerWindow*>(w); d && d->isVisible()) {
        seen = true;
        d->close();
        return;
      }
    close_designer_when_shown(seen);
  });
}

// Page 3: a copy of the chosen layout under the user's own name and description, opened in the
// designer, then in the list, chosen there and printed.
TEST_F(PrintToPdf, AnOwnCopyIsListedAndPrinted) {
  // The user's own list starts empty, so the second entry seen later can come from nowhere but the
  // copy.
  entries("TLAC_FRP.DBF", {});
  bool designer = false;
  run([&](QDialog& form) {
    named<zarn::ui::PageFrame>(form, "pgfr_cl")->setCurrentIndex(2);
    type_into(named<QWidget>(form, "nazov"), "ttpol09");
    auto* description = named<QWidget>(form, "mod_txt");
    EXPECT_EQ(description->focusPolicy(), Qt::ClickFocus) << "reached by a click, not by Tab";
    type_into(description, "Moj zoznam");
    close_designer_when_shown(designer);
    press(form, "novyrep");

    named<zarn::ui::PageFrame>(form, "pgfr_cl")->setCurrentIndex(0);
    auto* list = named<QListWidget>(form, "zoznam");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "Moj zoznam");
    list->setFocus();
    // End moves to the last row, the copy. The choice must reach meno_obrazu in upper case and
    // with the extension, though "ttpol09" was typed.
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(zarn::text(zarn::publics().vars, "meno_obrazu").value_or(""), "TTPOL09.FRX");
    press(form, "ok");
    press(form, "ne");
  });
  EXPECT_TRUE(designer);
  std::filesystem::path pdf;
  for (const auto& e : std::filesystem::directory_iterator(file(4, "")))
    if (zarn::upper(e.path().filename().string()).rfind("TTPOL09-", 0) == 0) pdf = e.path();
  ASSERT_FALSE(pdf.empty()) << "the own layout printed";
  ChildResult r = run_child("/usr/bin/pdftotext", {pdf.string(), "-"});
  EXPECT_NE(r.out.find("P001"), std::string::npos) << r.out;
  // The type's record remembers the layout last printed, here the own copy, without its extension.
  EXPECT_NE(type_record().find("subordef=TTPOL09"), std::string::npos) << type_record();
}

}  // namespace
}  // namespace print_test
