// A session on a small installation whose program directory holds the demo module DM and the
// test module PO (links to the build's files), with the shell's help, print and menu procedures
// registered, and the viewer stand-in as the installation's PDF viewer.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/shell/tables/tables_fixture.h"

class MenusTest : public TablesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the module's main procedure in the shell's frame, `drive` scripting its menu form.
  void run_module(const std::string& code, std::function<void(QDialog& form)> drive);
  std::optional<std::vector<std::string>> viewer_args(int wait_ms = 5000);
  std::string handbook() const;

  std::string args_file;
};

std::string artifact(const std::string& name);
// The button that has the focus in the form, by name ("" when none).
std::string focused_name(QDialog& form);
