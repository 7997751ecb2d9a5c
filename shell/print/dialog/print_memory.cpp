/*
 * The prefix test on reading and the pattern on writing cover the same family of names, so what
 * one call saves the next can take back.
 */
#include "shell/print/dialog/print_memory.h"

#include "runtime/expr/mem_file.h"

namespace zarn::print {

namespace {
constexpr std::string_view kPrefix = "PRINT_";

// The size test turns down the bare prefix: "PRINT_" fails, "PRINT_1" passes. The comparison is
// case-sensitive.
bool print_name(std::string_view name) {
  return name.size() > kPrefix.size() && name.substr(0, kPrefix.size()) == kPrefix;
}
}  // namespace

size_t restore_print_memory(const std::string& host_path, expr::VariableRegistry& vars) {
  return expr::restore_variables(host_path, vars, [](std::string_view name, expr::Type type) {
    const bool plain = type == expr::Type::kCharacter || type == expr::Type::kNumeric ||
                       type == expr::Type::kLogical || type == expr::Type::kDate;
    return plain && print_name(name);
  });
}

void save_print_memory(const std::string& host_path, const expr::VariableRegistry& vars) {
  expr::save_variables(host_path, vars, expr::names_like("PRINT_*"));
}

}  // namespace zarn::print
