#include "shell/startup/sequence/zarnkon.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/dbf/table.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/clock.h"
#include "shell/core/guard.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/errors/zarn_err.h"
#include "shell/startup/sequence/occupancy.h"
#include "shell/startup/sequence/start_window.h"
#include "shell/startup/zarnpubl.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/tesklock.h"
#include "shell/tables/user_table.h"
#include "shell/util/text.h"

namespace zarn::startup {
namespace {

// While the end runs, an error only skips its step.
class Silent : public core::ErrorHandler {
 public:
  core::Decision handle(const runtime::RuntimeError&) override { return core::Decision::next(); }
};

void close_journal_record(int number) {
  tables::set_exist_f(false);
  if (!tables::zarn_ot_("uzivjour").open()) return;
  auto* area = core::work_areas().find("uzivjour");
  runtime::dbf::Table& t = area->table();
  const int n_cislo = t.field_index("n_cislo"), datik = t.field_index("datik"), casik = t.field_index("casik");
  for (uint32_t r = 1; r <= t.record_count() && n_cislo >= 0 && datik >= 0; ++r) {
    t.go_to(r);
    if (static_cast<int>(t.number(n_cislo)) != number || !t.value(datik).empty_date()) continue;
    area->go_to(r);
    if (!tables::tesklock(false, "uzivjour", true)) return;
    t.replace(datik, runtime::dbf::Value::date(static_cast<int32_t>(core::today())));
    if (casik >= 0) t.replace(casik, runtime::dbf::Value::text(tables::audit_time()));
    t.unlock_record(r);
    return;
  }
}

// Before the login firmwork holds the start directory from position 42, after it from 58 to 74.
std::string start_directory(const Session& s) {
  const std::string& fw = s.firmwork();
  if (fw.size() >= kFirmworkAfterLogin) return trim(fw.substr(57, 17));
  return fw.size() > 41 ? trim(fw.substr(41)) : std::string();
}

template <class F>
void step(F f) {
  try {
    f();
  } catch (const runtime::RuntimeError&) {
  } catch (const std::logic_error&) {
    // a public a step reads was never made: the run ended before it
  }
}

int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_signal = 0;
bool g_active = false;

void on_signal(int) {
  g_signal = 1;
  const char c = 1;
  if (g_pipe[1] >= 0) (void)!write(g_pipe[1], &c, 1);
}

}  // namespace

void zarnkon() {
  Silent silent;
  core::ErrorHandler* handler = core::error_handler();
  core::set_error_handler(&silent);
  Session& s = publics();
  step([&] {
    const int number = static_cast<int>(s.zarn.number(22));
    if (number != 0) close_journal_record(number);
  });
  step([] { core::work_areas().close_all(); });
  release_occupancy();
  step([] { ui::clear_wait_window(); });
  close_start_window();
  step([&] {
    if (!s.has_disk()) return;
    const std::string drive = trim(s.zarn.text(14).substr(24, 2));
    const std::string dir = start_directory(s);
    if (!dir.empty() && s.disk().is_directory(dir)) s.disk().set_current_directory(dir);
    else if (drive.size() == 2 && s.disk().is_directory(drive + "\\")) s.disk().set_current_directory(drive + "\\");
  });
  s.clear_publics();
  ui::KeyTrap::instance().map().clear_all();
  ui::clear_typeahead();
  expr::Settings& settings = core::run_context().settings;
  settings.exact = true;
  settings.century = true;
  errors::set_starting(false);
  core::set_error_handler(handler);
}

void zarnkon_start() { publics().zarn(2) = Value::numeric(0); }

void install_termination_signals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  // Owned by the application, which outlives every run of the program.
  auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char buf[16];
    while (read(g_pipe[0], buf, sizeof buf) > 0) {
    }
    if (!g_active) return;
    core::slot([] { core::unwind_to(errors::kShellMain); });
  });
}

bool terminated_by_signal() { return g_signal != 0; }
void set_run_active(bool active) { g_active = active; }
void reset_termination() { g_signal = 0; }

}  // namespace zarn::startup
