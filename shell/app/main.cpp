// zarn: the shell's program. Until the start sequence is in place it opens
// the application window and greets the user through the message box.
#include <QApplication>
#include <cstdio>
#include <stdexcept>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/transcript.h"
#include "shell/core/guard.h"
#include "shell/core/procedures.h"
#include "shell/dialogs/key_handlers.h"
#include "shell/dialogs/mess_box.h"
#include "shell/errors/zarn_err.h"
#include "shell/mainwin/module_interface.h"
#include "shell/tables/maintenance_session.h"
#include "shell/tables/table_procedures.h"
#include "shell/util/text.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zarn::errors::install_error_handler();
  zarn::mainwin::install_module_interface();
  zarn::ui::install_font_substitutions();
  zarn::dialogs::install_key_handlers();
  zarn::core::register_core_procedures();
  zarn::tables::install_table_procedures();
  zarn::tables::register_table_functions();
  zarn::core::install_slot_guard();
  try {
    zarn::core::check_required();
  } catch (const std::logic_error& e) {
    std::fprintf(stderr, "zarn: %s\n", e.what());
    return 70;
  }

  // The shell's main procedure: an error that ends the shell returns here.
  zarn::core::frame(zarn::core::kShellFrame, [] {
    zarn::ui::AppWindow window;
    window.set_caption(zarn::ui::qs(zarn::t1250("EKONOMICKÝ SYSTÉM  Z A R N U C ")));
    window.set_background(QColor(192, 255, 192));
    window.move(0, 0);
    window.showMaximized();
    window.set_close_box(false);

    using zarn::t1250;
    zarn::mess_box(t1250("Vitajte v systéme ZARNUC."), "", t1250("Prihlásenie a moduly sa pripravujú."), "", "", "",
                   64, t1250("ZARNUC"), "ANNNNN");
  });
  zarn::ui::transcript_end(0);
  return 0;
}
