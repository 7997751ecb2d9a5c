// The rules under the marking and the sorting as tables of cases: the decimal-comma reading of a
// filter condition, the pattern match, the key of a sorting, the marked-records clause, the
// records a selection hits.
#include <gtest/gtest.h>

#include "shell/filters/decimal_comma.h"
#include "shell/filters/marking_rules.h"
#include "shell/filters/temp_index.h"

namespace zarn::filters {
namespace {

struct TextCase {
  const char* in;
  const char* out;
};

TEST(DecimalComma, OnlyANumberRightAfterAComparisonIsRead) {
  const TextCase cases[] = {
      {"suma=12,5", "suma=12.5"},
      {"suma = 12,5", "suma = 12.5"},
      // A comma elsewhere in the same condition stays what it is.
      {"suma=12,5 .AND. SUBSTR(kod,1,2)=\"01\"", "suma=12.5 .AND. SUBSTR(kod,1,2)=\"01\""},
      {"suma=125 .AND. SUBSTR(kod,1,2)=\"01\"", "suma=125 .AND. SUBSTR(kod,1,2)=\"01\""},
      {"suma=1 .AND. cena>=0,5 .AND. zlava<-1,25", "suma=1 .AND. cena>=0.5 .AND. zlava<-1.25"},
      {"suma=1 .AND. cena<>2,5", "suma=1 .AND. cena<>2.5"},
      // A quoted text keeps its commas.
      {"suma=1 .AND. nazov=\"a=1,5\"", "suma=1 .AND. nazov=\"a=1,5\""},
      // The established test: the first "," after the first "=", a digit right after that "=".
      {"SUBSTR(kod,1,2)=\"01\" .AND. suma=12,5", "SUBSTR(kod,1,2)=\"01\" .AND. suma=12,5"},
      {"kod=\"01\" .AND. suma=12,5", "kod=\"01\" .AND. suma=12,5"},
      {"suma>12,5", "suma>12,5"},
      {"", ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(decimal_comma(c.in), c.out) << c.in;
}

TEST(Strcomp, QuestionMarksMatchAnyCharacterAndTheTextMayGoOn) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  };
  const Case cases[] = {
      {"A?C", "ABC", true}, {"A?C", "AXCD", true}, {"A?C", "AC", false}, {"A?C", "ABD", false},
      {"", "ABC", true},    {"???", "AB", true},   {"AB", "A", false},   {"ab", "AB", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(strcomp(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}

TEST(SortKey, TextsLongerThanFiftyCharactersSortByTheirFirstFifty) {
  FilterColumn text;
  text.expression = "popis";
  EXPECT_EQ(sort_key(text, 80), "csx(LEFT(popis, 50))");
  EXPECT_EQ(sort_key(text, 50), "csx(popis)");
  FilterColumn number;
  number.kind = ColumnKind::kNumber;
  number.expression = "suma";
  EXPECT_EQ(sort_key(number, 12), "suma");
}

TEST(MarkedClause, TheClauseAndItsConjunctionLeaveTheFront) {
  const TextCase cases[] = {
      {"DELETED() .AND. (suma > 0)", "(suma > 0)"},
      {"deleted() .and. suma > 0", "suma > 0"},
      {"DELETED()", ""},
      {"suma > 0 .AND. DELETED()", "suma > 0 .AND. DELETED()"},
      {"", ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(without_marked_clause(c.in), c.out) << c.in;
}

expr::Value number(double n) { return expr::Value::numeric(n); }

TEST(Selection, NumbersCountRoundedToTheColumnsDecimals) {
  Selection widen = by_value(ColumnKind::kNumber, false, number(100), number(200), 2);
  EXPECT_TRUE(widen.marks);
  EXPECT_TRUE(widen.hits(number(99.996))) << "99.996 counts as 100.00";
  EXPECT_FALSE(widen.hits(number(99.994)));
  EXPECT_TRUE(widen.hits(number(200.004)));
  Selection narrow = by_value(ColumnKind::kNumber, true, number(100), number(200), 2);
  EXPECT_FALSE(narrow.marks);
  EXPECT_TRUE(narrow.hits(number(99.99))) << "narrowing unmarks what lies outside";
  EXPECT_FALSE(narrow.hits(number(150)));
}

TEST(Selection, LogicalEntriesOfCharactersAndSubstring) {
  const expr::Value yes = expr::Value::boolean(true), no = expr::Value::boolean(false);
  struct Case {
    bool substring, narrowing;
    const char* entry;
    bool acts, marks, hits_true, hits_false;
  };
  const Case cases[] = {
      {false, false, "A", true, true, true, false}, {false, false, "N", true, true, false, true},
      {false, false, "?", true, true, true, true},  {false, true, "?", true, false, false, false},
      {false, true, "X", true, false, true, true},  {true, false, "A", true, true, true, false},
      {true, false, "", true, true, false, true},   {true, true, "N", true, false, true, false},
      {true, true, "A", true, false, false, true},  {true, false, "X", false, true, false, false},
  };
  for (const Case& c : cases) {
    Selection s = c.substring ? by_substring(ColumnKind::kLogical, c.narrowing, c.entry)
                              : by_characters(ColumnKind::kLogical, c.narrowing, c.entry);
    std::string what = std::string(c.substring ? "substring " : "characters ") +
                       (c.narrowing ? "narrowing " : "") + c.entry;
    ASSERT_EQ(bool(s.hits), c.acts) << what;
    if (!c.acts) continue;
    EXPECT_EQ(s.marks, c.marks) << what;
    EXPECT_EQ(s.hits(yes), c.hits_true) << what;
    EXPECT_EQ(s.hits(no), c.hits_false) << what;
  }
}

}  // namespace
}  // namespace zarn::filters
