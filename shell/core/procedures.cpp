#include "shell/core/procedures.h"

#include <algorithm>
#include <stdexcept>

#include "shell/core/call_chain.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "runtime/error/runtime_error.h"

namespace zarn::core {
namespace {

std::string key_of(std::string_view name) { return expr::VariableRegistry::key(name); }

std::string trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

}  // namespace

void Procedures::add(std::string_view name, Procedure p, Replace replace) {
  auto& stack = entries_[key_of(name)];
  if (std::any_of(stack.begin(), stack.end(), [](const Entry& e) { return e.module.empty(); }))
    throw std::logic_error("the shell's procedure " + std::string(name) + " is registered already");
  stack.insert(stack.begin(), Entry{std::move(p), {}, replace});
  publish(key_of(name));
}

void Procedures::remove(std::string_view name) { remove_entry(name, {}); }

void Procedures::add_entry(std::string_view name, Entry entry) {
  const std::string key = key_of(name);
  auto& stack = entries_[key];
  for (const Entry& e : stack) {
    if (e.module == entry.module)
      throw std::logic_error("the module " + entry.module + " registered " + std::string(name) + " already");
    if (e.module.empty() && e.replace != Replace::kByModule)
      throw std::logic_error("a module may not replace the shell's procedure " + std::string(name));
  }
  stack.push_back(std::move(entry));
  publish(key);
}

void Procedures::remove_entry(std::string_view name, std::string_view module) {
  const std::string key = key_of(name);
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  std::erase_if(it->second, [&](const Entry& e) { return e.module == module; });
  if (it->second.empty()) entries_.erase(it);
  publish(key);
}

void Procedures::publish(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return table_.remove(key);
  table_.add(key, [key, proc = it->second.back().proc](expr::Context& ctx, std::span<const Value> args) {
    ChainLevel level(key);
    proc(ctx, args);
  });
}

bool Procedures::registered(std::string_view name) const { return entries_.contains(key_of(name)); }

std::vector<std::string> Procedures::missing(std::span<const std::string_view> names) const {
  std::vector<std::string> out;
  for (std::string_view n : names)
    if (!registered(n)) out.emplace_back(n);
  return out;
}

const Procedures::Entry* Procedures::resolve(std::string_view name, const expr::Context& ctx) const {
  const auto find = [&](const std::string& key) -> const Entry* {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second.back();
  };
  if (const auto dot = name.find('.'); dot != std::string_view::npos && ctx.variables != nullptr) {
    const expr::Variable* program = ctx.variables->find(name.substr(0, dot));
    if (program && !program->is_array && program->value.type == expr::Type::kCharacter) {
      const std::string owner = trimmed(program->value.text);
      if (!owner.empty())
        if (const Entry* e = find(key_of(owner + std::string(name.substr(dot))))) return e;
    }
  }
  return find(key_of(name));
}

Value Procedures::call(std::string_view name, std::span<const Value> args) { return call(name, run_context(), args); }

Value Procedures::call(std::string_view name, expr::Context& ctx, std::span<const Value> args) {
  ChainLevel level(name);
  const Entry* e = resolve(name, ctx);
  if (e == nullptr) return Value::boolean(true);
  const Procedure proc = e->proc;  // the procedure may remove itself while it runs
  return proc(ctx, args);
}

Procedures& procedures() {
  static Procedures procs;
  return procs;
}

ModuleProcedures::ModuleProcedures(std::string code, Procedures& procs) : code_(std::move(code)), procs_(procs) {
  if (code_.empty()) throw std::logic_error("a module's registrations need its code");
}

ModuleProcedures::~ModuleProcedures() {
  for (auto it = names_.rbegin(); it != names_.rend(); ++it) procs_.remove_entry(*it, code_);
}

void ModuleProcedures::add(std::string_view name, Procedure p) {
  procs_.add_entry(name, Procedures::Entry{std::move(p), code_, Replace::kNever});
  names_.emplace_back(name);
}

void register_core_procedures(Procedures& procs) {
  procs.add(kIkona, [](std::span<const Value> args) {
    Session& s = publics();
    if (args.empty() || args[0].type != expr::Type::kCharacter || !s.has_disk()) return Value::character("");
    try {
      if (s.disk().exists(args[0].text)) return Value::character(s.disk().host_path(args[0].text).string());
    } catch (const runtime::RuntimeError&) {
    }
    return Value::character("");
  });
}

void check_required(const Procedures& procs, std::span<const std::string_view> names) {
  const std::vector<std::string> gone = procs.missing(names);
  if (gone.empty()) return;
  std::string list;
  for (const std::string& n : gone) list += (list.empty() ? "" : ", ") + n;
  throw std::logic_error("procedures the shell calls by name are not registered: " + list);
}

}  // namespace zarn::core
