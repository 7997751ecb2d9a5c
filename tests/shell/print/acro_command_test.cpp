// The command file's template, the viewer's argument vector, its version and the base-directory
// test, as tables of cases.
#include <gtest/gtest.h>

#include "shell/print/acro_command.h"
#include "shell/print/acro_scope.h"

namespace {

using namespace zarn::print;

TEST(AcroCommand, TemplateIsTheFirstLineWithTwoQuotes) {
  struct Case {
    const char* file;
    const char* tmpl;
    const char* program;
  } cases[] = {
      {"\"C:\\PROGRAM FILES\\ADOBE\\READER 9.0\\READER\\ACRORD32.EXE\" %1\r\n",
       "\"C:\\PROGRAM FILES\\ADOBE\\READER 9.0\\READER\\ACRORD32.EXE\" %1",
       "C:\\PROGRAM FILES\\ADOBE\\READER 9.0\\READER\\ACRORD32.EXE"},
      {"@echo off\r\n  \"zarnpdf\" %1  \r\n\"ine\" %1\r\n", "\"zarnpdf\" %1", "zarnpdf"},
      {"'/opt/my viewer/run' \"x\" %1 /s\n", "'/opt/my viewer/run' \"x\" %1 /s", "/opt/my viewer/run x"},
      {"\"zarnpdf\"\r\n", "\"zarnpdf\"", ""},  // no %1: no setting at all
      {"zarnpdf %1\r\n", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(command_template(c.file), c.tmpl) << c.file;
    EXPECT_EQ(template_program(command_template(c.file)), c.program) << c.file;
  }
  EXPECT_EQ(template_for("/usr/bin/evince"), "\"/usr/bin/evince\" %1");
}

TEST(AcroCommand, DocumentAndPageAreArgumentsOfTheirOwn) {
  const std::string pdf = "/data/moje doc & co; rm x/DM_PRIR.PDF";
  using V = std::vector<std::string>;
  EXPECT_EQ(viewer_arguments("\"zarnpdf\" %1", 5, pdf), (V{"/A", "Page=5", pdf}));
  EXPECT_EQ(viewer_arguments("\"zarnpdf\" %1", 0, pdf), (V{pdf}));
  EXPECT_EQ(viewer_arguments("\"viewer\" %1 /n \"a b\"", 2, pdf), (V{"/A", "Page=2", pdf, "/n", "a b"}));
}

TEST(AcroCommand, VersionFromThePath) {
  struct Case {
    const char* program;
    double version;
  } cases[] = {
      {"C:\\Program Files (X86)\\Adobe\\Acrobat Reader DC\\Reader\\AcroRD32.exe", 12},
      {"C:\\Program Files\\Adobe\\Reader 9.0\\Reader\\AcroRD32.exe", 9},
      {"C:\\PROGRAM FILES\\ADOBE\\ACROBAT 7.0\\ACROBAT\\ACROBAT.EXE", 7},
      {"C:\\PROGRAM FILES\\ADOBE\\ACROBAT 5.0 CE\\READER\\ACRORD32.EXE", 5},
      {"zarnpdf", 12},
      {"/opt/zarn/bin/zarnpdf", 12},
      {"/usr/bin/evince", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(viewer_version(c.program), c.version) << c.program;
}

TEST(AcroCommand, InsideADirectoryByComponents) {
  struct Case {
    const char* path;
    const char* dir;
    bool inside;
  } cases[] = {
      {"C:\\ZARN\\PROGHLAV\\VIEW.EXE", "C:\\ZARN\\", true},
      {"c:\\zarn\\view.exe", "C:\\ZARN", true},
      {"C:\\ZARN2\\VIEW.EXE", "C:\\ZARN\\", false},
      {"C:\\ZARNX.EXE", "C:\\ZARN\\", false},
      {"C:\\ZARN\\..\\OTHER\\VIEW.EXE", "C:\\ZARN\\", false},
      {"C:\\ZARN\\", "C:\\ZARN\\", false},
      {"/srv/zarn/proghlav/v", "/srv/zarn", true},
      {"/srv/zarn2/v", "/srv/zarn", false},
  };
  for (const Case& c : cases) EXPECT_EQ(inside_directory(c.path, c.dir), c.inside) << c.path << " in " << c.dir;
}

}  // namespace
