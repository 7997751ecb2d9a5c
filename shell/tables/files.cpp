#include "shell/tables/files.h"

#include "runtime/error/runtime_error.h"
#include "shell/core/session.h"
#include "shell/util/text.h"

namespace zarn::tables {

namespace {

runtime::disk::Disk& disk() { return publics().disk(); }

bool hosted() {
  const Value& v = publics().zarn(21);
  return v.type == expr::Type::kLogical && v.logical;
}

std::pair<std::string, std::string> split_extension(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {path, ""};
  return {path.substr(0, dot), path.substr(dot)};
}

runtime::disk::File open_new(const std::string& path) { return disk().create_new_file(path); }

}  // namespace

std::string existsub(std::string_view sb, std::string_view ptx) {
  const std::string dir = ptx.empty() ? publics().pathik(7) : std::string(ptx);
  const std::string name(sb);
  if (!split_extension(name).second.empty()) return disk().exists(dir + name) ? upper(dir + name) : std::string();
  std::vector<std::string> tries;
  if (hosted()) tries = {"c" + name + ".jpg", "c" + name + ".bmp"};
  tries.push_back(name + ".jpg");
  tries.push_back(name + ".bmp");
  for (const std::string& t : tries)
    if (disk().exists(dir + t)) return upper(dir + t);
  return {};
}

std::optional<PlainFile> vytvorfl(const std::string& sbx, int mode) {
  try {
    if (!disk().exists(sbx)) return PlainFile{sbx, open_new(sbx)};
    if (mode == 1) {
      disk().remove_file(sbx);
      return PlainFile{sbx, open_new(sbx)};
    }
    if (mode == 0 || mode == -2) {
      auto file = runtime::disk::File::open(disk().host_path(sbx).string(), runtime::disk::OpenMode::kReadWrite);
      file.truncate(0);
      return PlainFile{sbx, std::move(file)};
    }
    const auto [base, ext] = split_extension(sbx);
    for (int n = 1; n <= 9999; ++n) {
      const std::string candidate = base + "_" + std::to_string(n) + ext;
      if (!disk().exists(candidate)) return PlainFile{candidate, open_new(candidate)};
    }
  } catch (const runtime::RuntimeError&) {
  }
  return std::nullopt;
}

}  // namespace zarn::tables
