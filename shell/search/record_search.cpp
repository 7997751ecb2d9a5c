#include "shell/search/record_search.h"

#include "runtime/expr/expression.h"
#include "runtime/expr/functions.h"
#include "shell/core/private_variables.h"
#include "shell/util/text.h"

namespace zarn::search {
namespace {

using runtime::workarea::WorkArea;

std::string left_trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

bool begins_with(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && upper(text.substr(0, start.size())) == upper(start);
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

const runtime::index::TagDefinition* tag_named(const std::vector<runtime::index::TagDefinition>& tags,
                                               const std::string& name) {
  for (const auto& t : tags)
    if (upper(trim(t.name)) == upper(name)) return &t;
  return nullptr;
}

// After the last record: the end of the file, as the pointer stood.
void go_end(WorkArea& a) {
  a.go_bottom();
  if (!a.eof()) a.skip(1);
}

// The value the key is built from: a character value without its trailing blanks, so that a
// short search text finds the keys it begins.
expr::Value key_value(const SearchColumn& column, const expr::Value& value) {
  if (std::toupper(static_cast<unsigned char>(column.type)) == 'C' && value.type == expr::Type::kCharacter)
    return expr::Value::character(trimmed_search_text(value.text));
  return value;
}

Found search_by_tag(WorkArea& a, const std::string& tag, const std::string& key_text, const std::string& left,
                    const RecordMatch& match, const SearchColumn& column, const expr::Value& value,
                    expr::Context& ctx) {
  if (a.eof()) a.go_top();
  std::string filter = a.filter();
  a.set_order(tag);
  // The browse shows the same records as before: what the old order's FOR held beyond the
  // new one's becomes part of the filter.
  std::string combined = joined_condition(left, filter);
  if (combined != filter) a.set_filter(combined);
  a.skip(1);
  if (!a.eof() && match.matches(ctx)) return Found::kByTag;
  expr::Value key;
  {
    core::PrivateVariables scope(*ctx.variables, {kSearchVariable});
    ctx.variables->set(kSearchVariable, key_value(column, value));
    key = expr::Expression::compile(key_text).evaluate(ctx);
  }
  a.seek(key, {.near = true, .exact = false});
  if (a.eof()) a.go_bottom();
  return Found::kByTag;
}

}  // namespace

std::string search_tag(const std::string& tag) {
  std::string t = tag;
  std::erase(t, '/');
  return trim(t);
}

std::optional<std::string> condition_left(const std::string& tag_for_in, const std::string& remembered_in) {
  std::string tag_for = trim(tag_for_in), remembered = trim(remembered_in);
  if (tag_for.empty() || !begins_with(remembered, tag_for)) return remembered;
  std::string rest = left_trimmed(std::string_view(remembered).substr(tag_for.size()));
  if (rest.empty()) return rest;
  if (!begins_with(rest, ".AND.")) return std::nullopt;
  return left_trimmed(std::string_view(rest).substr(5));
}

std::optional<std::string> search_key_text(const std::string& key, const std::string& column_expression) {
  std::string column = upper(trim(column_expression));
  if (begins_with(column, "FUN")) {
    size_t open = column.find('('), close = column.rfind(')');
    if (open != std::string::npos && close != std::string::npos && close > open)
      column = trim(column.substr(open + 1, close - open - 1));
  }
  std::string text = upper(key);
  if (column.empty() || text.find(column) == std::string::npos) return std::nullopt;
  replace_all(text, column, upper(kSearchVariable));
  replace_all(text, "CSX(", "CSXF5(");
  return text;
}

std::string joined_condition(const std::string& a_in, const std::string& b_in) {
  std::string a = trim(a_in), b = trim(b_in);
  if (a.empty()) return b;
  if (b.empty()) return a;
  return "(" + a + ") .AND. (" + b + ")";
}

Found search_record(WorkArea& a, const SearchColumn& column, const expr::Value& value, expr::Context& ctx) {
  RecordMatch match(column, value);
  const uint32_t start = a.eof() ? 0 : a.recno();

  std::string tag = search_tag(column.tag);
  if (!tag.empty() && a.indexes().has_order()) {
    const runtime::index::TagDefinition* now = a.indexes().order_definition();
    std::string remembered = now ? now->filter : std::string();
    auto tags = a.indexes().tags();
    const runtime::index::TagDefinition* def = tag_named(tags, tag);
    if (def) {
      std::optional<std::string> key = search_key_text(def->key, column.expression);
      std::optional<std::string> left = condition_left(def->filter, remembered);
      // CSXF5 is the modules' to give; a module without it is searched record by record.
      bool keyable = key && (key->find("CSXF5(") == std::string::npos ||
                             (ctx.functions && ctx.functions->find("CSXF5")));
      if (keyable && left) return search_by_tag(a, tag, *key, *left, match, column, value, ctx);
    } else {
      a.set_order(tag);  // a tag the table does not have: the run time's error
    }
  }

  if (start != 0)
    for (a.skip(1); !a.eof(); a.skip(1))
      if (match.matches(ctx)) return Found::kRecord;
  for (a.go_top(); !a.eof() && a.recno() != start; a.skip(1))
    if (match.matches(ctx)) return Found::kRecord;
  if (start == 0) {
    go_end(a);
    return Found::kNothing;
  }
  a.go_to(start);
  return match.matches(ctx) ? Found::kOnlyThis : Found::kNothing;
}

}  // namespace zarn::search
