// The installation's directories: the settings file of the system directory and the
// installation-wide directories before the login (disky), the company's and the workspace's
// after it (disky1), and the report of a missing directory (chybaadr).
#pragma once

#include <string>

namespace zarn::startup {

// Ends the program through the error handler when an installation directory is missing; the
// program directory becomes the current directory.
void disky();
// Needs the user table open on the user who logged in; `code` is the code typed at login.
void disky1();
// 0: the program ends; 9999: the user may go on without the directory.
void chybaadr(const std::string& cesta, int ce);

// The window geometry of a SCRN: value applied to the application window.
void apply_scrn(const std::string& value);

}  // namespace zarn::startup
