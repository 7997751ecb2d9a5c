#include "shell/dialogs/standard_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "runtime/expr/value.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/dialogs/calculator.h"
#include "shell/dialogs/key_handlers.h"
#include "shell/core/clipboard.h"
#include "shell/core/clock.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/util/dates.h"
#include "shell/util/text.h"

namespace zarn::dialogs {
namespace {

EditedField& edited() {
  static EditedField field;
  return field;
}

int first_year() {
  const Value& slot = publics().zarn(9);
  return slot.type == expr::Type::kNumeric ? static_cast<int>(slot.number) : 0;
}

void set_date(const std::string& field, int64_t date) {
  Value* v = plain_variable(field, expr::Type::kDate);
  if (!v) return nic();
  v->set_date(date);
  field_changed(field);
}

// The one line edit inside a control, when it has one.
QLineEdit* line_edit_of(QWidget* w) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) return combo->lineEdit();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->findChild<QLineEdit*>();
  return nullptr;
}

// What a control with a text selection offers: reading and replacing the selection.
struct Selection {
  std::function<QString()> text;
  std::function<void(const QString&)> replace;
  bool read_only = false;
};

std::optional<Selection> selection_of(QWidget* w) {
  if (!w) return std::nullopt;
  if (QLineEdit* edit = line_edit_of(w))
    return Selection{[edit] { return edit->selectedText(); }, [edit](const QString& t) { edit->insert(t); },
                     edit->isReadOnly()};
  if (auto* text = qobject_cast<QTextEdit*>(w))
    return Selection{[text] { return text->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'); },
                     [text](const QString& t) { text->textCursor().insertText(t); }, text->isReadOnly()};
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
    return Selection{[plain] { return plain->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'); },
                     [plain](const QString& t) { plain->textCursor().insertText(t); }, plain->isReadOnly()};
  return std::nullopt;
}

void bind_field_key(ui::KeyMap& map, const char* key, const char* name, void (*handler)(const std::string&)) {
  map.bind(key, name, [handler] { handler(edited_field()); });
}

}  // namespace

void cistif() {
  ui::clear_typeahead();
  install_key_handlers();
  ui::KeyMap& map = ui::KeyTrap::instance().map();
  map.clear_all();
  for (int n = 1; n <= 12; ++n) {
    const std::string f = "F" + std::to_string(n);
    if (n != 8 && n != 10) map.inert(f);
    map.inert("Shift+" + f);
    map.inert("Alt+" + f);
    if (n >= 2 && n <= 10) map.inert("Ctrl+" + f);
  }
  for (const char* key : {"Ctrl+Home", "Ctrl+End", "Ctrl+PgUp", "Ctrl+PgDn", "Alt+PgUp", "Alt+PgDn", "Ctrl+Left",
                          "Ctrl+Right"})
    map.inert(key);
  bind_field_key(map, "F8", "zobrdat", zobrdat);
  map.bind("F10", "calc", [] { calc(1); });
  map.bind("Ctrl+F1", "help_pdf", [] { core::procedures().call(core::kHelpPdf); });
  map.bind("Ctrl+F11", "nastroj", [] { nastroj(); });
  map.bind("Ctrl+F12", "kontr", kontr);
  bind_field_key(map, "Ctrl+F", "feb29_dat", feb29_dat);
  bind_field_key(map, "Ctrl+D", "dnes_dat", dnes_dat);
  bind_field_key(map, "Ctrl+E", "dnes_eur", dnes_eur);
  map.bind("Ctrl+C", "clp copy", [] { clp(true); });
  map.bind("Ctrl+V", "clp paste", [] { clp(false); });
  ui::clear_typeahead();
}

void nothing() {}

void clp(bool copy) {
  const std::optional<Selection> sel = selection_of(QApplication::focusWidget());
  if (!sel) return nic();
  if (copy) {
    // An empty selection leaves what the user copied before in place.
    if (const QString text = sel->text(); !text.isEmpty()) core::set_clipboard(text);
    return;
  }
  if (sel->read_only) return nic();
  sel->replace(core::clipboard());
}

void feb29_dat(const std::string& field) { set_date(field, feb29_2000()); }

void dnes_dat(const std::string& field) { set_date(field, r_20()); }

void dnes_eur(const std::string& field) {
  Value* v = plain_variable(field, expr::Type::kCharacter);
  if (!v) return nic();
  // Trailing blanks only, as the field's text is padded on the right.
  std::string text = v->text;
  text.erase(text.find_last_not_of(' ') + 1);
  v->set_text(text + " " + t1250("€"));
  field_changed(field);
}

void zobrdat(const std::string& field) {
  const Value* v = plain_variable(field, expr::Type::kDate);
  if (!v) return nic();
  const std::string text =
      v->stamp == 0 ? std::string("  .  .    ") : date_text_long(v->stamp) + " - " + dni_tyzd(v->stamp);
  ui::wait_window(ui::qs(text));
}

void ctrlv(const std::string& name) {
  if (Value* v = plain_variable(name, expr::Type::kCharacter)) {
    v->set_text(core::clipboard_text());
    field_changed(name);
  }
}

int64_t r_20() { return zarn::r_20(core::today(), first_year()); }

bool r_20(int64_t& date) { return r_20_correct(date, first_year()); }

void nastroj(std::optional<bool> show) {
  core::procedures().call(core::kNastroj1, {Value::boolean(show.value_or(false))});
}

Value* plain_variable(const std::string& name, expr::Type type) {
  if (name.empty()) return nullptr;
  expr::Variable* var = publics().vars.find(name);
  if (!var || var->is_array || var->value.type != type) return nullptr;
  return &var->value;
}

void set_edited_field(EditedField field) { edited() = std::move(field); }

std::string edited_field() { return edited().name ? edited().name() : std::string(); }

void field_changed(const std::string& name) {
  if (edited().changed) edited().changed(name);
}

}  // namespace zarn::dialogs
