#include "shell/search/record_match.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "shell/util/text.h"

namespace zarn::search {
namespace {

// Two texts of one length, equal when case is ignored (code page 1250 letters included).
bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && upper(a.substr(i, 1)) != upper(b.substr(i, 1))) return false;
  return true;
}

}  // namespace

std::string trimmed_search_text(const std::string& text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

RecordMatch::RecordMatch(const SearchColumn& column, const expr::Value& value)
    : type_(static_cast<char>(std::toupper(static_cast<unsigned char>(column.type)))), wanted_(value) {
  if (type_ == 'C' || type_ == 'N' || type_ == 'Z' || type_ == 'D' || type_ == 'L')
    value_of_ = expr::Expression::compile(column.expression);
  if (type_ == 'C') needle_ = trimmed_search_text(value.type == expr::Type::kCharacter ? value.text : std::string());
  if (type_ == 'L') wanted_true_ = value.type == expr::Type::kCharacter && upper(trim(value.text)) == "A";
}

bool RecordMatch::matches(expr::Context& ctx) const {
  if (value_of_.empty()) return true;
  const expr::Value& v = value_of_.evaluate_ref(ctx);
  if (v.null) return false;
  switch (type_) {
    case 'C':
      return v.type == expr::Type::kCharacter && v.text.size() >= needle_.size() &&
             same_ignoring_case(std::string_view(v.text).substr(0, needle_.size()), needle_);
    case 'N':
    case 'Z':
      return v.type == expr::Type::kNumeric && wanted_.type == expr::Type::kNumeric && !wanted_.null &&
             std::fabs(v.number - wanted_.number) <= 1e-9 * std::max(1.0, std::fabs(wanted_.number));
    case 'D':
      return v.type == expr::Type::kDate && wanted_.type == expr::Type::kDate && !wanted_.null &&
             v.stamp == wanted_.stamp;
    case 'L':
      return v.type == expr::Type::kLogical && v.logical == wanted_true_;
    default:
      return true;
  }
}

}  // namespace zarn::search
