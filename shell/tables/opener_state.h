// The opener's protocol variables and what it reads of the installation, all held in the run's
// variables and publics so that the error handler and the repair see the same values.
#pragma once

#include <string>
#include <string_view>

#include "shell/core/scramble_shifts.h"
#include "shell/tables/catalogue.h"

namespace zarn::tables {

// exist_f (the caller's create flag; undefined counts as true), uz_exist_f, zarnnaz, pt, pt2,
// al, al_ag, ag.
bool exist_f();
void set_exist_f(bool value);
bool uz_exist_f();
void set_uz_exist_f(bool value);
std::string var_text(std::string_view name);
void set_var_text(std::string_view name, const std::string& value);

// Installation facts the opener reads from firmwork and the session array.
int installation_code_page();  // firmwork position 2: W 1250, L 852, anything else 895
bool network_installation();   // zarn(5)
std::string installation_number();
// The module code of the date table (zmen_app, else app_name, else the shell's GE) and the year
// of the exchange rates (today's).
NameContext name_context();

// The installation's scrambling of the user table's fields.
const ScrambleShifts& scramble_shifts();
void set_scramble_shifts(const ScrambleShifts& shifts);

// The texts of the wait window while the opener works.
void show_wait(const std::string& text);
// Takes the wait window away when it still shows `text`: a note of work that has ended.
void clear_wait(const std::string& text);

}  // namespace zarn::tables
