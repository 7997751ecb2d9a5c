#include "runtime/disk/disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "runtime/error/runtime_error.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

using namespace runtime;
using namespace runtime::disk;

namespace {

int error_number(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

// An installation as old and new ones mix on disk: upper-case and lower-case names.
class DiskTree : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp.file("c/ZARN/VAVUVUZA"));
    fs::create_directories(tmp.file("c/ZARN/proghlav"));
    fs::create_directories(tmp.file("d/archiv"));
    fs::create_directories(tmp.file("net/zarn"));
    write_file_bytes(tmp.file("c/ZARN/VAVUVUZA/UZIVATEL.DBF"), "old");
    write_file_bytes(tmp.file("c/ZARN/proghlav/zarnmods.par"), "new");
    write_file_bytes(tmp.file("outside.txt"), "secret");
    DriveMap map;
    map.map_drive('c', tmp.file("c"));
    map.map_drive('D', tmp.file("d"));
    map.map_share("\\\\Server\\Share", tmp.file("net"));
    disk = std::make_unique<Disk>(map);
  }
  TempDir tmp;
  std::unique_ptr<Disk> disk;
};

TEST_F(DiskTree, FindsEveryComponentWithoutRegardToCase) {
  EXPECT_EQ(read_file_bytes(disk->host_path("C:\\ZARN\\VAVUVUZA\\UZIVATEL.DBF")), "old");
  EXPECT_EQ(read_file_bytes(disk->host_path("c:\\zarn\\vavuvuza\\uzivatel.dbf")), "old");
  EXPECT_EQ(read_file_bytes(disk->host_path("C:\\ZARN\\PROGHLAV\\ZARNMODS.PAR")), "new");
  EXPECT_TRUE(disk->exists("C:\\Zarn\\ProgHlav\\"));
  EXPECT_TRUE(disk->is_directory("C:\\ZARN\\PROGHLAV"));
  EXPECT_FALSE(disk->exists("C:\\ZARN\\PROGHLAV\\NIE.DBF"));
}

TEST_F(DiskTree, NewNamesAreLowerCaseBelowTheExistingPart) {
  disk->make_directory("C:\\ZARN\\VAVUVUZA\\NOVY\\PODADR\\");
  EXPECT_TRUE(fs::is_directory(tmp.file("c/ZARN/VAVUVUZA/novy/podadr")));
  EXPECT_EQ(disk->host_path("C:\\ZARN\\VAVUVUZA\\NOVY\\X.DBF"),
            fs::path(tmp.file("c/ZARN/VAVUVUZA/novy/x.dbf")));
}

TEST_F(DiskTree, NothingOutsideTheMappedDrivesIsReachable) {
  const char* invalid[] = {"E:\\ZARN\\", "C:\\..\\outside.txt", "C:\\ZARN\\..\\..\\outside.txt",
                           "\\\\OTHER\\SHARE\\X", "C:\\A|B", ""};
  for (const char* path : invalid) {
    EXPECT_EQ(error_number([&] { disk->host_path(path); }), 202) << path;
    EXPECT_EQ(error_number([&] { disk->exists(path); }), 202) << path;
  }
}

TEST_F(DiskTree, NetworkSharesMapLikeDrives) {
  EXPECT_TRUE(disk->is_directory("\\\\SERVER\\SHARE\\ZARN\\"));
  EXPECT_TRUE(disk->drives().has_share("\\\\server\\share"));
}

TEST_F(DiskTree, CurrentDirectoryAnchorsRelativePaths) {
  disk->set_current_directory("c:\\zarn\\proghlav");
  EXPECT_EQ(disk->current_directory(), "C:\\ZARN\\PROGHLAV\\");
  EXPECT_EQ(read_file_bytes(disk->host_path("ZARNMODS.PAR")), "new");
  EXPECT_EQ(disk->full_path("..\\VAVUVUZA\\UZIVATEL.DBF"), "C:\\ZARN\\VAVUVUZA\\UZIVATEL.DBF");
  EXPECT_EQ(error_number([&] { disk->set_current_directory("C:\\ZARN\\CHYBA\\"); }), 202);
  EXPECT_EQ(disk->current_directory(), "C:\\ZARN\\PROGHLAV\\");
  disk->set_current_directory("D:\\ARCHIV\\");
  EXPECT_EQ(disk->current_drive(), 'D');
}

TEST_F(DiskTree, ListsEntriesWithTheirAttributes) {
  write_file_bytes(tmp.file("d/archiv/.skryty"), "h");
  write_file_bytes(tmp.file("d/archiv/citaj.txt"), "12345");
  fs::create_directory(tmp.file("d/archiv/SUB"));
  chmod(tmp.file("d/archiv/citaj.txt").c_str(), 0444);
  const std::vector<DirEntry> entries = disk->list("D:\\ARCHIV\\");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, ".skryty");
  EXPECT_TRUE(entries[0].hidden);
  EXPECT_TRUE(entries[1].directory);
  EXPECT_EQ(entries[2].name, "citaj.txt");
  EXPECT_TRUE(entries[2].read_only);
  EXPECT_EQ(entries[2].size, 5u);
  EXPECT_FALSE(entries[2].system);
}

TEST_F(DiskTree, ChangesGoThroughTheMapAndFailWithRunTimeErrors) {
  disk->rename("C:\\ZARN\\VAVUVUZA\\UZIVATEL.DBF", "C:\\ZARN\\VAVUVUZA\\UZIV_OLD.DBF");
  EXPECT_TRUE(fs::exists(tmp.file("c/ZARN/VAVUVUZA/uziv_old.dbf")));
  disk->remove_file("C:\\ZARN\\VAVUVUZA\\UZIV_OLD.DBF");
  EXPECT_FALSE(disk->exists("C:\\ZARN\\VAVUVUZA\\UZIV_OLD.DBF"));
  EXPECT_EQ(error_number([&] { disk->remove_file("C:\\ZARN\\VAVUVUZA\\UZIV_OLD.DBF"); }), 1);
  EXPECT_EQ(error_number([&] { disk->remove_directory("C:\\ZARN\\"); }), 3);  // not empty
  disk->remove_directory("D:\\ARCHIV");
  EXPECT_FALSE(disk->exists("D:\\ARCHIV"));
}

TEST_F(DiskTree, FreeSpaceAndTimesOfMappedDrivesOnly) {
  EXPECT_TRUE(disk->free_space('C').has_value());
  EXPECT_TRUE(disk->drive_ready('d'));
  EXPECT_FALSE(disk->drive_ready('E'));
  EXPECT_TRUE(disk->file_time("C:\\ZARN\\VAVUVUZA\\UZIVATEL.DBF").has_value());
  EXPECT_FALSE(disk->file_time("C:\\ZARN\\VAVUVUZA\\NIE.DBF").has_value());
}

}  // namespace
