#include "shell/core/installation_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using namespace zarn;
using namespace zarn::core;

namespace {

// ServiceEntry::make stretches the digest on purpose; one is made for the whole file.
const ServiceEntry& service() {
  static const ServiceEntry e = ServiceEntry::make("zarnuc", "heslo-servisu", "4711");
  return e;
}

InstallationSettings full() {
  InstallationSettings s;
  s.installation = {Installation::Kind::kNetwork, 852, "0042", "\\UCTO"};
  s.drives = {{"C", "/srv/zarn/c"}, {"\\\\SERVER\\DATA", "/mnt/data"}};
  s.service = service();
  s.shifts.base[2] = 40;
  s.shifts.step[6] = 2;
  s.pdf_directory = "C:\\ZARN\\PDF";
  return s;
}

}  // namespace

TEST(InstallationSettings, WrittenAndReadBackWhole) {
  TempDir dir;
  const std::string path = dir.file("zarn.conf");
  write_settings(path, full());
  const InstallationSettings back = read_settings(path);
  EXPECT_EQ(back.installation.kind, Installation::Kind::kNetwork);
  EXPECT_EQ(back.installation.code_page, 852);
  EXPECT_EQ(back.installation.number, "0042");
  EXPECT_EQ(back.installation.teskdir, "\\UCTO");
  EXPECT_EQ(back.drives, full().drives);
  EXPECT_EQ(back.shifts, full().shifts);
  EXPECT_EQ(back.pdf_directory, "C:\\ZARN\\PDF");
  ASSERT_TRUE(back.service);
  EXPECT_TRUE(back.service->matches("zarnuc", "heslo-servisu", "4711"));
  for (auto [user, word, number] : {std::tuple{"zarnuc", "heslo-servisu", "4712"}, {"zarnuc", "Heslo-servisu", "4711"},
                                    {"jano", "heslo-servisu", "4711"}, {"zarnuc", "", ""}})
    EXPECT_FALSE(back.service->matches(user, word, number)) << user << " " << word << " " << number;

  const std::string text = read_file_bytes(path);
  EXPECT_EQ(text.find("heslo-servisu"), std::string::npos) << "the service word is never stored";
  EXPECT_EQ(text.find("4711"), std::string::npos);
}

// Another INI reader takes the file as we mean it.
TEST(InstallationSettings, TheFileIsReadByPythonsConfigParser) {
  TempDir dir;
  const std::string path = dir.file("zarn.conf");
  write_settings(path, full());
  const ChildResult r = run_child("/usr/bin/python3",
                                  {"-c",
                                   "import configparser,sys\n"
                                   "c=configparser.ConfigParser(interpolation=None)\n"
                                   "c.optionxform=str\n"
                                   "c.read(sys.argv[1])\n"
                                   "print(c['installation']['kind'], c['installation']['root'], c['drives']['C'],"
                                   " c['drives']['\\\\\\\\SERVER\\\\DATA'], c['scramble']['base'])\n",
                                   path});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, "network \\UCTO /srv/zarn/c /mnt/data 11 23 40 5 17 29 41\n");
}

TEST(InstallationSettings, AnEmptyFileGivesTheDefaults) {
  const InstallationSettings s = parse_settings("# nothing yet\n\n", "zarn.conf");
  EXPECT_EQ(s.installation.kind, Installation::Kind::kSingleUser);
  EXPECT_EQ(s.installation.teskdir, "\\ZARN");
  EXPECT_TRUE(s.drives.empty());
  EXPECT_FALSE(s.service);
  EXPECT_EQ(s.shifts, ScrambleShifts{});
}

TEST(InstallationSettings, ABadLineIsNamed) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"kind = network\n", "zarn.conf, line 1: a setting before the first section"},
      {"[installation]\nkidn = network\n", "zarn.conf, line 2: unknown key kidn in [installation]"},
      {"[instalation]\n", "zarn.conf, line 1: unknown section [instalation]"},
      {"[installation]\nkind = lan\n", "zarn.conf, line 2: kind must be single_user, network or hosted: lan"},
      {"[installation]\ncode_page = 437\n", "zarn.conf, line 2: code_page must be 1250, 852 or 895: 437"},
      {"[installation]\nnumber = 12a4\n", "zarn.conf, line 2: number must be four digits: 12a4"},
      {"[installation]\nroot = \\ZARN\\\n", "zarn.conf, line 2: root must start with \"\\\" and not end with one: \\ZARN\\"},
      {"[installation]\nroot = ZARN\n", "zarn.conf, line 2: root must start with \"\\\" and not end with one: ZARN"},
      {"[installation]\nnumber = 0001\n\nnumber = 0002\n", "zarn.conf, line 4: number is set twice (first on line 2)"},
      {"[drives]\nCC = /srv\n", "zarn.conf, line 2: not a drive letter or a network share: CC"},
      {"[drives]\nc = /a\nC = /b\n", "zarn.conf, line 3: C is set twice (first on line 2)"},
      {"[drives]\nD = srv/d\n", "zarn.conf, line 2: the host directory of D must be an absolute path"},
      {"[scramble]\nbase = 1 2 3 4 5 6\n", "zarn.conf, line 2: base needs 7 amounts"},
      {"[scramble]\nstep = 1 2 3 4 5 6 x\n", "zarn.conf, line 2: step is not a whole number: x"},
      {"[service]\nuser = zarnuc\nsalt = 00ff\n", "zarn.conf: [service] needs both salt and digest"},
      {"[service]\ndigest = heslo\n", "zarn.conf, line 2: digest must be hexadecimal"},
      {"[service]\nword = heslo\n", "zarn.conf, line 2: unknown key word in [service]"},
      {"[print]\npdf_directory = /tmp/pdf\n",
       "zarn.conf, line 2: pdf_directory must be a path with a drive, as C:\\ZARN\\PDF: /tmp/pdf"},
      {"[print]\nprinter = PDF\n", "zarn.conf, line 2: unknown key printer in [print]"},
      {"[installation\n", "zarn.conf, line 1: a section header ends with \"]\""},
      {"[installation]\nkind\n", "zarn.conf, line 2: a setting is written key = value"},
  };
  for (const Case& c : cases) {
    try {
      parse_settings(c.text, "zarn.conf");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SettingsError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.text;
    }
  }
}

TEST(InstallationSettings, FoundThroughTheVariableOrInTheDirectoryOrAParent) {
  TempDir dir;
  write_file_bytes(dir.file("zarn.conf"), "[installation]\nnumber = 0007\n");
  std::filesystem::create_directories(dir.file("a/b"));
  EXPECT_EQ(find_settings(nullptr, dir.file("a/b")), dir.file("zarn.conf"));
  EXPECT_EQ(find_settings("", dir.path() + "/"), dir.file("zarn.conf"));
  write_file_bytes(dir.file("a/zarn.conf"), "");
  EXPECT_EQ(find_settings(nullptr, dir.file("a/b")), dir.file("a/zarn.conf")) << "the nearest one";
  EXPECT_EQ(find_settings(dir.file("zarn.conf").c_str(), dir.file("a/b")), dir.file("zarn.conf"));
  EXPECT_THROW(find_settings(dir.file("nie.conf").c_str(), dir.path()), SettingsError);
  EXPECT_EQ(find_settings(nullptr, "/proc/self/fdinfo"), std::nullopt);
  EXPECT_THROW(read_settings(dir.file("nie.conf")), SettingsError);
}

TEST(InstallationSettings, TheSessionsDiskComesFromTheDriveMap) {
  TempDir dir;
  write_file_bytes(dir.file("x.dbf"), "");
  Session s;
  InstallationSettings settings;
  settings.drives = {{"C", dir.path()}};
  apply_settings(s, settings);
  EXPECT_TRUE(s.disk().exists("C:\\X.DBF"));
  EXPECT_FALSE(s.disk().drives().has_drive('D'));
}
