/*
 * Turns a dialog entry into a Selection, a test on one column value together with the direction of
 * the change. Each by_ function picks the test for the column's kind and states it as the records
 * to keep; widen_or_narrow then uses it as it is for marking or negates it for unmarking. The
 * tests capture their limits by value, so a Selection outlives the entry it was made from.
 */
#include "shell/filters/marking_rules.h"

#include "runtime/expr/number_text.h"
#include "shell/util/text.h"

namespace zarn::filters {
namespace {

// Widening marks what `hit` holds for; narrowing unmarks what `keep` does not hold for.
Selection widen_or_narrow(bool narrowing, std::function<bool(const expr::Value&)> keep) {
  if (!narrowing) return {true, std::move(keep)};
  // With an interval of 10 to 20, a value of 25 fails `keep`, so narrowing hits it and its mark is
  // removed.
  return {false, [keep = std::move(keep)](const expr::Value& v) { return !keep(v); }};
}

bool is_empty_text(const expr::Value& v) { return trim(v.text).empty(); }

}  // namespace

ColumnKind kind_of(std::string_view type_letter) {
  std::string t = upper(trim(type_letter));
  if (t == "N" || t == "Z") return ColumnKind::kNumber;
  if (t == "D") return ColumnKind::kDate;
  if (t == "L") return ColumnKind::kLogical;
  return ColumnKind::kText;
}

bool strcomp(std::string_view pattern, std::string_view text) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '?') continue;
    if (i >= text.size() || pattern[i] != text[i]) return false;
  }
  return true;
}

Selection by_value(ColumnKind kind, bool narrowing, const expr::Value& from, const expr::Value& to,
                   int decimals) {
  switch (kind) {
    case ColumnKind::kNumber: {
      double lo = from.number, hi = to.number;
      return widen_or_narrow(narrowing, [lo, hi, decimals](const expr::Value& v) {
        // With 2 decimals, 2.346 becomes 2.35 and is hit by the interval 2.35 to 2.35. When `from`
        // is greater than `to` nothing is hit, so narrowing unmarks every record tested.
        double r = expr::round_half_away(v.number, decimals);
        return r >= lo && r <= hi;
      });
    }
    case ColumnKind::kDate: {
      int64_t lo = from.stamp, hi = to.stamp;
      return widen_or_narrow(
          narrowing, [lo, hi](const expr::Value& v) { return v.stamp >= lo && v.stamp <= hi; });
    }
    case ColumnKind::kLogical: {
      bool answer = from.logical;
      return widen_or_narrow(narrowing,
                             [answer](const expr::Value& v) { return v.logical == answer; });
    }
    case ColumnKind::kText:
      break;
  }
  std::string entry = upper(trim(from.text));
  // An empty entry asks for blank values; as a prefix it would match every text.
  if (entry.empty()) return widen_or_narrow(narrowing, is_empty_text);
  return widen_or_narrow(
      narrowing, [entry](const expr::Value& v) { return upper(v.text).starts_with(entry); });
}

Selection by_characters(ColumnKind kind, bool narrowing, const std::string& entry) {
  if (kind != ColumnKind::kLogical)
    return widen_or_narrow(narrowing,
                           [entry](const expr::Value& v) { return strcomp(entry, upper(v.text)); });
  if (entry == "A")
    return widen_or_narrow(narrowing, [](const expr::Value& v) { return v.logical; });
  if (entry == "N")
    return widen_or_narrow(narrowing, [](const expr::Value& v) { return !v.logical; });
  // "?" keeps every record; any other answer marks none and, narrowing, unmarks all.
  bool all = entry == "?";
  return widen_or_narrow(narrowing, [all](const expr::Value&) { return all; });
}

Selection by_substring(ColumnKind kind, bool narrowing, const std::string& entry) {
  if (kind != ColumnKind::kLogical)
    return widen_or_narrow(narrowing, [entry](const expr::Value& v) {
      // An empty entry is found in every text: widening marks all records and narrowing unmarks
      // none.
      return upper(v.text).find(entry) != std::string::npos;
    });
  // Only "A", "N" and an empty entry count: widening marks the records whose value is
  // (entry = "A"), narrowing unmarks those whose value is (entry = "N").
  if (entry != "A" && entry != "N" && !entry.empty()) return {};
  // Narrowing hits the records to drop, hence the swapped letter: "A" unmarks the false values. An
  // empty entry marks the false values when widening and unmarks them when narrowing.
  bool value = narrowing ? entry == "N" : entry == "A";
  return {!narrowing, [value](const expr::Value& v) { return v.logical == value; }};
}

}  // namespace zarn::filters
