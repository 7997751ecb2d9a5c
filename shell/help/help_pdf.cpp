#include "shell/help/help_pdf.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "runtime/ui/bound_control.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/help/first_aid.h"
#include "shell/help/help_files.h"
#include "shell/help/simulated_click.h"
#include "shell/util/text.h"

namespace zarn::help {

namespace {

constexpr double kNoteSeconds = 2;
constexpr double kHandbookVersion = 8.0;

std::string text_var(std::string_view name) {
  const expr::Variable* v = publics().vars.find(name);
  return v && v->value.type == expr::Type::kCharacter ? trim(v->value.text) : std::string();
}
int sethelp() {
  const expr::Variable* v = publics().vars.find("sethelp");
  return v && v->value.type == expr::Type::kNumeric ? static_cast<int>(v->value.number) : -1;
}

// The topic of a widget or the nearest of its parents that has one.
int topic_of(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (const ui::BoundControl* c = ui::bound_control(w); c && c->help_topic > 0) return c->help_topic;
    if (int t = w->property(core::kHelpTopicProperty).toInt(); t > 0) return t;
  }
  return 0;
}

bool is_message_box(const QWidget* w) { return w && w->window()->objectName() == "msbx"; }

// The last form with a topic that had the focus: what a message box over it stands for.
QPointer<QWidget>& last_form() {
  static QPointer<QWidget> form;
  return form;
}

void follow_focus() {
  static bool following = false;
  if (following || !qApp) return;
  following = true;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
    if (now && !is_message_box(now)) last_form() = now;
  });
}

void show_note(const std::string& text) { ui::wait_window(ui::qs(text), {true, kNoteSeconds}); }

}  // namespace

int current_topic() {
  QWidget* focus = QApplication::focusWidget();
  if (is_message_box(focus) || !focus) return topic_of(last_form());
  return topic_of(focus);
}

void nastav(const std::string& module, bool quiet) {
  follow_focus();
  Variables& vars = publics().vars;
  vars.set("prir_name", Value::character(module));
  int mode;
  bool old_help = file_exists(old_help_path(module));
  if (file_exists(topic_table_path(module))) {
    mode = old_help && upper(module) != "HELP" ? 2 : 1;
    if (mode == 2 && !core::procedures().registered("zarn" + lower(module) + "ot")) mode = -1;
  } else if (!old_help) {
    if (!quiet) show_note(t1250("<< Neexistuje súbor pomoci pre modul ZARN") + module + ". >>");
    mode = -1;
  } else {
    mode = 0;
  }
  vars.set("sethelp", Value::numeric(mode));
  ui::KeyTrap::instance().map().bind("Ctrl+F1", "help_pdf", [] { core::procedures().call(core::kHelpPdf); });
}

void help_pdf(std::optional<int> given) {
  const int topic = given.value_or(current_topic());
  const int mode = sethelp();
  if (mode < 0) return;
  if (mode == 0) {
    // Help files of the old format have no viewer on this platform.
    show_note(t1250("<< Pomoc v starom tvare sa na tomto počítači nedá zobraziť. >>"));
    return;
  }
  if (mode == 2) show_note(t1250("Číslo odkazu: ") + std::to_string(topic));
  std::string module = text_var("prir_name");
  if (module.empty()) module = text_var("app_name");
  if (module.empty()) return;
  if (lower(module) == "help") return firstaid(topic > 0);
  const int page = topic_page(module, topic);
  const std::string handbook = handbook_path(module);
  if (!file_exists(handbook)) {
    mess_box(t1250("Neexistuje súbor ") + upper(publics().disk().full_path(handbook)) + ".",
             t1250("Pomoc sa nedá zobraziť."), "", "", "", "", 64, "HELP");
    return;
  }
  if (page > 0)
    core::procedures().call("tlacacro", {Value::character(handbook), Value::numeric(kHandbookVersion), Value::numeric(page)});
  else
    core::procedures().call("tlacacro", {Value::character(handbook), Value::numeric(0)});
}

void register_help_procedures() {
  core::Procedures& procs = core::procedures();
  procs.add(core::kHelpPdf, [](std::span<const Value> args) {
    if (!args.empty() && args[0].type == expr::Type::kNumeric) help_pdf(static_cast<int>(args[0].number));
    else help_pdf();
  });
  procs.add("help_pdf.nastav", [](std::span<const Value> args) {
    std::string module = !args.empty() && args[0].type == expr::Type::kCharacter ? args[0].text : std::string();
    nastav(trim(module), args.size() > 1 && args[1].type == expr::Type::kLogical && args[1].logical);
  });
  procs.add("firstaid", [](std::span<const Value> args) {
    firstaid(!args.empty() && args[0].type == expr::Type::kLogical && args[0].logical);
  });
  procs.add("f1_pomoc", [](std::span<const Value> args) {
    f1_pomoc(!args.empty() && args[0].type == expr::Type::kLogical && args[0].logical);
  });
  procs.add("pohni", [](std::span<const Value> args) {
    std::optional<bool> dbl, f5;
    if (!args.empty() && args[0].type == expr::Type::kLogical) dbl = args[0].logical;
    if (args.size() > 1 && args[1].type == expr::Type::kLogical) f5 = args[1].logical;
    pohni(dbl, f5);
  });
}

}  // namespace zarn::help
