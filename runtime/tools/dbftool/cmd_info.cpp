// dbftool info FILE: the structure of a table as one JSON object.
#include <cstdio>

#include "runtime/tools/dbftool/command.h"
#include "runtime/tools/dbftool/json.h"
#include "runtime/tools/dbftool/record_json.h"

namespace dbftool {
namespace {

int run_info(Args& args) {
  auto table = open_for_reading(args.need(0, "FILE"));
  std::string out = "{\"type\": " + std::to_string(table->type_byte()) +
                    ", \"codepage\": " + std::to_string(table->code_page()) +
                    ", \"records\": " + std::to_string(table->record_count()) +
                    ", \"header_length\": " + std::to_string(table->header_length()) +
                    ", \"record_length\": " + std::to_string(table->record_length()) +
                    ", \"fields\": [";
  bool first = true;
  for (const auto& f : table->fields()) {
    if (f.system()) continue;
    if (!first) out += ", ";
    first = false;
    out += "{\"name\": " + json_quote(f.name) + ", \"type\": " + json_quote(std::string(1, f.type)) +
           ", \"width\": " + std::to_string(f.width) + ", \"decimals\": " + std::to_string(f.decimals) +
           "}";
  }
  out += "]}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}

const Registrar kInfo{"info", "info FILE", {}, run_info};

}  // namespace
}  // namespace dbftool
