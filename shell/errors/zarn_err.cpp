#include "shell/errors/zarn_err.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/ui/key_map.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/errors/handler_call.h"
#include "shell/errors/journal.h"
#include "shell/errors/kontrola.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::errors {
namespace detail {

std::string T(std::string_view utf8) { return t1250(utf8); }

bool flag_true(std::string_view name) { return logical(publics().vars, name).value_or(false); }
bool flag_false(std::string_view name) {
  return logical(publics().vars, name) == std::optional<bool>(false);
}
bool flag_defined(std::string_view name) { return publics().vars.defined(name); }
void set_flag(std::string_view name, bool value) {
  publics().vars.set(name, Value::boolean(value));
}

int box(std::initializer_list<std::string> lines, int code, const std::string& title) {
  std::array<std::string, 8> l;
  std::size_t i = 0;
  for (const std::string& line : lines) l.at(i++) = line;
  if (i > 6) return mess_box(l[0], l[1], l[2], l[3], l[4], l[5], code, title, Zvyr(0), l[6], l[7]);
  return mess_box(l[0], l[1], l[2], l[3], l[4], l[5], code, title);
}

std::string notice_title() { return T("systém ZARNUC - upozornenie"); }

bool exclusive_open_refused(const Call& call) {
  if (call.error == nullptr) return false;
  const std::string& detail = call.error->detail();
  constexpr std::string_view kRefused = " (open by another process)";
  return detail.size() >= kRefused.size() &&
         detail.compare(detail.size() - kRefused.size(), kRefused.size(), kRefused) == 0;
}

std::string failing_path(const Call& call) {
  if (call.error == nullptr) return {};
  // The run time names the file first: "<path>", "<path>: what", "<path> (what)".
  std::string path = call.error->detail();
  for (std::string_view end : {": ", " ("})
    if (auto at = path.find(end); at != std::string::npos) path.resize(at);
  // A detail that is no host path names no file.
  if (path.empty() || path.front() != '/') return {};
  return path;
}

std::string failing_file(const Call& call) {
  if (auto named = text(publics().vars, "zarnnaz"); named && !trim(*named).empty())
    return upper(trim(*named));
  std::string path = failing_path(call);
  if (auto slash = path.find_last_of("/\\"); slash != std::string::npos) path.erase(0, slash + 1);
  return upper(path);
}

namespace {

std::string g_popis, g_dopor;  // the texts of the last report, for vypis_chyb without arguments
int g_last = 0;

std::string error_text_of(const Call& call) {
  if (call.error != nullptr) return call.error->text();
  return runtime::error_text(call.n);
}

}  // namespace

std::optional<Decision> report(const Call& call, std::string popis, std::string dopor,
                               bool may_go_on) {
  if (trim(popis).empty()) popis = error_text_of(call);
  if (trim(dopor).empty()) dopor = T("obráťte sa na dodávateľa");
  g_popis = popis;
  g_dopor = dopor;
  g_last = call.n;
  const int answer = box({T("chyba číslo: ") + std::to_string(call.n), T("popis chyby: ") + popis,
                          T("doporučenie: ") + dopor},
                         may_go_on ? 305 : 16, T("systém ZARNUC: správa o chybe"));
  xjr(call.n);
  if (!may_go_on || answer == 2) return koniec_decision();
  return std::nullopt;
}

Decision report_and_end(const Call& call, std::string popis, std::string dopor) {
  return *report(call, std::move(popis), std::move(dopor), false);
}

Decision report_may_go_on(const Call& call, std::string popis, std::string dopor) {
  return report(call, std::move(popis), std::move(dopor), true).value_or(Decision::next());
}

}  // namespace detail

namespace {

using detail::Call;
using detail::Decision;

bool g_starting = false;
int g_depth = 0;
// Beyond this depth of errors raised while the handler itself works, it reports and ends.
constexpr int kMaxDepth = 4;

Decision run(Call call) {
  struct Depth {
    Depth() { ++g_depth; }
    ~Depth() { --g_depth; }
  } depth;
  if (g_depth > kMaxDepth) return detail::report_and_end(call);
  if (journal_open()) {
    char note[16];
    std::snprintf(note, sizeof note, "%10d", call.n);
    journalx("err_in", note, true);
  }
  return detail::act(call);
}

ZarnErr& the_handler() {
  static ZarnErr handler;
  return handler;
}

void release_browse_publics() {
  Variables& vars = publics().vars;
  for (std::string_view name : {"robflt0", "robflt1", "robflt2", "robflt3", "robflt4", "pomocne_ro",
                                "robflt_poc", "robflt_por"})
    vars.release(name);
}

// zarn(2) zero or negative ends the shell.
void end_the_run() {
  Value& state = publics().zarn(2);
  if (state.type == expr::Type::kNumeric)
    state.set_number(-std::abs(state.number));
  else
    state.set_number(-1);
}

void follow(const Decision& d) {
  if (d.action == Decision::Action::kUnwind) core::unwind_to(d.frame);
}

}  // namespace

Decision ZarnErr::handle(const runtime::RuntimeError& error) {
  const int n = error.number();
  return run(Call{g_starting ? -n : n, n, {}, {}, &error});
}

void install_error_handler() {
  core::set_error_handler(&the_handler());
  core::Procedures& procs = core::procedures();
  auto text_arg = [](std::span<const Value> args, std::size_t i) {
    return i < args.size() && args[i].type == expr::Type::kCharacter ? args[i].text : std::string();
  };
  procs.add("zarn_err", [text_arg](std::span<const Value> args) {
    const int cerr = args.empty() ? 0 : static_cast<int>(args[0].number);
    zarn_err(cerr, text_arg(args, 1), text_arg(args, 2));
  });
  procs.add("vypis_chyb", [text_arg](std::span<const Value> args) {
    if (args.empty()) return vypis_chyb();
    std::optional<bool> ukon;
    if (args.size() > 2 && args[2].type == expr::Type::kLogical) ukon = args[2].logical;
    vypis_chyb(text_arg(args, 0), text_arg(args, 1), ukon);
  });
  procs.add("koniec", [] { koniec(); });
  procs.add("kontrola", [] { kontrola(); });
  procs.add("xjr", [] { return Value::boolean(xjr(detail::g_last)); });
  procs.add("journalx", [text_arg](std::span<const Value> args) {
    const bool chyba = args.size() > 2 && args[2].type == expr::Type::kLogical && args[2].logical;
    if (!args.empty() && args[0].type == expr::Type::kNumeric)
      return Value::boolean(journalx(args[0].number, text_arg(args, 1), chyba));
    return Value::boolean(journalx(text_arg(args, 0), text_arg(args, 1), chyba));
  });
}

void set_starting(bool starting) { g_starting = starting; }
bool starting() { return g_starting; }

void zarn_err(int cerr, const std::string& popis, const std::string& dopor) {
  const Decision d = run(Call{cerr, std::abs(cerr), popis, dopor, nullptr});
  follow(d);
}

void vypis_chyb() {
  Call call{detail::g_last, detail::g_last, {}, {}, nullptr};
  follow(detail::report_may_go_on(call, detail::g_popis, detail::g_dopor));
}

void vypis_chyb(const std::string& pop, const std::string& dop, std::optional<bool> ukon) {
  Call call{detail::g_last, detail::g_last, {}, {}, nullptr};
  if (auto end = detail::report(call, pop, dop, ukon.value_or(false))) follow(*end);
}

void koniec() {
  follow(koniec_decision());
  std::abort();  // koniec_decision always unwinds
}

Decision koniec_decision() {
  const std::optional<std::string> ret = text(publics().vars, "ret_name");
  const bool module = ret && !trim(*ret).empty();
  const bool som_zac = detail::flag_true("som_zac");
  if (module && !som_zac) {
    try {
      kontrola();
    } catch (const runtime::RuntimeError&) {
      // errors are ignored while a module ends
    }
  }
  ui::KeyTrap::instance().map().clear_all();
  ui::clear_wait_window();
  core::work_areas().close_all();
  core::set_error_handler(&the_handler());
  if (module && !som_zac) return Decision::unwind_to(trim(*ret));
  if (!module) release_browse_publics();
  end_the_run();
  return Decision::unwind_to(std::string(kShellMain));
}

}  // namespace zarn::errors
