// F5 and N through the real search dialog, typed with keys: the record found, the order and
// filter the browse is left in, and the note of the wait window, as a table of cases.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/browse/browse_keys.h"
#include "shell/core/procedures.h"
#include "shell/dialogs/mess_box.h"
#include "shell/search/record_search.h"
#include "shell/util/text.h"
#include "tests/shell/search/search_fixture.h"

namespace search_test {
namespace {

using zarn::search::condition_left;
using zarn::search::search_key_text;

std::string last_note() { return zarn::ui::last_wait_window_text().toStdString(); }

struct SearchCase {
  const char* what;
  std::vector<std::string> tags;  // robflt4 of the five columns
  const char* order;              // at the start
  const char* marked;
  uint32_t start;
  int column;
  const char* typed;  // UTF-8, typed into the search box
  uint32_t found;     // the record the browse stands on afterwards
  const char* order_after;
  const char* filter_after;
  const char* note;  // the wait window, "" none
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.what; }

class F5Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(F5Search, FindsTheRecordAndLeavesTheBrowseAsTheUserExpects) {
  const SearchCase& c = GetParam();
  SearchSetup setup;
  setup.tags = c.tags;
  setup.order = c.order;
  setup.marked = c.marked;
  SearchBrowse b(setup);
  std::string shown_before = b.shown();
  b.area().go_to(c.start);
  b.grid->grid_model()->follow();
  b.to_column(c.column);
  zarn::ui::clear_wait_window();
  bool opened = false;
  zarn::ui::ModalScript::push([&](QDialog& form) {
    opened = true;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Hľadanie záznamu"));
    type(c.typed);
    keys({"Home", "Space"});
  });
  b.key("F5");
  EXPECT_TRUE(opened);
  EXPECT_EQ(zarn::ui::ModalScript::pending(), 0);
  EXPECT_EQ(b.recno(), c.found);
  EXPECT_EQ(b.area().order(), c.order_after);
  EXPECT_EQ(b.area().filter(), c.filter_after);
  EXPECT_EQ(last_note(), c.note);
  if (std::string(c.order_after) != c.order) {
    // The column's order shows the records the browse showed before, in another sequence.
    std::string now = b.shown(), before = shown_before;
    std::sort(now.begin(), now.end());
    std::sort(before.begin(), before.end());
    EXPECT_EQ(now, before);
  }
}

const std::vector<std::string> kNoTags = {"", "", "", "", ""};
const char* kOnlyThis = "!! existuje iba tento záznam !!";
const char* kNone = "!! špecifikovaný záznam neexistuje !!";

// Column 2 is NAZOV. In the order NAZOV (UPPER(NAZOV)) the records run 4 2 6 1 5 3.
INSTANTIATE_TEST_SUITE_P(
    Table, F5Search,
    ::testing::Values(
        // Record by record, natural order: the next record that begins with the text, any case.
        SearchCase{"name after 1", kNoTags, "", "", 1, 2, "nov", 3, "", "", ""},
        SearchCase{"name after 3", kNoTags, "", "", 3, 2, "nov", 5, "", "", ""},
        SearchCase{"name wraps", kNoTags, "", "", 5, 2, "NOV", 1, "", "", ""},
        SearchCase{"only this one", kNoTags, "", "", 6, 2, "cyr", 6, "", "", kOnlyThis},
        SearchCase{"no such name", kNoTags, "", "", 2, 2, "xyz", 2, "", "", kNone},
        SearchCase{"number", kNoTags, "", "", 2, 3, "20", 6, "", "", ""},
        SearchCase{"no such number", kNoTags, "", "", 2, 3, "999", 2, "", "", kNone},
        SearchCase{"date", kNoTags, "", "", 1, 4, "05012024", 3, "", "", ""},
        SearchCase{"logical", kNoTags, "", "", 1, 5, "N", 2, "", "", ""},
        // A tag but no order: record by record, the order stays.
        SearchCase{"tag, natural order", {"", "NAZOV", "", "", ""}, "", "", 1, 2, "c", 6, "", "", ""},
        // Through the tag: the next record in the tag's order when it matches, else the seek.
        SearchCase{"tag, next matches", {"", "NAZOV", "", "", ""}, "KOD", "", 1, 2, "nov", 5, "NAZOV", "", ""},
        SearchCase{"tag, seek", {"", "NAZOV", "", "", ""}, "KOD", "", 1, 2, "c", 6, "NAZOV", "", ""},
        SearchCase{"tag, seek nearest", {"", "/NAZOV", "", "", ""}, "KOD", "", 1, 2, "D", 1, "NAZOV", "", ""},
        SearchCase{"tag, number", {"", "", "CENA", "", ""}, "KOD", "", 1, 3, "150", 3, "CENA", "", ""},
        // The old order's FOR goes on with .AND.: the rest becomes the filter.
        SearchCase{"tag, .AND. rest", {"", "NAZ_AKT", "", "", ""}, "AKT_LACNE", "", 4, 2, "n", 1, "NAZ_AKT",
                   "CENA < 100", ""},
        // Only the marked records shown: the column's order still shows only them.
        SearchCase{"tag, only marked", {"", "NAZOV", "", "", ""}, "OZN", "35", 3, 2, "a", 5, "NAZOV", "DELETED()",
                   ""},
        // Falls back record by record: the old FOR goes on with .OR. (the tag would show records
        // 1 3 4 6 and lose 5), or the tag's key does not hold the column.
        SearchCase{"fallback, .OR. rest", {"", "NAZ_AKT", "", "", ""}, "AKT_ALEBO", "", 1, 2, "nováč", 5,
                   "AKT_ALEBO", "", ""},
        SearchCase{"fallback, key without the column", {"", "ZLY", "", "", ""}, "KOD", "", 1, 2, "c", 6, "KOD", "",
                   ""},
        SearchCase{"fallback, nothing", {"", "ZLY", "", "", ""}, "KOD", "", 1, 2, "xyz", 1, "KOD", "", kNone}));

// A tag on the collation key is sought through the modules' CSXF5; a module without it gets the
// search record by record instead of an error.
TEST(F5SearchCollationKey, ThroughCsxf5WhenTheModuleGivesIt) {
  for (bool given : {true, false}) {
    provide_csxf5(given);
    SearchSetup setup;
    setup.tags = {"", "NAZ_CSX", "", "", ""};
    setup.order = "KOD";
    SearchBrowse b(setup);
    b.to_column(2);
    zarn::ui::ModalScript::push([&](QDialog& form) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
      type("c");
      keys({"Home", "Space"});
    });
    b.key("F5");
    EXPECT_EQ(b.recno(), 6u) << given;
    EXPECT_EQ(b.area().order(), given ? "NAZ_CSX" : "KOD");
    EXPECT_EQ(zarn::MessBoxSeam::calls().size(), 0u) << "no error";
  }
}

TEST(SearchTexts, ConditionLeftOfTheOldOrder) {
  struct Case {
    const char* tag_for;
    const char* remembered;
    std::optional<std::string> left;
  } cases[] = {
      {"", "", ""},
      {"", "DELETED()", "DELETED()"},
      {"AKTIV", "AKTIV", ""},
      {"AKTIV", "AKTIV .AND. CENA < 100", "CENA < 100"},
      {"aktiv", "AKTIV .and. CENA < 100", "CENA < 100"},
      {"AKTIV", "AKTIV .OR. CENA > 100", std::nullopt},
      {"CENA > 1", "CENA > 100", std::nullopt},
      {"AKTIV", "DELETED() .AND. (AKTIV)", "DELETED() .AND. (AKTIV)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(condition_left(c.tag_for, c.remembered), c.left) << c.tag_for << " / " << c.remembered;
}

TEST(SearchTexts, KeyWithTheSearchVariable) {
  struct Case {
    const char* key;
    const char* column;
    std::optional<std::string> text;
  } cases[] = {
      {"UPPER(NAZOV)", "nazov", "UPPER(STK)"},
      {"csx(upper(nazov))", "upper(nazov)", "CSXF5(STK)"},
      {"STR(CENA,10)+KOD", "cena", "STR(STK,10)+KOD"},
      {"CSX(NAZOV)", "fun_naz(nazov)", "CSXF5(STK)"},
      {"DTOS(DATUM)", "nazov", std::nullopt},
      {"KOD", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(search_key_text(c.key, c.column), c.text) << c.key << " / " << c.column;
}

TEST(GoToColumn, WithoutOneTheCommandDoesNothingWithOneItSearchesThatColumn) {
  {
    SearchBrowse b;
    b.key("N");
    EXPECT_EQ(zarn::ui::wait_window_text().toStdString(), "** tento príkaz je pre tento prípad nefunkčný **");
    EXPECT_EQ(zarn::ui::ModalScript::pending(), 0);
  }
  SearchSetup setup;
  setup.go_to_column = 2;
  SearchBrowse b(setup);
  b.to_column(3);  // the cursor's column does not matter
  std::string prefilled;
  zarn::ui::ModalScript::push([&](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    prefilled = box_text(form, "t1");
    type("adam");
    keys({"Home", "Space"});
  });
  b.key("N");
  EXPECT_EQ(prefilled, "Novák") << "the box starts with the current record's value";
  EXPECT_EQ(b.recno(), 4u);
}

TEST(SearchDialog, EscGoesToZrusWhichLeavesThePointer) {
  SearchBrowse b;
  b.to_column(2);
  zarn::ui::ModalScript::push([&](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    type("cyr");
    keys({"Esc"});
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "ne");
    keys({"Space"});
  });
  b.key("F5");
  EXPECT_EQ(b.recno(), 1u);
  EXPECT_EQ(zarn::ui::ModalScript::pending(), 0);
  // The browse keys are bound again.
  ASSERT_NE(zarn::ui::KeyTrap::instance().map().find("F5"), nullptr);
  EXPECT_EQ(zarn::ui::KeyTrap::instance().map().find("F5")->name, "pomocf5t");
}

}  // namespace
}  // namespace search_test
