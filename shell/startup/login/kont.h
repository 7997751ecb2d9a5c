// The login and the user table's first users, as the start calls them by name:
//
//   "prvy_uziv"  the user table holds no active user: a first user is appended under a file lock
//   "kont"       the login form; gives the code typed when a user logged in (the user table is
//                left open with order _kodw on that user), .F. when the login was left
//
// The service entry of the installation (launch fields 1 to 3 equal to its user, word and number,
// and the add-on "gexxuziv" present) runs before the form and logs in the user the add-on chose.
#pragma once

#include <string>

namespace zarn::startup {

void install_login();

// The steps by themselves, for the start's tests.
void prvy_uziv();
// The code typed, empty when the login was left.
std::string kont();

// "IND.": the user table's index files built again, the table claimed exclusively first. False
// when the table could not be claimed or opened again.
bool rebuild_user_indexes();

}  // namespace zarn::startup
