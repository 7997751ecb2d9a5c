#include "runtime/tools/dbftool/index_args.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/dbf/codepage.h"
#include "runtime/error/runtime_error.h"
#include "runtime/expr/value.h"

namespace dbftool {

using runtime::RuntimeError;
namespace error = runtime::error;

namespace {

bool is_idx(const std::string& s) {
  return s.size() > 4 && (s.substr(s.size() - 4) == ".idx" || s.substr(s.size() - 4) == ".IDX");
}

}  // namespace

std::unique_ptr<runtime::index::TableIndexes> indexes_in_order(runtime::dbf::Table& table,
                                                               const std::string& order,
                                                               const std::string& index_file) {
  auto ix = std::make_unique<runtime::index::TableIndexes>(table);
  if (!index_file.empty()) ix->open_index(index_file);
  if (is_idx(order)) {
    ix->open_index(order);
    ix->set_order_file(order);
  } else {
    ix->set_order(order);
  }
  return ix;
}

zarn::expr::Value typed_key(const runtime::index::TableIndexes& indexes, const std::string& text) {
  switch (indexes.order_key_type()) {
    case runtime::index::KeyType::kCharacter:
      return zarn::expr::Value::character(runtime::dbf::from_utf8(text, 1250));
    case runtime::index::KeyType::kNumeric: {
      char* end = nullptr;
      double d = std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0')
        throw RuntimeError(error::kInvalidArgument, "not a number: " + text);
      return zarn::expr::Value::numeric(d);
    }
    case runtime::index::KeyType::kDate: {
      std::string digits;
      for (char c : text)
        if (c != '-') digits += c;
      int y = 0, m = 0, d = 0;
      if (digits.size() != 8 || std::sscanf(digits.c_str(), "%4d%2d%2d", &y, &m, &d) != 3 ||
          !zarn::expr::valid_civil(y, m, d))
        throw RuntimeError(error::kInvalidArgument, "not a date (YYYY-MM-DD): " + text);
      return zarn::expr::Value::date(zarn::expr::julian_day(y, m, d));
    }
    case runtime::index::KeyType::kLogical: {
      if (text == "T" || text == "t" || text == "true") return zarn::expr::Value::boolean(true);
      if (text == "F" || text == "f" || text == "false") return zarn::expr::Value::boolean(false);
      throw RuntimeError(error::kInvalidArgument, "not a logical (T or F): " + text);
    }
  }
  throw RuntimeError(error::kInvalidArgument, text);
}

}  // namespace dbftool
