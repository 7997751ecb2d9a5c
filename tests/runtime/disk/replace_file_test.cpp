// Temporary names, atomic replacement, copies and the one errno translation.
#include "runtime/disk/replace_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "runtime/disk/disk.h"
#include "runtime/disk/host_error.h"
#include "runtime/error/runtime_error.h"
#include "tests/support/error_number.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
namespace error = runtime::error;
using namespace runtime::disk;

namespace {

size_t files_in(const std::string& dir) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

TEST(TemporaryFiles, NamesAreUniqueBesideTheFileAndLeftoversAreFound) {
  TempDir dir;
  std::string path = dir.file("FAKTURY.DBF");
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    TemporaryFile t = create_temporary_beside(path);
    EXPECT_EQ(fs::path(t.path).parent_path(), fs::path(dir.path()));
    EXPECT_TRUE(t.file.is_open());
    names.insert(t.path);
  }
  EXPECT_EQ(names.size(), 3u);
  // Names of the same shape beside other files, or of another shape, are not leftovers of this one.
  write_file_bytes(dir.file("FAKTURY.DBF.~abc.tmp"), "");
  write_file_bytes(dir.file("FAKTURY.CDX.~1-1.tmp"), "");
  write_file_bytes(dir.file("FAKTURY.DBF.~1-1.bak"), "");
  std::vector<std::string> left = temporaries_beside(path);
  EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), names);
}

TEST(ReplaceFile, NewContentUnderTheOldName) {
  TempDir dir;
  std::string path = dir.file("NASTAV.MEM");
  write_file_bytes(path, "old content that is longer");
  replace_file(path, [](File& f) { f.write_at("new", 3, 0); });
  EXPECT_EQ(read_file_bytes(path), "new");
  EXPECT_EQ(files_in(dir.path()), 1u) << "no temporary file is left";
  replace_file(dir.file("NOVY.MEM"), [](File& f) { f.write_at("x", 1, 0); });
  EXPECT_EQ(read_file_bytes(dir.file("NOVY.MEM")), "x") << "a missing file is created";
}

TEST(ReplaceFile, AFailedWriteLeavesTheOldFileAsItWas) {
  TempDir dir;
  std::string path = dir.file("NASTAV.MEM");
  write_file_bytes(path, "old");
  const std::string big(4096, 'n');
  int number = error_of([&] {
    replace_file(path, [&](File& f) {
      f.set_write_budget_for_testing(100);
      f.write_at(big.data(), big.size(), 0);
    });
  });
  EXPECT_EQ(number, error::kDiskFull);
  EXPECT_EQ(read_file_bytes(path), "old");
  EXPECT_EQ(files_in(dir.path()), 1u) << "the temporary file is removed";
  EXPECT_TRUE(temporaries_beside(path).empty());
}

TEST(CopyFile, CopiesEveryByteAndReplacesTheTarget) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);  // more than one chunk
  write_file_bytes(dir.file("a"), bytes);
  write_file_bytes(dir.file("b"), "old");
  copy_file(dir.file("a"), dir.file("b"));
  EXPECT_EQ(read_file_bytes(dir.file("b")), bytes);
  EXPECT_EQ(error_of([&] { copy_file(dir.file("missing"), dir.file("c")); }), error::kFileNotFound);
  EXPECT_FALSE(fs::exists(dir.file("c")));
}

TEST(HostErrors, OneNumberForEachSystemError) {
  struct Case {
    int err, number;
  };
  const Case cases[] = {
      {ENOENT, error::kFileNotFound},  {EACCES, error::kAccessDenied},   {EROFS, error::kWriteError},    
      {ENOTDIR, error::kInvalidPath},  {EISDIR, error::kInvalidPath},    {ENOSPC, error::kDiskFull},
      {EDQUOT, error::kDiskFull},      {EEXIST, error::kFileExists},     {ENOTEMPTY, error::kFileInUse},
      {EIO, error::kReadError},
  };
  for (const Case& c : cases) EXPECT_EQ(error_number_of(c.err, error::kReadError), c.number) << c.err;

  // The host file layer and the shell's disk give a file that exists the same number.
  TempDir dir;
  write_file_bytes(dir.file("x"), "");
  EXPECT_EQ(error_of([&] { File::open(dir.file("x"), OpenMode::kCreateNew); }), error::kFileExists);
  DriveMap map;
  map.map_drive('C', dir.path());
  Disk disk(map);
  EXPECT_EQ(error_of([&] { disk.create_new_file("C:\\X"); }), error::kFileExists);
  EXPECT_EQ(error_of([&] { disk.make_directory("C:\\X\\Y"); }), error::kInvalidPath) << "a file on the way";
  EXPECT_EQ(error_of([&] { disk.create_new_file("C:\\NEW"); }), 0);
}

}  // namespace
