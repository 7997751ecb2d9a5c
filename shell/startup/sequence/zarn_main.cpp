#include "shell/startup/sequence/zarn_main.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "runtime/ui/fonts.h"
#include "runtime/ui/transcript.h"
#include "shell/core/guard.h"
#include "shell/core/installation_settings.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/key_handlers.h"
#include "shell/dialogs/mess_box.h"
#include "shell/errors/zarn_err.h"
#include "shell/startup/sequence/archive_reminder.h"
#include "shell/startup/sequence/disky.h"
#include "shell/startup/sequence/euro_rate.h"
#include "shell/startup/sequence/launch_parameters.h"
#include "shell/startup/sequence/occupancy.h"
#include "shell/startup/sequence/start_location.h"
#include "shell/startup/sequence/zarninit.h"
#include "shell/startup/sequence/zarnkon.h"
#include "shell/util/text.h"

namespace zarn::startup {
namespace {

bool running() { return publics().zarn(2).type == expr::Type::kNumeric && publics().zarn(2).number > 0; }

void invalid_call() {
  mess_box(t1250("Parametre môžu byť iba charakterové alebo neuvedené."), "",
           t1250("Spustite program ešte raz so správnymi parametrami."), "", "", "", 16, t1250("CHYBA PARAMETROV"),
           "NNANNN");
}

// The installation settings, or a box saying why there are none usable.
std::optional<core::InstallationSettings> settings_of(const std::string& host_dir) {
  try {
    const auto path = core::find_settings(std::getenv(core::kSettingsVariable.data()), host_dir);
    if (!path) return core::InstallationSettings{};  // no drives: every start is outside the installation
    return core::read_settings(*path);
  } catch (const core::SettingsError& e) {
    mess_box(t1250("Nesprávne nainštalovanie."), t1250("Súbor nastavení inštalácie sa nedá prečítať:"), t1250(e.what()),
             "", "", "", 16, t1250("CHYBA INŠTALÁCIE ver. 2.60"));
    return std::nullopt;
  }
}

}  // namespace

void install_start_procedures() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  core::Procedures& procs = core::procedures();
  auto flag = [](std::span<const Value> args, std::size_t i) {
    return i < args.size() && args[i].type == expr::Type::kLogical && args[i].logical;
  };
  procs.add("app_euro", [flag](std::span<const Value> args) { app_euro(flag(args, 0), flag(args, 1)); });
  procs.add("upozarch", [] { upozarch(); });
  procs.add("wo_obsad", [] { wo_obsad(); });
  procs.add("chybaadr", [](std::span<const Value> args) {
    if (args.size() >= 2 && args[0].type == expr::Type::kCharacter) chybaadr(args[0].text, static_cast<int>(args[1].number));
  });
  procs.add("zarnkon", [] { zarnkon(); });
}

int zarn(std::span<const Value> params) {
  reset_termination();
  bool main_window = false;
  set_run_active(true);
  const bool finished = core::frame(core::kShellFrame, [&] {
    if (!valid_parameters(params)) return invalid_call();
    const std::string line = launch_line(split_parameters(params));
    const std::string host_dir = QDir::currentPath().toStdString();
    const auto settings = settings_of(host_dir);
    if (!settings) return;
    const StartLocation where = locate_start(host_dir, settings->drives);
    zarninit(line, *settings, where);
    if (!running() || terminated_by_signal()) return;
    if (!core::procedures().registered(kMainWindow)) return;
    main_window = true;
    core::procedures().call(kMainWindow);
  });
  set_run_active(false);
  zarnkon();
  if (terminated_by_signal()) return kEndedNormally;
  if (!finished) return kHandlerEnded;
  return main_window ? kEndedNormally : kStartEnded;
}

namespace {
// Qt's notes of the offscreen platform are no news to a user.
void quiet_platform_notes(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (text.contains("does not support") || text.contains("XDG_RUNTIME_DIR")) return;
  if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}
}  // namespace

int run_program(int argc, char** argv, const std::function<void()>& install_above) {
  qInstallMessageHandler(quiet_platform_notes);
  QApplication app(argc, argv);
  errors::install_error_handler();
  ui::install_font_substitutions();
  dialogs::install_key_handlers();
  core::register_core_procedures();
  core::install_slot_guard();
  install_termination_signals();
  install_start_procedures();
  if (install_above) install_above();
  try {
    core::check_required();
  } catch (const std::logic_error& e) {
    std::fprintf(stderr, "zarn: %s\n", e.what());
    return 70;
  }
  std::vector<Value> params;
  for (int i = 1; i < argc; ++i) params.push_back(Value::character(t1250(argv[i])));
  const int status = zarn(params);
  ui::transcript_end(status);
  return status;
}

}  // namespace zarn::startup
