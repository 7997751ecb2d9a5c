// A table that another process has open is never renamed, removed or replaced under it: the
// exclusive claim (runtime/disk/exclusive_claim.h) against dbftool as the other process.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/dbf/table.h"
#include "runtime/disk/disk.h"
#include "runtime/disk/exclusive_claim.h"
#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"
#include "tests/runtime/dbf/background.h"
#include "tests/support/child_process.h"
#include "tests/support/error_number.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
namespace error = runtime::error;
using runtime::dbf::OpenOptions;
using runtime::dbf::Table;
using runtime::dbf::Value;
using namespace runtime::disk;

namespace {

std::string make_table(const TempDir& dir) {
  std::string path = dir.file("SKLAD.DBF");
  auto t = Table::create(path, {{"ID", 'N', 8, 0}});
  t->append({Value::number(1)});
  return path;
}

TEST(ExclusiveClaim, RefusedWhileAnotherProcessHasTheTableOpen) {
  TempDir dir;
  std::string path = make_table(dir);
  const std::string before = read_file_bytes(path);
  DriveMap map;
  map.map_drive('C', dir.path());
  Disk disk(map);
  {
    Background holder(bin_path("dbftool"), {"lock", path, "--hold", "60"});  // a shared open
    ASSERT_TRUE(holder.wait_for_line("locked"));
    struct Case {
      const char* what;
      std::function<void()> change;
    };
    const Case cases[] = {
        {"claim", [&] { claim_exclusively(path); }},
        {"remove", [&] { remove_claimed(path); }},
        {"rename away", [&] { disk.rename("C:\\SKLAD.DBF", "C:\\STARY.DBF"); }},
        {"rename over", [&] {
           write_file_bytes(dir.file("NOVY.DBF"), "x");
           disk.rename("C:\\NOVY.DBF", "C:\\SKLAD.DBF");
         }},
        {"replace", [&] { replace_file(path, [](File& f) { f.write_at("x", 1, 0); }); }},
        {"copy over", [&] { disk.copy_file("C:\\NOVY.DBF", "C:\\SKLAD.DBF"); }},
        {"remove by shell path", [&] { disk.remove_file("C:\\SKLAD.DBF"); }},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.change), error::kAccessDenied) << c.what;
    EXPECT_EQ(read_file_bytes(path), before);
    EXPECT_TRUE(temporaries_beside(path).empty());
    holder.kill_now();
  }
  // A killed process holds nothing: now the claim is ours, and it keeps others out.
  {
    auto claim = claim_exclusively(path);
    ChildResult r = run_child(bin_path("dbftool"), {"dump", path});
    EXPECT_NE(r.exit_status, 0);
    EXPECT_NE(r.err.find("error 1705"), std::string::npos) << r.err;
  }
  disk.rename("C:\\SKLAD.DBF", "C:\\STARY.DBF");
  const std::string renamed = disk.host_path("C:\\STARY.DBF");
  EXPECT_EQ(read_file_bytes(renamed), before);
  EXPECT_TRUE(remove_claimed(renamed));
  EXPECT_FALSE(remove_claimed(renamed));
}

TEST(ExclusiveClaim, RefusedWhileThisProcessHasTheTableOpen) {
  TempDir dir;
  std::string path = make_table(dir);
  for (bool exclusive : {false, true}) {
    auto open = Table::open(path, OpenOptions{exclusive, false});
    EXPECT_EQ(error_of([&] { claim_exclusively(path); }), error::kFileInUse) << exclusive;
    EXPECT_EQ(error_of([&] { remove_claimed(path); }), error::kFileInUse) << exclusive;
  }
  EXPECT_TRUE(fs::exists(path));
}

}  // namespace
