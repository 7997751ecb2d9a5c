// What the index commands of dbftool share: the order named on the command line (a tag of the
// structural index or an .idx file) and search keys typed as text.
#pragma once

#include <memory>
#include <string>

#include "runtime/dbf/table.h"
#include "runtime/expr/value.h"
#include "runtime/index/table_indexes.h"

namespace dbftool {

// The table's indexes with the order set: TAG, or FILE.IDX (opened for the purpose).
std::unique_ptr<runtime::index::TableIndexes> indexes_in_order(runtime::dbf::Table& table,
                                                               const std::string& order,
                                                               const std::string& index_file = {});

// A key typed on the command line as a value of the order's key type: text (UTF-8), a number,
// a date as YYYY-MM-DD or YYYYMMDD, a logical as T/F. Error 11 when it is none.
zarn::expr::Value typed_key(const runtime::index::TableIndexes& indexes, const std::string& text);

}  // namespace dbftool
