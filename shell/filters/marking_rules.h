// Which records an entry of the marking dialogs hits: the rules of "by value or interval",
// "by characters" and "by substring" for each kind of column. A rule is a test of the column's
// value on one record, so that what the user typed stays data and is only ever compared.
// Widening marks the records a selection hits; narrowing unmarks them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/expr/value.h"

namespace zarn::filters {

// The kinds of column: "N" and "Z" are numbers, "D" dates, "L" logical, anything else text.
enum class ColumnKind { kNumber, kDate, kLogical, kText };
ColumnKind kind_of(std::string_view type_letter);

// The records an operation hits, and whether it marks (widening) or unmarks (narrowing) them.
// A selection without a test does nothing.
struct Selection {
  bool marks = true;
  std::function<bool(const expr::Value& value)> hits;
};

// Pattern match: every character of the pattern is "?" or the text's character at its place;
// the text may go on beyond the pattern.
bool strcomp(std::string_view pattern, std::string_view text);

// By value or interval. Numbers are compared rounded to `decimals` places; from and to are
// both included. For a text column `from` is the entry (to is not used); for a logical one it is
// the answer.
Selection by_value(ColumnKind kind, bool narrowing, const expr::Value& from, const expr::Value& to,
                   int decimals);
// By characters and by substring over the value as the column shows it (formatted with its
// mask, upper case); `entry` trimmed and upper case. For logical columns the value itself.
Selection by_characters(ColumnKind kind, bool narrowing, const std::string& entry);
Selection by_substring(ColumnKind kind, bool narrowing, const std::string& entry);

}  // namespace zarn::filters
