// Whether a record holds the value searched in a browse column: the one comparison of the
// record-by-record search and of `rovnake`.
//
//   "C"            the record's value cut to the length of the trimmed search value equals it,
//                  case ignored ("nov" finds "Novák" and "NOVÝ")
//   "N", "Z", "D"  the values are equal
//   "L"            the value equals (search value = "A")
//   other types    every record
#pragma once

#include <string>

#include "runtime/expr/context.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/value.h"

namespace zarn::search {

// A browse column as the descriptor gives it: robflt1, robflt2, robflt4.
struct SearchColumn {
  char type = 'C';
  std::string expression;
  std::string tag;  // "" or "/" for none
};

class RecordMatch {
 public:
  // Compiles the column's expression once; the search value is taken as the dialog gave it.
  RecordMatch(const SearchColumn& column, const expr::Value& value);
  // The record the context's current area stands on.
  bool matches(expr::Context& ctx) const;

 private:
  char type_;
  expr::Expression value_of_;
  expr::Value wanted_;
  std::string needle_;  // "C": the trimmed search value in upper case
  bool wanted_true_ = false;
};

// The search value of a character column: trailing blanks removed.
std::string trimmed_search_text(const std::string& text);

}  // namespace zarn::search
