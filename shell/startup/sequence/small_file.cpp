#include "shell/startup/sequence/small_file.h"

#include "runtime/disk/host_file.h"
#include "runtime/error/runtime_error.h"
#include "shell/core/session.h"

namespace zarn::startup {

namespace {
constexpr uint64_t kLimit = 1 << 20;  // a settings file, never a table
}

std::optional<std::string> read_small_file(const std::string& shell_path) {
  try {
    runtime::disk::Disk& disk = publics().disk();
    if (!disk.exists(shell_path) || disk.is_directory(shell_path)) return std::nullopt;
    runtime::disk::File f = runtime::disk::File::open(disk.host_path(shell_path).string(), runtime::disk::OpenMode::kReadOnly);
    std::string text(static_cast<std::size_t>(std::min(f.size(), kLimit)), '\0');
    text.resize(f.read_at(text.data(), text.size(), 0));
    return text;
  } catch (const runtime::RuntimeError&) {
    return std::nullopt;
  }
}

}  // namespace zarn::startup
