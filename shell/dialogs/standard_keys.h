// The keyboard every screen starts from, and the small handlers behind its keys: today's date,
// 29 February 2000, the euro sign, the date with its weekday, copy and paste.
//
// The handlers that work on "the field being edited" take the name of the variable bound to the
// focused control; the keys ask the edited-field provider for it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/util/variables.h"

namespace zarn::dialogs {

// Clears the type-ahead, sets the standard key map on the global trap (every other assignment
// dropped) and clears the type-ahead again.
void cistif();

// Does nothing; also the silent error handler.
void nothing();

// With true the focused control's selected text goes to the clipboard, with false the clipboard
// text replaces the selection. A control without a text selection gets nic's note.
void clp(bool copy);

// Each works on the named memory variable; a variable of another type, or none, gets nic's note.
void feb29_dat(const std::string& field);  // date: 29 February 2000
void dnes_dat(const std::string& field);   // date: today, century-corrected by r_20
void dnes_eur(const std::string& field);   // character: trimmed text + " " + the euro sign
void zobrdat(const std::string& field);    // date: "01.03.2024 - Piatok" in the wait window
void ctrlv(const std::string& name);       // character: the clipboard text (no note otherwise)

// Today, 100 years later when its year lies below zarn(9).
int64_t r_20();
// Corrects a date variable the same way when it is not empty; returns true.
bool r_20(int64_t& date);

// Shows (true) or hides (false, or no argument) the browse toolbar when there is one.
void nastroj(std::optional<bool> show = std::nullopt);

// Where the handlers learn what they work on. Each has a plain default.
struct EditedField {
  // The name of the variable bound to the focused control; empty when there is none.
  std::function<std::string()> name;
  // Called after a handler changed the variable, so that its control shows the new value.
  std::function<void(const std::string& name)> changed;
};
void set_edited_field(EditedField field);
// The plain memory variable of that name in the publics when it holds a value of the type.
Value* plain_variable(const std::string& name, expr::Type type);
std::string edited_field();
void field_changed(const std::string& name);

}  // namespace zarn::dialogs
