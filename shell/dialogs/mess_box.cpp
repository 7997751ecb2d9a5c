#include "shell/dialogs/mess_box.h"

#include <QIcon>
#include <QJsonArray>
#include <algorithm>
#include <deque>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/transcript.h"
#include "shell/dialogs/box_buttons.h"
#include "shell/dialogs/key_handlers.h"
#include "shell/dialogs/msbx.h"
#include "shell/core/procedures.h"
#include "shell/startup/zarnpubl.h"

namespace zarn {
namespace dialogs {

namespace {

std::function<void(const MessBoxCall&, int)>& unattended() {
  static std::function<void(const MessBoxCall&, int)> report;
  return report;
}

std::deque<int>& queued_answers() {
  static std::deque<int> answers;
  return answers;
}

bool& recording() {
  static bool on = false;
  return on;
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
    if (had_metrics) {
      const Value file = core::procedures().call(core::kIkona, {Value::character(publics().pathik(7) + "zarn_2.ico")});
      if (file.type == expr::Type::kCharacter && !file.text.empty())
        box.setWindowIcon(QIcon(QString::fromStdString(file.text)));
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

void set_unattended(std::function<void(const MessBoxCall& call, int answer)> report) {
  unattended() = std::move(report);
}

}  // namespace dialogs

MessBoxCode MessBoxCode::split(int kod_mb) {
  if (kod_mb < 0) kod_mb = 0;
  return {kod_mb % 16, (kod_mb / 16) % 16, kod_mb / 256};
}

namespace {

// An answer of ZARN_ANSWERS (or zarnadm's --answers) that the box offers; another one is
// written down as an error and the default button taken.
int checked_answer(const MessBoxCall& call, int answer) {
  const std::vector<int> offered = dialogs::offered_answers(call.code);
  if (std::find(offered.begin(), offered.end(), answer) != offered.end()) return answer;
  const int fallback = dialogs::default_answer(call.code);
  ui::transcript_error(QString("answer %1 is not offered by the box \"%2\"; its default %3 was taken")
                           .arg(answer)
                           .arg(ui::qs(call.title))
                           .arg(fallback));
  return fallback;
}

// {"box": {...}}: lines 1 to 8 with trailing empty ones dropped, the bold lines by number.
void write_transcript(const MessBoxCall& call, int answer) {
  if (!ui::transcript_enabled()) return;
  std::size_t used = call.lines.size();
  while (used > 0 && call.lines[used - 1].empty()) --used;
  QJsonArray lines, bold;
  for (std::size_t i = 0; i < used; ++i) lines.append(ui::qs(call.lines[i]));
  for (std::size_t i = 0; i < call.bold.size(); ++i)
    if (call.bold[i] == 'A' || call.bold[i] == 'a') bold.append(static_cast<int>(i + 1));
  ui::transcript(QJsonObject{{"box", QJsonObject{{"title", ui::qs(call.title)},
                                                 {"lines", lines},
                                                 {"bold", bold},
                                                 {"separator", call.separator > 0},
                                                 {"code", call.code},
                                                 {"answer", answer}}}});
}

int answer_of(const MessBoxCall& call) {
  if (auto& answers = dialogs::queued_answers(); !answers.empty()) {
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  if (std::optional<int> scripted = ui::next_scripted_answer()) return checked_answer(call, *scripted);
  if (dialogs::unattended()) return dialogs::default_answer(call.code);
  return dialogs::show(call);
}

int run(MessBoxCall call) {
  if (dialogs::recording()) dialogs::recorded_calls().push_back(call);
  const int answer = answer_of(call);
  write_transcript(call, answer);
  if (dialogs::unattended()) dialogs::unattended()(call, answer);
  return answer;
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
void MessBoxSeam::record(bool on) { dialogs::recording() = on; }
const std::vector<MessBoxCall>& MessBoxSeam::calls() { return dialogs::recorded_calls(); }
void MessBoxSeam::reset() {
  dialogs::queued_answers().clear();
  dialogs::recorded_calls().clear();
}

}  // namespace zarn
