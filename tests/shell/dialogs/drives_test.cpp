#include "shell/dialogs/drives.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/error/runtime_error.h"
#include "shell/dialogs/mess_box.h"
#include "shell/core/guard.h"
#include "shell/core/session.h"
#include "shell/util/variables.h"
#include "shell/util/text.h"
#include "tests/support/temp_dir.h"

using namespace zarn;
namespace fs = std::filesystem;

namespace {

runtime::disk::DriveMap drives(const TempDir& tmp) {
  fs::create_directories(tmp.file("c/zarn/arch"));
  fs::create_directories(tmp.file("net"));
  runtime::disk::DriveMap map;
  map.map_drive('C', tmp.file("c"));
  map.map_drive('E', tmp.file("no-such-medium"));  // mapped, but nothing is there
  map.map_share("\\\\SERVER\\DATA", tmp.file("net"));
  return map;
}

class DrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    publics() = Session{};
    MessBoxSeam::reset();
    MessBoxSeam::record(true);
  }
  void TearDown() override {
    MessBoxSeam::record(false);
    MessBoxSeam::reset();
    core::set_error_handler(nullptr);
  }
  const std::vector<MessBoxCall>& boxes() const { return MessBoxSeam::calls(); }
  bool reachable(const std::string& path) const {
    try {
      return disk.is_directory(path);
    } catch (const runtime::RuntimeError&) {
      return false;
    }
  }

  TempDir tmp;
  runtime::disk::Disk disk{drives(tmp)};
};

TEST_F(DrivesTest, DriveCheckAsksForAMediumUntilCancelled) {
  EXPECT_TRUE(dialogs::diskexis(disk, 'c'));
  EXPECT_TRUE(boxes().empty());

  MessBoxSeam::answer_next(1);  // O.K.: try again
  MessBoxSeam::answer_next(2);  // Zrušiť
  EXPECT_FALSE(dialogs::diskexis(disk, 'e'));
  ASSERT_EQ(boxes().size(), 2u);
  for (const MessBoxCall& call : boxes()) {
    EXPECT_EQ(call.lines[0], t1250("v mechanike E: nie je disketa"));
    EXPECT_EQ(call.lines[1], t1250("(disk, CD, DVD, ...) alebo"));
    EXPECT_EQ(call.lines[2], t1250("príslušné médium je chybné"));
    EXPECT_EQ(call.code, 65);
    EXPECT_EQ(call.title, "Test disku");
  }
}

TEST_F(DrivesTest, DirectoryIsCreatedOnlyWhereItMayBe) {
  const std::string archive_box = t1250("neexistuje archívny adresár");
  const std::string network_box = t1250("v sieti neexistuje príslušný disk, resp. počítač");
  struct Case {
    const char* what;
    bool may_create;
    std::string path;
    bool quiet;
    bool expected;
    std::string line1 = {};
    std::string line2 = {};
  };
  const Case cases[] = {
      {"exists", false, "C:\\ZARN\\ARCH\\", false, true},
      {"created", true, "C:\\ZARN\\ARCH\\2024\\", false, true},
      {"created on the share", true, "\\\\server\\data\\zarn\\", false, true},
      {"missing, not to be created", false, "C:\\ZARN\\ARCH\\2023\\", false, false, archive_box},
      {"missing, quiet", false, "C:\\ZARN\\ARCH\\2023\\", true, false},
      {"computer unreachable", true, "\\\\NOWHERE\\DATA\\ZARN\\", false, false, network_box, "\\\\NOWHERE\\DATA"},
      {"share missing", true, "\\\\SERVER\\OTHER\\ZARN\\", true, false, network_box, "\\\\SERVER\\OTHER"},
  };
  for (const Case& c : cases) {
    MessBoxSeam::reset();
    if (!c.line1.empty()) MessBoxSeam::answer_next(1);
    EXPECT_EQ(dialogs::creatdir(disk, c.may_create, c.path, c.quiet), c.expected) << c.what;
    EXPECT_EQ(reachable(c.path), c.expected) << c.what;
    if (c.line1.empty()) {
      EXPECT_TRUE(boxes().empty()) << c.what;
      continue;
    }
    ASSERT_EQ(boxes().size(), 1u) << c.what;
    EXPECT_EQ(boxes()[0].lines[0], c.line1) << c.what;
    EXPECT_EQ(boxes()[0].lines[1], c.line2) << c.what;
    EXPECT_EQ(boxes()[0].code, 64) << c.what;
    EXPECT_EQ(boxes()[0].title, t1250("systém ZARNUC: správa o chybe")) << c.what;
  }
}

// The error handler sees the flag up; going on after the failed creation leaves no directory.
struct CreationHandler : core::ErrorHandler {
  std::vector<bool> flag_inside;
  core::Decision handle(const runtime::RuntimeError&) override {
    flag_inside.push_back(*logical(publics().vars, "_novzxx_"));
    return core::Decision::next();
  }
};

TEST_F(DrivesTest, CreationRunsUnderTheFlagAndFailuresReachTheHandler) {
  CreationHandler handler;
  core::set_error_handler(&handler);
  EXPECT_TRUE(dialogs::creatdir(disk, true, "C:\\ZARN\\NOVY\\", false));
  EXPECT_TRUE(handler.flag_inside.empty());
  // A file stands where a directory of the path should be.
  write_file_bytes(tmp.file("c/zarn/subor"), "x");
  EXPECT_FALSE(dialogs::creatdir(disk, true, "C:\\ZARN\\SUBOR\\ROK\\", false));
  EXPECT_EQ(handler.flag_inside, (std::vector<bool>{true}));
  EXPECT_EQ(logical(publics().vars, "_novzxx_"), false);

  // A drive that is not ready asks first and creates nothing.
  MessBoxSeam::answer_next(2);
  EXPECT_FALSE(dialogs::creatdir(disk, true, "E:\\ZARN\\", false));
  ASSERT_EQ(MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(MessBoxSeam::calls()[0].title, "Test disku");
  EXPECT_EQ(handler.flag_inside.size(), 1u);

  // Without a handler the failure is thrown, and the flag is down again.
  core::set_error_handler(nullptr);
  EXPECT_THROW(dialogs::creatdir(disk, true, "C:\\ZARN\\SUBOR\\ROK\\", false), runtime::RuntimeError);
  EXPECT_EQ(logical(publics().vars, "_novzxx_"), false);
}

}  // namespace
