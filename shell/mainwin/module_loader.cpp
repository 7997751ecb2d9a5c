#include "shell/mainwin/module_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "runtime/error/runtime_error.h"
#include "shell/errors/conditions.h"

namespace zarn::mainwin {

namespace {

bool plain_code(std::string_view code) {
  return !code.empty() && std::all_of(code.begin(), code.end(),
                                      [](unsigned char c) { return std::isalnum(c) != 0; });
}

bool plain_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 || c == '_';
  });
}

std::string upper(std::string_view text) {
  std::string r(text);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// By host path: the same file is one library however its code was spelled.
std::map<std::string, std::unique_ptr<ModuleLibrary>>& loaded() {
  static std::map<std::string, std::unique_ptr<ModuleLibrary>> libraries;
  return libraries;
}

[[noreturn]] void refuse(const std::string& file, const std::string& why,
                         int number = runtime::error::kFileNotFound) {
  throw runtime::RuntimeError(number, why, file);
}

std::string in_directory(const std::string& program_dir, const std::string& file) {
  std::string dir = program_dir;
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir + file;
}

// The library of an existing file, loaded once.
const ModuleLibrary& load_library(const runtime::disk::Disk& disk, const std::string& shell_path,
                                  const std::string& file, std::string_view code) {
  const std::string host = disk.host_path(shell_path).string();
  if (auto it = loaded().find(host); it != loaded().end()) return *it->second;

  // RTLD_NODELETE: the library stays mapped even if something closes its handle.
  void* handle = dlopen(host.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  if (handle == nullptr) refuse(file, dlerror(), errors::kLibraryMissing);
  auto entry = reinterpret_cast<ModuleEntry>(dlsym(handle, kModuleEntryName));
  if (entry == nullptr)
    refuse(file, std::string("no entry ") + kModuleEntryName, errors::kEntryPointMissing);
  auto library = std::make_unique<ModuleLibrary>(ModuleLibrary{upper(code), host, entry});
  return *loaded().emplace(host, std::move(library)).first->second;
}

}  // namespace

std::string module_file_name(std::string_view code) {
  std::string name = "zarn";
  for (char c : code) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name + ".app";
}

const ModuleLibrary& load_module(const runtime::disk::Disk& disk, const std::string& program_dir,
                                 std::string_view code) {
  const std::string file = module_file_name(code);
  if (!plain_code(code)) refuse(file, "a module is named by its code alone");
  const std::string shell_path = in_directory(program_dir, file);
  if (!disk.exists(shell_path)) refuse(file, shell_path + " does not exist");
  return load_library(disk, shell_path, file, code);
}

const ModuleLibrary* load_addon(const runtime::disk::Disk& disk, const std::string& program_dir,
                                std::string_view name) {
  if (!plain_name(name)) return nullptr;
  std::string file(name);
  for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  file += ".app";
  const std::string shell_path = in_directory(program_dir, file);
  if (!disk.exists(shell_path)) return nullptr;
  return &load_library(disk, shell_path, file, name);
}

}  // namespace zarn::mainwin
