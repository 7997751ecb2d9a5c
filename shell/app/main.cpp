// zarn: the shell's program. The command-line arguments are the launch parameters.
#include "shell/browse/browse_keys.h"
#include "shell/filters/pomocf1t.h"
#include "shell/help/help_pdf.h"
#include "shell/mainwin/module_interface.h"
#include "shell/mainwin/zarnproc.h"
#include "shell/menus/menu_procedures.h"
#include "shell/print/dialog/print_dialogs.h"
#include "shell/print/output/print_output.h"
#include "shell/print/print_procedures.h"
#include "shell/search/search_commands.h"
#include "shell/startup/login/kont.h"
#include "shell/startup/sequence/zarn_main.h"
#include "shell/tables/table_procedures.h"

int main(int argc, char** argv) {
  return zarn::startup::run_program(argc, argv, [] {
    zarn::mainwin::install_module_interface();
    zarn::mainwin::install_main_window();
    zarn::tables::install_table_procedures();
    zarn::startup::install_login();
    zarn::print::register_print_procedures();
    zarn::print::register_output_procedures();
    zarn::print::register_print_dialogs();
    zarn::help::register_help_procedures();
    zarn::menus::register_menu_procedures();
    zarn::search::register_search_procedures();
    // A module finds the browse procedures by name before it builds its first grid.
    zarn::browse::register_browse_procedures();
    zarn::filters::register_filter_procedures();
  });
}
