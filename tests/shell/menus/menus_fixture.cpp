#include "tests/shell/menus/menus_fixture.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "shell/core/guard.h"
#include "shell/core/session.h"
#include "shell/help/help_pdf.h"
#include "shell/mainwin/module_interface.h"
#include "shell/menus/menu_procedures.h"
#include "shell/print/print_procedures.h"
#include "tests/shell/print/viewer_stand_in.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using DV = runtime::dbf::Value;

namespace {

void register_once() {
  static bool done = false;
  if (done) return;
  zarn::help::register_help_procedures();
  zarn::print::register_print_procedures();
  zarn::menus::register_menu_procedures();
  done = true;
}

}  // namespace

std::string artifact(const std::string& name) { return std::string(ZARN_TEST_ARTIFACTS) + "/" + name; }

std::string focused_name(QDialog& form) {
  QWidget* w = form.focusWidget();
  return w ? w->objectName().toStdString() : std::string();
}

void MenusTest::SetUp() {
  TablesTest::SetUp();
  register_once();
  zarn::ui::ModalScript::clear();
  zarn::ui::KeyTrap::instance().map().clear_all();
  for (const char* module : {"zarndm.app", "zarnpo.app"}) {
    fs::create_directories(fs::path(host("PROGHLAV/x")).parent_path());
    fs::create_symlink(std::string(ZARN_BIN_DIR) + "/" + module, host(std::string("PROGHLAV/") + module));
  }
  args_file = tmp.file("viewer-args.txt");
  setenv(kStandInArgsVariable, args_file.c_str(), 1);
  const std::string viewer = write_viewer_stand_in(tmp.file("viewer/zarnpdf"));
  write_file_bytes(host("FIRMA/WORK/NASTACRO.BAT"), "\"" + viewer + "\" %1\r\n");
  write_table(host("OBRAZY/DM_PRIRP.DBO"), {{"prir_01", 'N', 5, 0}, {"prir_02", 'N', 5, 0}},
              {{DV::number(100), DV::number(1)}, {DV::number(110), DV::number(2)}, {DV::number(120), DV::number(3)},
               {DV::number(130), DV::number(4)}});
  write_file_bytes(host("PRIRUCKY/DM_PRIR.PDF"), "%PDF-1.4\n");
}

void MenusTest::TearDown() {
  unsetenv(kStandInArgsVariable);
  zarn::ui::ModalScript::clear();
  zarn::ui::KeyTrap::instance().map().clear_all();
  for (const char* name : {"prir_name", "dm_akcia", "po_akcie", "tl_stav"}) zarn::publics().vars.release(name);
  TablesTest::TearDown();
}

void MenusTest::run_module(const std::string& code, std::function<void(QDialog& form)> drive) {
  zarn::ui::ModalScript::push(std::move(drive));
  zarn::core::frame("zarn", [&] { zarn::mainwin::run_module(code); });
  EXPECT_EQ(zarn::ui::ModalScript::pending(), 0) << "the module showed no menu";
}

std::optional<std::vector<std::string>> MenusTest::viewer_args(int wait_ms) {
  auto args = stand_in_arguments(args_file, wait_ms);
  fs::remove(args_file);
  return args;
}

std::string MenusTest::handbook() const { return fs::canonical(host("PRIRUCKY/DM_PRIR.PDF")).string(); }
