// The login, as the start calls it by name: "kont", the login form, gives the code typed when a
// user logged in (the user table is left open with order _kodw on that user), .F. when the login
// was left. A launch code that is not in the table may make its user (AUID:X).
//
// The service entry of the installation (launch fields 1 to 3 equal to its user, word and number,
// and the add-on "gexxuziv" present) runs before the form and logs in the user the add-on chose.
#pragma once

#include <string>

namespace zarn::startup {

void install_login();

// The code typed, empty when the login was left.
std::string kont();

// "IND.": the user table's index files built again, the table claimed exclusively first. False
// when the table could not be claimed or opened again.
bool rebuild_user_indexes();

}  // namespace zarn::startup
