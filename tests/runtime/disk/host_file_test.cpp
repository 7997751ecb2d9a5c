#include "runtime/disk/host_file.h"

#include <gtest/gtest.h>

#include "runtime/disk/host_path.h"
#include "runtime/error/runtime_error.h"
#include "tests/support/error_number.h"
#include "tests/support/temp_dir.h"

using runtime::RuntimeError;
using runtime::disk::File;
using runtime::disk::LockKind;
using runtime::disk::OpenMode;

namespace {

TEST(HostFile, LocksBelongToTheOpenFileNotToTheProcess) {
  TempDir dir;
  std::string path = dir.file("t.bin");
  File a = File::open(path, OpenMode::kCreateNew);
  File b = File::open(path, OpenMode::kReadWrite);
  File c = File::open(path, OpenMode::kReadWrite);

  ASSERT_TRUE(a.try_lock(100, 1, LockKind::kExclusive));
  EXPECT_FALSE(b.try_lock(100, 1, LockKind::kExclusive)) << "same process, other description";
  EXPECT_FALSE(b.try_lock(100, 1, LockKind::kShared));
  EXPECT_TRUE(b.try_lock(101, 1, LockKind::kExclusive)) << "ranges are independent";
  EXPECT_TRUE(a.try_lock(100, 1, LockKind::kExclusive)) << "re-taking one's own lock";

  // With classic POSIX locks, closing any descriptor of the file drops every lock of the
  // process; here b's close leaves a's lock in place.
  b.close();
  EXPECT_FALSE(c.try_lock(100, 1, LockKind::kExclusive));
  EXPECT_TRUE(c.try_lock(101, 1, LockKind::kExclusive)) << "b's lock went with b";

  a.unlock(100, 1);
  EXPECT_TRUE(c.try_lock(100, 1, LockKind::kExclusive));
}

TEST(HostFile, SharedLocksCoexistAndExcludeExclusive) {
  TempDir dir;
  std::string path = dir.file("t.bin");
  File a = File::open(path, OpenMode::kCreateNew);
  File b = File::open(path, OpenMode::kReadWrite);
  ASSERT_TRUE(a.try_lock(0x7FFFFFFF, 1, LockKind::kShared));
  EXPECT_TRUE(b.try_lock(0x7FFFFFFF, 1, LockKind::kShared));
  File c = File::open(path, OpenMode::kReadWrite);
  EXPECT_FALSE(c.try_lock(0x7FFFFFFF, 1, LockKind::kExclusive));
}

TEST(HostFile, ReadWriteAndErrors) {
  TempDir dir;
  std::string path = dir.file("t.bin");
  File f = File::open(path, OpenMode::kCreateNew);
  f.write_at("hello", 5, 10);
  EXPECT_EQ(f.size(), 15u);
  char buffer[8] = {};
  EXPECT_EQ(f.read_at(buffer, 8, 10), 5u) << "short only at the end";
  EXPECT_EQ(std::string(buffer, 5), "hello");
  f.truncate(12);
  EXPECT_EQ(f.size(), 12u);

  f.set_write_budget_for_testing(3);
  EXPECT_EQ(error_of([&] { f.write_at("abcdef", 6, 0); }), runtime::error::kDiskFull);

  struct Case {
    std::string path;
    OpenMode mode;
    int error;
  } cases[] = {
      {dir.file("missing"), OpenMode::kReadOnly, runtime::error::kFileNotFound},
      {dir.path(), OpenMode::kReadOnly, runtime::error::kInvalidPath},
      {path + "/x", OpenMode::kReadOnly, runtime::error::kInvalidPath},
      {path, OpenMode::kCreateNew, runtime::error::kFileExists},
      {"", OpenMode::kReadOnly, runtime::error::kInvalidPath},
  };
  for (const Case& c : cases)
    EXPECT_EQ(error_of([&] { File::open(c.path, c.mode); }), c.error) << c.path;

  File ro = File::open(path, OpenMode::kReadOnly);
  EXPECT_EQ(error_of([&] { ro.write_at("x", 1, 0); }), runtime::error::kAccessDenied);
}

TEST(HostPath, RenameRemoveAndSpace) {
  TempDir dir;
  std::string a = dir.file("A.DBF"), b = dir.file("B.DBF");
  File::open(a, OpenMode::kCreateNew);
  runtime::disk::rename_file(a, b);
  EXPECT_FALSE(runtime::disk::path_exists(a));
  EXPECT_TRUE(runtime::disk::path_exists(b));
  EXPECT_TRUE(runtime::disk::remove_file(b));
  EXPECT_FALSE(runtime::disk::remove_file(b));
  EXPECT_GT(runtime::disk::free_space(dir.path()), 0u);
  EXPECT_EQ(runtime::disk::replace_extension("/d.x/T.DBF", ".FPT"), "/d.x/T.FPT");
  EXPECT_EQ(runtime::disk::replace_extension("/d.x/T", ".fpt"), "/d.x/T.fpt");
}

}  // namespace
