// dbftool create FILE --structure JSON [--type 48|3] [--codepage 1250|852|895]
#include "runtime/error/runtime_error.h"
#include "runtime/tools/dbftool/command.h"
#include "runtime/tools/dbftool/json.h"
#include "runtime/tools/dbftool/record_json.h"

namespace dbftool {
namespace {

using runtime::RuntimeError;
namespace error = runtime::error;

int run_create(Args& args) {
  const std::string& path = args.need(0, "FILE");
  auto structure = args.option("structure");
  if (!structure) throw RuntimeError(error::kInvalidArgument, "missing --structure");
  Json list = parse_json(*structure);
  if (list.kind != Json::Kind::kArray)
    throw RuntimeError(error::kInvalidArgument, "--structure must be a JSON list of fields");
  std::vector<runtime::dbf::FieldSpec> defs;
  for (const Json& item : list.items) {
    const Json* name = item.find("name");
    const Json* type = item.find("type");
    if (!name || name->kind != Json::Kind::kString || !type || type->kind != Json::Kind::kString ||
        type->text.size() != 1)
      throw RuntimeError(error::kInvalidArgument, "every field needs a \"name\" and a one-letter \"type\"");
    runtime::dbf::FieldSpec def;
    def.name = name->text;
    def.type = type->text[0];
    if (const Json* w = item.find("width"); w && w->kind == Json::Kind::kNumber) def.width = static_cast<int>(w->number);
    if (const Json* d = item.find("decimals"); d && d->kind == Json::Kind::kNumber) def.decimals = static_cast<int>(d->number);
    if (const Json* b = item.find("binary"); b && b->kind == Json::Kind::kBool) def.binary = b->boolean;
    defs.push_back(def);
  }
  runtime::dbf::CreateOptions options;
  options.type_byte = static_cast<uint8_t>(args.integer("type", 48));
  options.code_page = static_cast<int>(args.integer("codepage", 1250));
  if (options.type_byte != 48 && options.type_byte != 3)
    throw RuntimeError(error::kInvalidArgument, "--type must be 48 or 3");
  if (options.code_page != 1250 && options.code_page != 852 && options.code_page != 895)
    throw RuntimeError(error::kInvalidArgument, "--codepage must be 1250, 852 or 895");
  runtime::dbf::Table::create(path, defs, options);
  return 0;
}

const Registrar kCreate{"create", "create FILE --structure JSON [--type 48|3] [--codepage 1250|852|895]",
                        {}, run_create};

}  // namespace
}  // namespace dbftool
