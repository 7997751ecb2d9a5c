// The procedures that the shell and the module applications call by name, and that command texts
// reach. A name that nobody registered runs the empty default: it does nothing and gives .T.,
// as a procedure without a return value does.
//
// Names are case blind. A qualified name "program.name" is the procedure `name` of a program:
// when a character variable `program` names a program ("proc_def" holds the module's program),
// the procedure `name` of that program is called; otherwise the entry registered as
// "program.name" itself. Procedures of one name that belong to different programs are distinct
// entries under their program ("invlabel.ukonc", "nastroj1.ukonc").
//
// The shell registers its procedures for the whole run. A module application's registrations
// are held by a ModuleProcedures for the time the module runs and removed when it returns; they
// never replace a shell procedure, unless the shell registered it as one that the module's own
// takes the place of.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "runtime/expr/command.h"
#include "shell/core/value.h"

namespace zarn::core {

using Procedure = std::function<Value(expr::Context& ctx, std::span<const Value> args)>;

// Adapters for procedures that take no context or give no value.
template <class F>
Procedure procedure(F f) {
  if constexpr (std::is_invocable_v<F, expr::Context&, std::span<const Value>>) {
    using R = std::invoke_result_t<F, expr::Context&, std::span<const Value>>;
    if constexpr (std::is_void_v<R>)
      return [f](expr::Context& ctx, std::span<const Value> args) {
        f(ctx, args);
        return Value::boolean(true);
      };
    else
      return [f](expr::Context& ctx, std::span<const Value> args) { return Value(f(ctx, args)); };
  } else if constexpr (std::is_invocable_v<F, std::span<const Value>>) {
    using R = std::invoke_result_t<F, std::span<const Value>>;
    if constexpr (std::is_void_v<R>)
      return [f](expr::Context&, std::span<const Value> args) {
        f(args);
        return Value::boolean(true);
      };
    else
      return [f](expr::Context&, std::span<const Value> args) { return Value(f(args)); };
  } else {
    using R = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<R>)
      return [f](expr::Context&, std::span<const Value>) {
        f();
        return Value::boolean(true);
      };
    else
      return [f](expr::Context&, std::span<const Value>) { return Value(f()); };
  }
}

enum class Replace { kNever, kByModule };

class Procedures {
 public:
  // A shell procedure. Registering a name twice is std::logic_error: one name, one procedure.
  void add(std::string_view name, Procedure p, Replace replace = Replace::kNever);
  template <class F>
  void add(std::string_view name, F f, Replace replace = Replace::kNever) {
    add(name, procedure(std::move(f)), replace);
  }
  void remove(std::string_view name);

  bool registered(std::string_view name) const;
  // Which of `names` nobody registered.
  std::vector<std::string> missing(std::span<const std::string_view> names) const;

  // Calls by name with the run's context; the call is a level of the call chain.
  Value call(std::string_view name, std::span<const Value> args = {});
  Value call(std::string_view name, std::initializer_list<Value> args) {
    return call(name, std::span<const Value>(args.begin(), args.size()));
  }
  Value call(std::string_view name, expr::Context& ctx, std::span<const Value> args);

  // What command texts find procedures in: the entries in force.
  const expr::ProcedureRegistry& table() const { return table_; }

 private:
  friend class ModuleProcedures;
  struct Entry {
    Procedure proc;
    std::string module;  // empty: the shell's
    Replace replace = Replace::kNever;
  };
  const Entry* resolve(std::string_view name, const expr::Context& ctx) const;
  void add_entry(std::string_view name, Entry entry);
  void remove_entry(std::string_view name, std::string_view module);
  void publish(const std::string& key);

  // Per name, the shell's entry first and a module's on top of it.
  std::unordered_map<std::string, std::vector<Entry>> entries_;
  expr::ProcedureRegistry table_;
};

// The procedures of this process.
Procedures& procedures();

// A module application's registrations, from its start until it returns.
class ModuleProcedures {
 public:
  explicit ModuleProcedures(std::string code, Procedures& procs = procedures());
  ~ModuleProcedures();
  ModuleProcedures(const ModuleProcedures&) = delete;
  ModuleProcedures& operator=(const ModuleProcedures&) = delete;

  // std::logic_error over a shell procedure that the module may not replace, or a name the
  // module registered already.
  void add(std::string_view name, Procedure p);
  template <class F>
  void add(std::string_view name, F f) {
    add(name, procedure(std::move(f)));
  }

 private:
  std::string code_;
  Procedures& procs_;
  std::vector<std::string> names_;
};

// Names under which the shell's lower layers call services that live above them.
inline constexpr std::string_view kHelpPdf = "help_pdf";  // Ctrl+F1: context help
inline constexpr std::string_view kIkona = "ikona";        // a shell path of a picture to its host file ("": none)
inline constexpr std::string_view kNastroj1 = "nastroj1";  // the browse toolbar: shown with .T., hidden with .F.
inline constexpr std::string_view kGeCtf12 = "ge_ctf12";   // Ctrl+F12: the installation's own check program
// The help topic of a form that has no focused control with a topic of its own (a Qt property).
inline constexpr const char* kHelpTopicProperty = "zarn_help_topic";

// The names that must be registered before the shell starts its work (the start-up check). The
// others have the empty default until the part that provides them registers them; each such part
// adds its names here.
inline constexpr std::string_view kRequiredProcedures[] = {kIkona, kHelpPdf};
// The shell's own procedures of this library: "ikona" through the session's disk.
void register_core_procedures(Procedures& procs = procedures());
// Throws std::logic_error naming every missing one.
void check_required(const Procedures& procs = procedures(),
                    std::span<const std::string_view> names = kRequiredProcedures);

}  // namespace zarn::core
