#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/error/runtime_error.h"

namespace {

using runtime::RuntimeError;
using runtime::error_text;
namespace error = runtime::error;

TEST(ErrorTable, NamesAreUniqueIdentifiersAndTextsEndAsSentences) {
  std::set<std::string_view> names;
  for (const error::ErrorInfo& e : error::kErrors) {
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_EQ(e.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string_view::npos) << e.name;
    ASSERT_FALSE(e.text.empty()) << e.number;
    EXPECT_EQ(e.text.back(), '.') << e.number;
    size_t place = e.text.find("{}");
    if (place != std::string_view::npos) {
      EXPECT_EQ(e.text.find("{}", place + 1), std::string_view::npos) << e.number;
    }
    EXPECT_EQ(error::find(e.number), &e);
  }
  EXPECT_EQ(error::find(0), nullptr);
}

TEST(ErrorTable, TextsPutTheNameInOrLeaveItsPlaceOut) {
  struct Case {
    int number;
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {error::kVariableNotFound, "CISLO", "Variable 'CISLO' is not found."},
      {error::kVariableNotFound, "", "Variable is not found."},
      {error::kFileNotFound, "A.prg", "File 'A.prg' does not exist."},
      {error::kFileNotFound, "", "File does not exist."},
      {error::kNotAnArray, "X", "'X' is not an array."},
      {error::kNotAnArray, "", "Is not an array."},
      {error::kNumericOverflow, "ignored", "Numeric overflow. Data was lost."},
      {4242, "", "Error 4242."},
  };
  for (const Case& c : cases) EXPECT_EQ(error_text(c.number, c.name), c.text) << c.number << " " << c.name;
}

TEST(RuntimeError, WhatHasNumberTextAndDetail) {
  RuntimeError plain(error::kNotATable, "C:\\A.DBF: header offset 0");
  EXPECT_STREQ(plain.what(), "error 15: Not a table. (C:\\A.DBF: header offset 0)");
  RuntimeError named(error::kVariableNotFound, {}, "MENO");
  EXPECT_STREQ(named.what(), "error 12: Variable 'MENO' is not found.");
  EXPECT_EQ(named.name(), "MENO");
  EXPECT_EQ(named.text(), "Variable 'MENO' is not found.");
  EXPECT_EQ(named.detail(), "");
}

}  // namespace
