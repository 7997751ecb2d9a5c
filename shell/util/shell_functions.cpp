#include "shell/util/shell_functions.h"

#include <cmath>
#include <memory>

#include "runtime/expr/error.h"
#include "shell/util/collation_key.h"

namespace zarn {

namespace {

const std::string& text_argument(std::span<const expr::Value> args, std::size_t i) {
  if (args[i].type != expr::Type::kCharacter || args[i].null) expr::raise(expr::kInvalidArgument);
  return args[i].text;
}

int field_argument(std::span<const expr::Value> args) {
  const expr::Value& n = args[1];
  if (n.type != expr::Type::kNumeric || n.null || n.number < 1 || n.number > kScrambleFields ||
      n.number != std::floor(n.number)) {
    expr::raise(expr::kInvalidArgument);
  }
  return static_cast<int>(n.number);
}

}  // namespace

void register_shell_functions(expr::FunctionRegistry& functions, ShellFunctionSources sources) {
  auto src = std::make_shared<const ShellFunctionSources>(std::move(sources));
  functions.add("csx", 1, 1, [src](expr::Context&, std::span<const expr::Value> args, expr::Value& out) {
    out.set_text(csx(text_argument(args, 0), *src->xtabs));
  });
  functions.add("zahes", 2, 2, [src](expr::Context&, std::span<const expr::Value> args, expr::Value& out) {
    out.set_text(zahes(text_argument(args, 0), field_argument(args), src->table_code_page(), src->shifts));
  });
  functions.add("odhes", 2, 3, [src](expr::Context&, std::span<const expr::Value> args, expr::Value& out) {
    const bool from_template = args.size() == 3 && args[2].type == expr::Type::kLogical && args[2].logical;
    const int code_page = from_template ? src->template_code_page() : src->table_code_page();
    out.set_text(odhes(text_argument(args, 0), field_argument(args), code_page, src->shifts));
  });
}

}  // namespace zarn
