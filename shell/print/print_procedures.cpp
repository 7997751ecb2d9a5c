#include "shell/print/print_procedures.h"

#include "shell/print/ge_acron.h"
#include "shell/print/tlacacro.h"

namespace zarn::print {

namespace {

// Arguments that are missing or of another type take their defaults.
std::string text_arg(std::span<const Value> args, size_t i) {
  return i < args.size() && args[i].type == expr::Type::kCharacter ? args[i].text : std::string();
}
double number_arg(std::span<const Value> args, size_t i) {
  return i < args.size() && args[i].type == expr::Type::kNumeric ? args[i].number : 0;
}
bool logical_arg(std::span<const Value> args, size_t i) {
  return i < args.size() && args[i].type == expr::Type::kLogical && args[i].logical;
}

}  // namespace

void register_print_procedures(core::Procedures& procs) {
  procs.add(kTlacacro, [](std::span<const Value> args) {
    TlacacroArgs a;
    a.naz = text_arg(args, 0);
    a.vx = number_arg(args, 1);
    a.strn = static_cast<int>(number_arg(args, 2));
    a.tx1 = text_arg(args, 3);
    a.tx2 = text_arg(args, 4);
    a.tx3 = text_arg(args, 5);
    tlacacro(a);
  });
  procs.add(kGeAcron, [](std::span<const Value> args) { ge_acron(logical_arg(args, 0), logical_arg(args, 1)); });
}

}  // namespace zarn::print
