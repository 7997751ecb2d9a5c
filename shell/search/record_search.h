// The search of the browse's search dialog (its OK): through the column's own index tag when the
// table has an order, else record by record in the table's current order and filter, from the
// record after the current one to the end and then from the first record up to the current one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/expr/context.h"
#include "runtime/workarea/work_area.h"
#include "shell/search/record_match.h"

namespace zarn::search {

enum class Found {
  kRecord,    // record by record: the pointer stands on the record found
  kByTag,     // the browse is in the column's order, on the record found or the nearest key
  kOnlyThis,  // nothing else: the pointer is back on the current record, which matches
  kNothing,   // nothing: the pointer is back on the current record
};

// The name of the variable that holds the search value in a search key.
inline constexpr std::string_view kSearchVariable = "stk";

// What stays of the current order's FOR condition once the column's order, with its own FOR
// condition `tag_for`, is set: without that condition at its beginning and the ".AND." after
// it. Nothing when a tag of that order would show other records than the browse does (the
// condition goes on with anything but ".AND.", an ".OR." above all).
std::optional<std::string> condition_left(const std::string& tag_for, const std::string& remembered);

// The key to seek: the column order's key expression with the search variable in place of the
// column's expression (upper case; "fun...(x)" taken as x) and "CSX(" as the modules' search
// form "CSXF5(". Nothing when the column's expression does not occur in the key.
std::optional<std::string> search_key_text(const std::string& key, const std::string& column_expression);

// Two conditions that must both hold; either alone when the other is empty.
std::string joined_condition(const std::string& a, const std::string& b);

// Runs the search on `area`, which ctx's current area must be. A key that needs the modules'
// CSXF5 while none is registered is searched record by record too.
Found search_record(runtime::workarea::WorkArea& area, const SearchColumn& column, const expr::Value& value,
                    expr::Context& ctx);

// The column's tag as its order's name: without any "/", trimmed; "" for none.
std::string search_tag(const std::string& tag);

}  // namespace zarn::search
