// dbftool keys FILE --order TAG: one line per index entry in the order's direction, the key as
// stored (hex) and the record number.
#include <cstdio>

#include "runtime/error/runtime_error.h"
#include "runtime/index/key_forms.h"
#include "runtime/tools/dbftool/command.h"
#include "runtime/tools/dbftool/index_args.h"
#include "runtime/tools/dbftool/record_json.h"

namespace dbftool {
namespace {

int run_keys(Args& args) {
  auto table = open_for_reading(args.need(0, "FILE"));
  auto order = args.option("order");
  if (!order) throw runtime::RuntimeError(runtime::error::kInvalidArgument, "--order TAG is missing");
  if (auto extra = args.unused(); !extra.empty())
    throw runtime::RuntimeError(runtime::error::kInvalidArgument, "unknown option " + extra.front());
  auto indexes = indexes_in_order(*table, *order);
  std::string out;
  for (const auto& e : indexes->order_entries()) {
    out += runtime::index::hex_encode(e.key);
    out += ' ';
    out += std::to_string(e.recno);
    out += '\n';
    if (out.size() > 1 << 16) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

const Registrar kKeys{"keys", "keys FILE --order TAG", {}, run_keys};

}  // namespace
}  // namespace dbftool
