// dbftool eval EXPR [--table FILE [--recno N]] [--exact on|off]: the value of an expression as
// one JSON value (texts, numbers, dates "YYYY-MM-DD", date-times "YYYY-MM-DDTHH:MM:SS", logicals,
// null); an error is the one error line. Also the --for EXPR option of dump.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "runtime/dbf/codepage.h"
#include "runtime/dbf/decimal.h"
#include "runtime/error/runtime_error.h"
#include "runtime/expr/date_text.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/table_source.h"
#include "runtime/tools/dbftool/command.h"
#include "runtime/tools/dbftool/json.h"
#include "runtime/tools/dbftool/record_json.h"
#include "runtime/tools/dbftool/scan.h"

namespace dbftool {
namespace {

using namespace zarn::expr;

std::string value_json(const Value& v) {
  if (v.null) return "null";
  switch (v.type) {
    case Type::kCharacter: return json_quote(runtime::dbf::to_utf8(v.text, runtime::dbf::kShellCodePage));
    case Type::kNumeric: return v.currency ? runtime::dbf::units_text(v.units, 4) : json_number(v.number);
    case Type::kLogical: return v.logical ? "true" : "false";
    case Type::kDate: {
      if (v.stamp == 0) return "\"\"";
      std::string k = date_to_key(v.stamp);
      return "\"" + k.substr(0, 4) + "-" + k.substr(4, 2) + "-" + k.substr(6, 2) + "\"";
    }
    case Type::kDateTime: {
      if (v.stamp == 0) return "\"\"";
      std::string k = datetime_to_text(v.stamp, Settings{}, 1);
      return "\"" + k.substr(0, 4) + "-" + k.substr(4, 2) + "-" + k.substr(6, 2) + "T" + k.substr(8, 2) + ":" +
             k.substr(10, 2) + ":" + k.substr(12, 2) + "\"";
    }
  }
  return "null";
}

// The table's alias: its file name without the extension, as the run time opens it.
std::string alias_of(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Expressions come from the command line in UTF-8; the language works in 1250.
Expression compile_utf8(const std::string& text, const Settings& settings) {
  return Expression::compile(runtime::dbf::from_utf8(text, runtime::dbf::kShellCodePage), settings);
}

int run_eval(Args& args) {
  const std::string& text = args.need(0, "EXPR");
  Context ctx;
  if (auto exact = args.option("exact")) {
    if (*exact != "on" && *exact != "off")
      throw runtime::RuntimeError(runtime::error::kInvalidArgument, "--exact takes on or off, not " + *exact);
    ctx.settings.exact = *exact == "on";
  }
  std::unique_ptr<runtime::dbf::Table> table;
  std::unique_ptr<TableSource> source;
  std::unique_ptr<SingleArea> area;
  if (auto file = args.option("table")) {
    table = open_for_reading(*file);
    source = std::make_unique<TableSource>(*table);
    area = std::make_unique<SingleArea>(*source, alias_of(*file));
    ctx.areas = area.get();
    long long recno = args.integer("recno", 0);
    if (recno > 0) table->go_to(static_cast<uint32_t>(recno));
    else table->go_top();
  } else if (args.option("recno")) {
    throw runtime::RuntimeError(runtime::error::kInvalidArgument, "--recno needs --table");
  }
  if (auto extra = args.unused(); !extra.empty())
    throw runtime::RuntimeError(runtime::error::kInvalidArgument, "unknown option " + extra.front());
  Expression e = compile_utf8(text, ctx.settings);
  std::string line = value_json(e.evaluate(ctx)) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  return 0;
}

const Registrar kEval{"eval", "eval EXPR [--table FILE [--recno N]] [--exact on|off]", {}, run_eval};

// dump --for EXPR: only the records for which the condition is true.
struct ForFilter {
  TableSource source;
  SingleArea area;
  Context ctx;
  Expression condition;
  ForFilter(runtime::dbf::Table& table, const std::string& text)
      : source(table), area(source, alias_of(table.path())), condition(compile_utf8(text, ctx.settings)) {
    ctx.areas = &area;
  }
};

const ScanOptionRegistrar kFor{"for", [](const std::string& value, runtime::dbf::Table& table, Scan& scan) {
  auto filter = std::make_shared<ForFilter>(table, value);
  scan.filters.push_back([filter](runtime::dbf::Table&) { return filter->condition.test(filter->ctx); });
}};

}  // namespace
}  // namespace dbftool
