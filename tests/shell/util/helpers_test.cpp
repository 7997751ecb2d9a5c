// The small procedures every screen calls: titles, file stamps, colours, dates, scrambling and
// emptying directories.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <set>

#include "runtime/dbf/codepage.h"
#include "runtime/disk/disk.h"
#include "runtime/expr/value.h"
#include "shell/util/colours.h"
#include "shell/util/dates.h"
#include "shell/util/directories.h"
#include "shell/util/file_stamp.h"
#include "shell/util/scramble.h"
#include "shell/util/text.h"
#include "shell/util/titles.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace zarn;

namespace {

runtime::disk::Disk disk_on(const TempDir& tmp) {
  runtime::disk::DriveMap map;
  map.map_drive('C', tmp.path());
  return runtime::disk::Disk(map);
}

TEST(Titles, SpacedOutModuleNames) {
  struct { const char* name; int mode; const char* title; } cases[] = {
      {"ZARNUC", -1, " Z A R N U C "},
      {"ZARNUC", 0, "ZARNUC"},
      {"ZARNUC", 1, " Z A R N U C "},
      {"zarnuctovnictvo", -1, " Z A R N U C "},   // upper-cased, six letters
      {"WIN_MZDY", 0, "MZDY"},                    // WIN and the character after it dropped
      {"WIN_MZDY", 2, " M Z D Y "},
      {"WIN_MZDY", -1, " W I N _ M Z "},          // tile captions keep the name whole
      {"\\<Sklad", -1, " \\<S K L A D "},         // the marker stays joined to its letter
      {"Ma\\<jetok", -1, " M A \\<J E T O "},
      {"Ma\\<jetok", 0, "Ma\\<jeto"},
  };
  for (const auto& c : cases) EXPECT_EQ(rozt_naz(c.name, c.mode), c.title) << c.name << " " << c.mode;
}

TEST(FileStamp, SortsInTimeOrderAndMissingFilesLast) {
  TempDir tmp;
  write_file_bytes(tmp.file("old.dbf"), "a");
  write_file_bytes(tmp.file("new.dbf"), "b");
  utimbuf old_time{946684800, 946684800};  // 2000-01-01 00:00:00 UTC
  utime(tmp.file("old.dbf").c_str(), &old_time);
  const auto disk = disk_on(tmp);
  const std::string old_stamp = subordtm(disk, "C:\\OLD.DBF"), new_stamp = subordtm(disk, "C:\\NEW.DBF");
  EXPECT_EQ(old_stamp.size(), 16u);
  EXPECT_EQ(old_stamp.substr(10, 1), ":");
  EXPECT_LT(old_stamp, new_stamp);
  EXPECT_EQ(subordtm(disk, "C:\\NIE.DBF"), "9999123123:59:59");
  EXPECT_LT(new_stamp, subordtm(disk, "C:\\NIE.DBF"));
}

TEST(Colours, DefaultsThenTheWorkspaceOverrides) {
  TempDir tmp;
  fs::create_directories(tmp.file("zarn/firma/work1"));
  write_file_bytes(tmp.file("zarn/firma/work1/zarncolw.txt"),
                   "FR04 RGB(0,0,128)\n"
                   "fr01=   RGB( 10 , 20 , 30 )   \n"
                   "FR99 RGB(1,2,3)\n"           // no such public
                   "XX01 RGB(1,2,3)\n"           // not a colour line
                   "FR00 255\n"                  // number not above 0
                   "FR05 \n"                     // no value
                   "FR06 RGB(256,0,0)\n"         // out of range: ignored
                   "FR07 blue\n"                 // not a colour: ignored
                   "FR08 65280\r\n");
  const auto disk = disk_on(tmp);
  Variables vars;
  dajrgb(vars, disk, "C:\\ZARN\\FIRMA\\WORK1\\");
  auto colour = [&](const char* name) { return vars.find(name)->value.number; };
  EXPECT_EQ(colour("fr04rgb"), rgb(0, 0, 128));
  EXPECT_EQ(colour("fr01rgb"), rgb(10, 20, 30));
  EXPECT_EQ(colour("fr05rgb"), rgb(0, 0, 0));
  EXPECT_EQ(colour("fr06rgb"), rgb(255, 255, 128));
  EXPECT_EQ(colour("fr07rgb"), rgb(192, 192, 192));
  EXPECT_EQ(colour("fr08rgb"), 65280);
  EXPECT_EQ(colour("fr13rgb"), rgb(122, 196, 160));
  EXPECT_EQ(colour("tl_ciara"), -1);
  EXPECT_FALSE(vars.defined("fr99rgb"));

  dajrgb(vars, disk, "C:\\ZARN\\FIRMA\\NIEJE\\", true);  // no override file, dark scheme
  EXPECT_EQ(colour("fr04rgb"), rgb(192, 255, 192));
  EXPECT_EQ(colour("fr13rgb"), rgb(0, 80, 80));
  EXPECT_EQ(colour("tl_ciara"), 1);
}

TEST(Dates, WeekdaysAndTheCenturyCorrection) {
  EXPECT_EQ(dni_tyzd(expr::julian_day(2024, 3, 1)), t1250("Piatok"));
  EXPECT_EQ(dni_tyzd(expr::julian_day(2024, 3, 3)), t1250("Nedeľa"));
  EXPECT_EQ(dni_tyzd(expr::julian_day(2024, 3, 7)), t1250("Štvrtok"));
  EXPECT_EQ(date_text_long(expr::julian_day(2024, 3, 1)), "01.03.2024");

  EXPECT_EQ(r_20(expr::julian_day(1925, 1, 1), 1990), expr::julian_day(2025, 1, 1));
  EXPECT_EQ(r_20(expr::julian_day(1995, 6, 30), 1990), expr::julian_day(1995, 6, 30));
  EXPECT_EQ(r_20(expr::julian_day(1996, 2, 29), 2000), expr::julian_day(2096, 2, 29));
  int64_t typed = expr::julian_day(1924, 2, 29), empty = 0;
  EXPECT_TRUE(r_20_correct(typed, 1990));
  EXPECT_EQ(typed, expr::julian_day(2024, 2, 29));
  EXPECT_TRUE(r_20_correct(empty, 1990));
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(expr::civil_from_julian(feb29_2000()).day, 29);
}

// Every byte a text of the code page can hold.
std::string all_codes(int code_page) {
  std::string s;
  for (int b = 1; b < 256; ++b) {
    if (code_page != 1250 || b >= 32) s += static_cast<char>(b);
  }
  return s;
}

TEST(Scramble, RoundTripKeepsBlanksAndLengthsForEveryField) {
  const std::string name = t1250("Ďurovičová Ľubica   ");
  for (int field = 1; field <= kScrambleFields; ++field) {
    for (int code_page : {1250, 852, 895}) {
      const std::string stored = zahes(name, field, code_page);
      EXPECT_EQ(stored.size(), name.size());
      EXPECT_NE(stored, runtime::dbf::from_shell(name, code_page));
      for (std::size_t i = 0; i < name.size(); ++i) EXPECT_EQ(stored[i] == ' ', name[i] == ' ') << i;
      EXPECT_EQ(odhes(stored, field, code_page), name) << field << " " << code_page;
    }
    const std::string raw = all_codes(1250);
    EXPECT_EQ(odhes(zahes(raw, field, 1250), field, 1250), raw) << field;
  }
}

TEST(Scramble, StoredFormsAreStableAndDistinct) {
  // Stored user tables and their index keys hold these bytes: the default shifts must never change.
  EXPECT_EQ(zahes("ADMIN   ", 2, 1250), zahes("ADMIN   ", 2, 1250));
  // Worked by hand: 'A' is the 33rd printable code, field 2 shifts position 1 by 23 + 3 = 26.
  EXPECT_EQ(zahes("ADMIN   ", 2, 1250), "[amlt   ");
  EXPECT_NE(zahes("ADMIN   ", 2, 1250), zahes("ADMIN   ", 6, 1250));
  std::set<std::string> stored;
  for (int a = 'A'; a <= 'Z'; ++a)
    for (int b = 'A'; b <= 'Z'; ++b) stored.insert(zahes(std::string{char(a), char(b), ' '}, 2, 1250));
  EXPECT_EQ(stored.size(), 26u * 26u) << "different codes never share a stored form";
  for (const std::string& s : stored) EXPECT_EQ(s.back(), ' ');
  ScrambleShifts other;
  other.base[1] += 1;
  EXPECT_NE(zahes("ADMIN", 2, 1250, other), zahes("ADMIN", 2, 1250));
  EXPECT_EQ(odhes(zahes("ADMIN", 2, 1250, other), 2, 1250, other), "ADMIN");
}

class EmptyDirectory : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp.file("arch/sub/deeper"));
    write_file_bytes(tmp.file("arch/a.dbf"), "1");
    write_file_bytes(tmp.file("arch/b.cdx"), "2");
    write_file_bytes(tmp.file("arch/.hidden"), "3");
    write_file_bytes(tmp.file("arch/sub/c.fpt"), "4");
    write_file_bytes(tmp.file("arch/sub/deeper/d.txt"), "5");
  }
  TempDir tmp;
  runtime::disk::Disk disk = disk_on(tmp);
  Variables vars;
};

TEST_F(EmptyDirectory, EmptiesEverythingBelow) {
  EXPECT_TRUE(maz_dir(disk, vars, "C:\\ARCH\\", false));
  EXPECT_TRUE(fs::is_empty(tmp.file("arch")));
}

TEST_F(EmptyDirectory, NoDescentStopsAtASubdirectoryAfterTheOrdinaryFiles) {
  EXPECT_FALSE(maz_dir(disk, vars, "C:\\ARCH\\", true));
  EXPECT_FALSE(fs::exists(tmp.file("arch/a.dbf")));
  EXPECT_FALSE(fs::exists(tmp.file("arch/b.cdx")));
  EXPECT_TRUE(fs::exists(tmp.file("arch/sub/c.fpt")));
  EXPECT_TRUE(fs::exists(tmp.file("arch/.hidden")));
}

TEST_F(EmptyDirectory, ReadOnlyEntryStopsItWithoutLoopingForever) {
  chmod(tmp.file("arch/sub/deeper/d.txt").c_str(), 0444);
  EXPECT_FALSE(maz_dir(disk, vars, "C:\\ARCH\\", false));
  EXPECT_TRUE(fs::exists(tmp.file("arch/sub/deeper/d.txt")));
  EXPECT_FALSE(fs::exists(tmp.file("arch/a.dbf")));
}

}  // namespace
