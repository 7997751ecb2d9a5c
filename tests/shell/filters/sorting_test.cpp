// Sorting and the only-marked view on the demo browse through the menu, and the browse's order
// and record put back afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <map>
#include <sstream>

#include "runtime/index/table_indexes.h"
#include "shell/browse/browse_keys.h"
#include "shell/browse/descriptor.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "tests/shell/filters/demo_browse.h"
#include "tests/support/child_process.h"

namespace filters_test {
namespace {

zarn::ui::ModalScript::Script entry(const std::string& text) {
  return [text](QDialog&) {
    DemoBrowse::type(text);
    DemoBrowse::key("Home");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  };
}

// The description of each record, as python3-dbf reads it.
std::map<uint32_t, std::string> descriptions(DemoBrowse& demo) {
  std::map<uint32_t, std::string> d;
  ChildResult r =
      run_child("/usr/bin/python3", {"-c",
                                     "import sys, dbf\n"
                                     "t = dbf.Table(sys.argv[1], codepage='cp1250')\n"
                                     "t.open(dbf.READ_ONLY)\n"
                                     "for i, r in enumerate(t):\n"
                                     "    print(i + 1, r.popis.rstrip().encode('utf-8').hex())\n",
                                     demo.table_path()});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::istringstream in(r.out);
  uint32_t n;
  std::string hex;
  while (in >> n >> hex) {
    std::string text;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      text += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    d[n] = text;
  }
  return d;
}

TEST(Sorting, ALongTextColumnSortsByItsFirstFiftyCharactersAndTheRecordStays) {
  DemoBrowse demo;
  std::vector<uint32_t> order;
  std::string key;
  uint32_t after = 0;
  demo.run([&](QDialog&) {
    demo.area().go_to(123);
    demo.menu(7, 'U');
    after = demo.area().recno();
    key = demo.area().indexes().order_definition()->key;
    order = shown(demo.area());
  });
  EXPECT_EQ(after, 123u) << "F1 returns to the record it started on";
  EXPECT_EQ(key, "csx(LEFT(popis, 50))");
  // The temporary index lies in the user's work directory.
  EXPECT_TRUE(std::filesystem::exists(
      zarn::publics().disk().host_path(zarn::publics().pathik(4) + "DMPOLOZ.IDX")));
  ASSERT_EQ(order.size(), demo.area().table().record_count());
  // Records alike in their first 50 characters stand together in record order, although their
  // whole texts fall as the record number grows.
  std::map<uint32_t, std::string> popis = descriptions(demo);
  std::map<std::string, uint32_t> last_of_group;
  std::string group;
  std::set<std::string> closed;
  for (uint32_t r : order) {
    std::string head = popis[r].substr(0, 50);
    if (head != group) {
      EXPECT_EQ(closed.count(head), 0u) << "group of record " << r << " split";
      closed.insert(group);
      group = head;
    } else {
      EXPECT_GT(r, last_of_group[head]) << "within a group by record number";
      EXPECT_LT(popis[r], popis[last_of_group[head]])
          << "the whole text would have sorted them the other way";
    }
    last_of_group[head] = r;
  }
}

struct SortCase {
  int column;
  char letter;        // U ascending, S descending
  const char* key;    // of the order afterwards
  const char* field;  // python3-dbf's field the order must follow
};

void PrintTo(const SortCase& c, std::ostream* os) {
  *os << "column " << c.column << " " << c.letter;
}

class SortingBy : public ::testing::TestWithParam<SortCase> {};

// The order follows the column's values as python3-dbf reads them, in the direction chosen.
TEST_P(SortingBy, FollowsTheColumnsValues) {
  const SortCase& c = GetParam();
  DemoBrowse demo;
  std::vector<uint32_t> order;
  std::string key;
  demo.run([&](QDialog&) {
    demo.menu(c.column, c.letter);
    key = demo.area().indexes().order_definition()->key;
    order = shown(demo.area());
  });
  EXPECT_EQ(key, c.key);
  ChildResult r = run_child(
      "/usr/bin/python3", {"-c",
                           "import sys, dbf\n"
                           "t = dbf.Table(sys.argv[1], codepage='cp1250')\n"
                           "t.open(dbf.READ_ONLY)\n"
                           "order = [int(n) for n in sys.argv[3].split()]\n"
                           "values = [t[n - 1][sys.argv[2]] for n in order]\n"
                           "want = sorted(values, reverse=sys.argv[4] == 'S')\n"
                           "print('ok' if values == want and len(order) == len(t) else 'wrong')\n",
                           demo.table_path(), c.field,
                           [&] {
                             std::string s;
                             for (uint32_t n : order) s += std::to_string(n) + " ";
                             return s;
                           }(),
                           std::string(1, c.letter)});
  EXPECT_EQ(r.out, "ok\n") << r.err;
}

INSTANTIATE_TEST_SUITE_P(DemoTable, SortingBy,
                         ::testing::Values(SortCase{3, 'U', "suma", "suma"},
                                           SortCase{3, 'S', "suma", "suma"},
                                           SortCase{5, 'U', "aktiv", "aktiv"},
                                           SortCase{4, 'S', "dtos(datum)", "datum"}));

// Only marked shown with nothing marked: the view is empty, and a sorting still builds its index.
TEST(Sorting, AnEmptyViewSortsToo) {
  DemoBrowse demo;
  demo.run([&](QDialog&) {
    demo.menu(1, 'I');
    EXPECT_TRUE(demo.area().eof());
    demo.menu(7, 'U');
    EXPECT_EQ(demo.area().indexes().order_definition()->key, "csx(LEFT(popis, 50))");
    EXPECT_TRUE(shown(demo.area()).empty());
  });
}

TEST(Sorting, AColumnWithItsTagSortsByTheTagInTheDirectionChosen) {
  DemoBrowse demo;
  demo.run([&](QDialog&) {
    demo.menu(1, 'S');
    EXPECT_EQ(demo.area().order(), "KOD");
    EXPECT_EQ(zarn::browse::text_row(zarn::browse::row::kDirection), "DESCENDING");
    std::vector<uint32_t> order = shown(demo.area());
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), demo.area().table().record_count());
    // A marking afterwards works in the base order and leaves this order and the record.
    demo.area().go_to(2000);
    demo.menu(1, 'P', {entry("P001")});
    EXPECT_EQ(demo.area().order(), "KOD");
    EXPECT_EQ(shown(demo.area()).front(), demo.area().table().record_count());
    EXPECT_EQ(demo.area().recno(), 2000u);
  });
  EXPECT_EQ(demo.marked(), demo.python_selects("r.kod.startswith('P001')"));
}

TEST(OnlyMarkedView, ShowsTheMarkedAndStaysSoWhenSortedByATaggedColumn) {
  DemoBrowse demo;
  std::set<uint32_t> expected;
  demo.run([&](QDialog&) {
    demo.menu(1, 'P', {entry("P002")});
    demo.menu(1, 'I');
    EXPECT_TRUE(zarn::browse::flag(zarn::browse::row::kOnlyMarked));
    std::vector<uint32_t> view = shown(demo.area());
    expected = demo.python_selects("r.kod.startswith('P002')");
    EXPECT_EQ(std::set<uint32_t>(view.begin(), view.end()), expected);
    // The record F1 started on (the first, not marked) is not in the view: the last one is current.
    ASSERT_FALSE(view.empty());
    EXPECT_EQ(demo.area().recno(), view.back());
    // A module's command unmarks a record of the view: the browse put back after it stands on
    // the view's last record, not on the one that left it.
    const uint32_t unmarked = view[1];
    demo.area().go_to(unmarked);
    const zarn::browse::Remembered was = zarn::browse::remember();
    demo.area().table().recall();
    zarn::browse::navrat(was);
    expected.erase(unmarked);
    view = shown(demo.area());
    EXPECT_EQ(std::set<uint32_t>(view.begin(), view.end()), expected);
    EXPECT_EQ(demo.area().recno(), view.back());
    // Sorting by a column with its own tag: the tag would show every record, so the temporary
    // index is built again on the column, for the marked records.
    demo.menu(2, 'S');
    const auto* def = demo.area().indexes().order_definition();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->key, "csx(nazov)");
    EXPECT_EQ(def->filter, "DELETED()");
    view = shown(demo.area());
    EXPECT_EQ(std::set<uint32_t>(view.begin(), view.end()), expected);
    // All shown again: the same key, no condition.
    demo.menu(1, 'V');
    EXPECT_FALSE(zarn::browse::flag(zarn::browse::row::kOnlyMarked));
    EXPECT_EQ(shown(demo.area()).size(), demo.area().table().record_count());
  });
  EXPECT_EQ(demo.marked(), expected);
}

// A condition that compares a number and also holds commas between a function's arguments:
// the rewrite leaves the arguments alone and the sorting keeps the condition's records.
TEST(Sorting, KeepsTheOrdersConditionWithCommasBetweenArguments) {
  DemoBrowse demo;
  demo.area().indexes().create_tag({"plus", "upper(kod)", "suma=125 .AND. SUBSTR(kod,1,2)=\"P0\""});
  std::vector<uint32_t> view;
  demo.run([&](QDialog&) {
    demo.area().set_order("plus");
    demo.area().go_top();
    demo.menu(7, 'U');
    EXPECT_EQ(demo.area().indexes().order_definition()->filter,
              "suma=125 .AND. SUBSTR(kod,1,2)=\"P0\"");
    view = shown(demo.area());
  });
  EXPECT_EQ(std::set<uint32_t>(view.begin(), view.end()), demo.python_selects("r.suma == 125"));
}

}  // namespace
}  // namespace filters_test
