// The demo module's browse of its items DMPOLOZ on a test installation, driven as a user drives
// it: the module loaded from the program directory, its browse form opened by its procedure,
// F1 typed into the grid, the menu's buttons and the entry dialog's fields typed with keys.
// python3-dbf reads the table afterwards.
#pragma once

#include <QDialog>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runtime/ui/forms.h"
#include "runtime/workarea/work_area.h"
#include "tests/support/installation_dir.h"
#include "tests/support/temp_dir.h"

namespace filters_test {

class DemoBrowse {
 public:
  // network: the installation is a network one, the demo's tables are open shared.
  explicit DemoBrowse(bool network = false);
  ~DemoBrowse();

  // Runs the demo browse; `in_browse` acts on its form, then the form is left (Esc).
  void run(const std::function<void(QDialog& browse)>& in_browse);
  // In the browse: the grid on column `column`, F1, the menu's button by its access letter; `then`
  // drives the dialogs that the button opens, in order.
  void menu(int column, char letter, std::vector<zarn::ui::ModalScript::Script> then = {});
  // Keys into the focused widget: a name of the key map ("Home", "Enter") or text to type.
  static void key(const char* name);
  static void type(const std::string& utf8);

  runtime::workarea::WorkArea& area();
  std::set<uint32_t> marked();  // by the engine
  void recall_all();
  void write_name(uint32_t recno, const std::string& name_1250);
  // The record numbers python3-dbf selects by `rule`, a Python expression over the record r.
  // sys.argv[2] is `text` (UTF-8).
  std::set<uint32_t> python_selects(const std::string& rule, const std::string& text = "");
  std::string table_path() const;
  std::string dir() const { return tmp_.path(); }

 private:
  TempDir tmp_;
  InstallationDir inst_;
};

std::string describe(const std::set<uint32_t>& s);

// The records the browse shows, in its order; the pointer stays where it was.
std::vector<uint32_t> shown(runtime::workarea::WorkArea& a);

}  // namespace filters_test
