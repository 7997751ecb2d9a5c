// The F1 pick list over a file list: a file row is chosen by a key and by the mouse alike; a
// folder or drive row only moves the list, whichever way it is taken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "runtime/disk/disk.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "shell/core/procedures.h"
#include "shell/forms/f1_box.h"
#include "shell/forms/invlabel.h"
#include "shell/forms/text_entry.h"
#include "tests/shell/forms/fixture.h"
#include "tests/support/temp_dir.h"

using namespace zarn;
using namespace zarn::forms;
using namespace forms_test;

namespace {

// The module program's completion hook: each call's argument count.
std::vector<int>& hook_calls() {
  static std::vector<int> calls;
  return calls;
}

struct PickForm {
  TempDir dir;
  std::unique_ptr<runtime::disk::Disk> disk;
  Window w;
  Textear* field;
  F1Box* list;
  ui::SavedKeyMap keys;

  PickForm() {
    std::filesystem::create_directories(dir.file("c/zarn/data"));
    write_file_bytes(dir.file("c/zarn/faktury.dbf"), "");
    runtime::disk::DriveMap map;
    map.map_drive('C', dir.file("c"));
    disk = std::make_unique<runtime::disk::Disk>(map);
    invlabel();
    if (!core::procedures().registered("pickprog.zhodf1"))
      core::procedures().add("pickprog.zhodf1", core::procedure([](std::span<const Value> args) {
                               hook_calls().push_back(static_cast<int>(args.size()));
                             }));
    hook_calls().clear();
    vars().set("e_func", Value::character("pickprog"));
    vars().set("s_func", Value::character("subor"));
    vars().set("subor", Value::character(""));
    field = w.add(new Textear);
    field->setObjectName("tsubor");
    list = new F1Box(&w.form);
    list->setObjectName("abcdsubor");
    list->resize(160, 120);
    list->control().set_source("subor");
    list->set_files(*disk, "C:\\ZARN");
    w.show(field);
    list->show();
    list->setFocus();
    settle();
  }
  void pick(const QString& row) {
    auto found = list->findItems(row, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << row.toStdString();
    list->setCurrentItem(found.first());
  }
  QStringList rows() const {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
};

}  // namespace

TEST(F1Box, FileRowsAreChosenFolderRowsRefusedByKeyAndMouseAlike) {
  struct Case {
    const char* way;
    const char* row;
    bool chosen;
  };
  const Case cases[] = {
      {"Enter", "FAKTURY.DBF", true}, {"Space", "FAKTURY.DBF", true}, {"mouse", "FAKTURY.DBF", true},
      {"Enter", "[DATA]", false},     {"mouse", "[DATA]", false},     {"Tab", "[..]", false},
      {"mouse", "C:", false},
  };
  for (const Case& c : cases) {
    PickForm f;
    EXPECT_EQ(f.rows(), (QStringList{"[..]", "[DATA]", "FAKTURY.DBF", "C:"}));
    f.pick(c.row);
    if (std::string(c.way) == "mouse") {
      QRect r = f.list->visualItemRect(f.list->currentItem());
      QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, r.center());
    } else {
      QTest::keyClick(f.list, c.way == std::string("Enter") ? Qt::Key_Return
                              : c.way == std::string("Tab") ? Qt::Key_Tab
                                                            : Qt::Key_Space);
    }
    settle();
    std::string what = std::string(c.way) + " " + c.row;
    if (c.chosen) {
      EXPECT_EQ(hook_calls(), std::vector<int>{1}) << what;
      EXPECT_EQ(vars().find("subor")->value.text, c.row) << what;
      EXPECT_TRUE(f.list->isHidden()) << what;
      EXPECT_TRUE(f.field->hasFocus()) << what;
    } else {
      EXPECT_TRUE(hook_calls().empty()) << what;
      EXPECT_TRUE(f.list->isVisible()) << what;
      EXPECT_TRUE(f.list->hasFocus()) << what;
      EXPECT_EQ(vars().find("subor")->value.text, "") << what;
      EXPECT_NE(f.list->directory(), "C:\\ZARN\\") << what;  // the list moved
    }
  }
}

TEST(F1Box, EscAbandonsTheChoiceAndGivesTheFocusBack) {
  PickForm f;
  f.pick("FAKTURY.DBF");
  QTest::keyClick(f.list, Qt::Key_Escape);
  settle();
  EXPECT_EQ(hook_calls(), std::vector<int>{0});  // the hook without argument
  EXPECT_TRUE(f.list->isHidden());
  EXPECT_TRUE(f.field->hasFocus());
  EXPECT_EQ(vars().find("subor")->value.text, "");
  EXPECT_EQ(vars().find("s_func")->value.text, "subor");  // the closing marker is taken off again
  EXPECT_EQ(vars().find("act_pfr_pg")->value.text, "");
  // Home and Esc confirm and cancel the form again.
  const auto* esc = ui::KeyTrap::instance().map().find("Esc");
  ASSERT_NE(esc, nullptr);
  EXPECT_EQ(esc->name, "ukoncst");
}
