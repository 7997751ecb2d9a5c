// A test program: the real start of zarn with the login scripted through the procedure
// registry (the first user of the user table logs in) and a stand-in main window that waits in a
// message box until it is answered (ZARN_ANSWERS) or the run is ended by a signal. Only the
// tests run it; the shell never logs anyone in without its login form.
#include "tests/shell/startup/scripted_login.h"
#include "shell/help/help_pdf.h"
#include "shell/mainwin/module_interface.h"
#include "shell/startup/sequence/zarn_main.h"
#include "shell/tables/table_procedures.h"

int main(int argc, char** argv) {
  return zarn::startup::run_program(argc, argv, [] {
    zarn::mainwin::install_module_interface();
    zarn::tables::install_table_procedures();
    zarn::help::register_help_procedures();
    script_login_and_main_window();
  });
}
