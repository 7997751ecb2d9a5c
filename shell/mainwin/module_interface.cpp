#include "shell/mainwin/module_interface.h"

#include "shell/core/guard.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/key_handlers.h"
#include "shell/mainwin/module_loader.h"
#include "shell/util/text.h"

namespace zarn::mainwin {
namespace {

// A public set for the time of a call and put back as it was, undefined included.
class PublicFor {
 public:
  PublicFor(std::string_view name, Value value) : name_(name) {
    if (const auto* v = publics().vars.find(name)) was_ = v->value;
    publics().vars.set(name, std::move(value));
  }
  ~PublicFor() {
    if (was_)
      publics().vars.set(name_, *was_);
    else
      publics().vars.release(name_);
  }
  PublicFor(const PublicFor&) = delete;
  PublicFor& operator=(const PublicFor&) = delete;

 private:
  std::string name_;
  std::optional<Value> was_;
};

const ModuleLibrary* addon_library(std::string_view name) {
  if (!publics().has_disk()) return nullptr;
  return load_addon(publics().disk(), publics().pathik(7), name);
}

}  // namespace

std::string main_procedure(std::string_view code) { return "zarn" + lower(code); }
std::string opener_of(std::string_view code) { return main_procedure(code) + "ot"; }
std::string menu_program_of(std::string_view code) { return "zob" + lower(code) + "mnu"; }

bool run_module(std::string_view code) {
  const ModuleLibrary* library = nullptr;
  core::guard([&] { library = &load_module(publics().disk(), publics().pathik(7), code); });
  if (library == nullptr) return false;

  const std::string main = main_procedure(library->code);
  PublicFor app_name("app_name", Value::character(library->code));
  PublicFor ret_name("ret_name", Value::character(main));
  core::ModuleProcedures scope(library->code);
  library->entry(scope);
  return core::frame(main, [&] { core::procedures().call(main); });
}

bool addon_present(std::string_view name) { return addon_library(name) != nullptr; }

std::optional<Value> run_addon(std::string_view name, std::span<const Value> args) {
  const ModuleLibrary* library = addon_library(name);
  if (library == nullptr) return std::nullopt;
  core::ModuleProcedures scope(library->code);
  library->entry(scope);
  return core::procedures().call(name, args);
}

void install_module_interface() {
  core::Procedures& procs = core::procedures();
  for (std::string_view name : kAddons) {
    if (procs.registered(name)) continue;
    const std::string addon(name);
    procs.add(
        name,
        [addon](std::span<const Value> args) {
          if (std::optional<Value> result = run_addon(addon, args)) return *result;
          if (addon == core::kGeCtf12) dialogs::nic();  // Ctrl+F12 without the program
          return Value::boolean(false);
        },
        core::Replace::kByModule);
  }
}

}  // namespace zarn::mainwin
