#include "shell/dialogs/mess_box.h"

#include <QIcon>
#include <deque>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "shell/dialogs/key_handlers.h"
#include "shell/dialogs/msbx.h"
#include "shell/startup/zarnpubl.h"

namespace zarn {
namespace dialogs {

std::function<void()>& context_help() {
  static std::function<void()> help;
  return help;
}

namespace {

std::function<std::optional<std::string>(std::string_view)>& path_resolver() {
  static std::function<std::optional<std::string>(std::string_view)> resolver;
  return resolver;
}

std::deque<int>& queued_answers() {
  static std::deque<int> answers;
  return answers;
}

bool& recording() {
  static bool on = false;
  return on;
}

std::function<int(const MessBoxCall&)>& answerer() {
  static std::function<int(const MessBoxCall&)> f;
  return f;
}

std::vector<MessBoxCall>& recorded_calls() {
  static std::vector<MessBoxCall> calls;
  return calls;
}

constexpr std::string_view kBoxMetrics[] = {"vyska_cmd", "sirka_cmd", "vyska_riad"};

// The caller's keys are saved and cleared; the box sets only its own.
void set_box_keys(Msbx& box) {
  ui::KeyMap& map = ui::KeyTrap::instance().map();
  map.clear_all();
  if (Combut* cancel = box.cancel_button()) map.bind("Esc", "focus cancel", [cancel] { cancel->setFocus(); });
  else map.bind("Esc", "nic", nic);
  if (Combut* confirm = box.confirm_button()) map.bind("Home", "focus confirm", [confirm] { confirm->setFocus(); });
  if (box.button_set() == 3 || box.button_set() == 4) map.stuff("A", QStringLiteral("á"));
  map.bind("Ctrl+F12", "kontr", kontr);
}

int show(const MessBoxCall& call) {
  ui::set_status_text(QString());

  // Used before start-up defined the metrics: define them for this call only.
  Variables& vars = publics().vars;
  const bool had_metrics = std::all_of(std::begin(kBoxMetrics), std::end(kBoxMetrics),
                                       [&](auto n) { return number(vars, n).has_value(); });
  std::vector<std::string_view> defined_here;
  double values[std::size(kBoxMetrics)];
  if (!had_metrics) {
    const ui::LayoutMetrics measured = ui::measure_layout_metrics();
    const double fallback[] = {measured.vyska_cmd, measured.sirka_cmd, measured.vyska_riad};
    for (std::size_t i = 0; i < std::size(kBoxMetrics); ++i)
      if (!vars.defined(kBoxMetrics[i])) {
        vars.set(kBoxMetrics[i], Value::numeric(fallback[i]));
        defined_here.push_back(kBoxMetrics[i]);
      }
    // A name a module gave another type is left alone and measured instead.
    for (std::size_t i = 0; i < std::size(kBoxMetrics); ++i) values[i] = number(vars, kBoxMetrics[i]).value_or(fallback[i]);
  } else {
    for (std::size_t i = 0; i < std::size(kBoxMetrics); ++i) values[i] = *number(vars, kBoxMetrics[i]);
  }

  int answer = 0;
  {
    Msbx box(call, {values[0], values[1], values[2]});
    if (had_metrics && path_resolver()) {
      if (auto file = path_resolver()(publics().pathik(7) + "zarn_2.ico")) box.setWindowIcon(QIcon(QString::fromStdString(*file)));
    }
    if (auto* main = ui::AppWindow::instance(); main && main->isMinimized()) main->restore_half_size();

    ui::SavedKeyMap saved;
    set_box_keys(box);
    answer = ui::run_modal(box);
  }
  for (auto name : defined_here) vars.release(name);
  return answer;
}

}  // namespace

void set_context_help(std::function<void()> help) { context_help() = std::move(help); }

void set_path_resolver(std::function<std::optional<std::string>(std::string_view)> resolver) {
  path_resolver() = std::move(resolver);
}

}  // namespace dialogs

MessBoxCode MessBoxCode::split(int kod_mb) {
  if (kod_mb < 0) kod_mb = 0;
  return {kod_mb % 16, (kod_mb / 16) % 16, kod_mb / 256};
}

namespace {

int run(MessBoxCall call) {
  if (dialogs::recording()) dialogs::recorded_calls().push_back(call);
  if (auto& answers = dialogs::queued_answers(); !answers.empty()) {
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  if (dialogs::answerer()) return dialogs::answerer()(call);
  return dialogs::show(call);
}

MessBoxCall make_call(const std::string& m1, const std::string& m2, const std::string& m3, const std::string& m4,
                      const std::string& m5, const std::string& m6, int kod_mb, const std::string& capt) {
  MessBoxCall call;
  call.lines = {m1, m2, m3, m4, m5, m6, {}, {}};
  call.code = kod_mb;
  call.title = capt;
  call.bold = std::string(6, ' ');
  return call;
}

void apply(MessBoxCall& call, const Zvyr& zvyr) {
  if (const auto* flags = std::get_if<std::string>(&zvyr.value)) call.bold = *flags;
  else call.separator = std::max(0, std::get<int>(zvyr.value));
}

}  // namespace

int mess_box(const std::string& m1, const std::string& m2, const std::string& m3, const std::string& m4,
             const std::string& m5, const std::string& m6, int kod_mb, const std::string& capt) {
  return run(make_call(m1, m2, m3, m4, m5, m6, kod_mb, capt));
}

int mess_box(const std::string& m1, const std::string& m2, const std::string& m3, const std::string& m4,
             const std::string& m5, const std::string& m6, int kod_mb, const std::string& capt, const Zvyr& zvyr) {
  MessBoxCall call = make_call(m1, m2, m3, m4, m5, m6, kod_mb, capt);
  apply(call, zvyr);
  return run(std::move(call));
}

int mess_box(const std::string& m1, const std::string& m2, const std::string& m3, const std::string& m4,
             const std::string& m5, const std::string& m6, int kod_mb, const std::string& capt, const Zvyr& zvyr,
             const std::string& m7, const std::string& m8) {
  MessBoxCall call = make_call(m1, m2, m3, m4, m5, m6, kod_mb, capt);
  apply(call, zvyr);
  call.lines[6] = m7;
  call.lines[7] = m8;
  return run(std::move(call));
}

void MessBoxSeam::answer_next(int answer) { dialogs::queued_answers().push_back(answer); }
void MessBoxSeam::set_answerer(std::function<int(const MessBoxCall&)> f) { dialogs::answerer() = std::move(f); }
void MessBoxSeam::record(bool on) { dialogs::recording() = on; }
const std::vector<MessBoxCall>& MessBoxSeam::calls() { return dialogs::recorded_calls(); }
void MessBoxSeam::reset() {
  dialogs::queued_answers().clear();
  dialogs::recorded_calls().clear();
}

}  // namespace zarn
