#include "runtime/disk/shell_path.h"

#include <gtest/gtest.h>

using namespace runtime;
using namespace runtime::disk;

namespace {

struct Case {
  const char* text;
  const char* here_directory;  // on drive C:
  const char* full;            // nullptr: no path
};

TEST(ShellPath, ParsesAgainstTheCurrentLocation) {
  const Case cases[] = {
      {"C:\\ZARN\\VAVUVUZA\\", "\\", "C:\\ZARN\\VAVUVUZA\\"},
      {"c:/zarn/data/firma.dbf", "\\", "C:\\ZARN\\DATA\\FIRMA.DBF"},
      {"\\ZARN", "\\OTHER\\", "C:\\ZARN"},
      {"DATA\\X.DBF", "\\ZARN\\", "C:\\ZARN\\DATA\\X.DBF"},
      {"..\\OBRAZY\\", "\\ZARN\\PROGHLAV\\", "C:\\ZARN\\OBRAZY\\"},
      {"C:\\A\\.\\..\\B", "\\", "C:\\B"},
      {"D:\\", "\\ZARN\\", "D:\\"},
      {"D:", "\\ZARN\\", "D:\\"},
      {"C:", "\\ZARN\\", "C:\\ZARN\\"},
      {"\\\\server\\share\\zarn\\", "\\", "\\\\SERVER\\SHARE\\ZARN\\"},
      {"\\\\server\\share", "\\", "\\\\SERVER\\SHARE\\"},
      {"C:\\ZARN\\..\\..", "\\", nullptr},   // above the root
      {"..", "\\", nullptr},
      {"\\\\server", "\\", nullptr},         // a share needs computer and share
      {"C:\\A<B", "\\", nullptr},
      {"C:\\A\\B:C", "\\", nullptr},
      {"1:\\X", "\\", nullptr},
      {"", "\\", nullptr},
  };
  for (const Case& c : cases) {
    const auto path = parse_shell_path(c.text, ShellLocation{'C', c.here_directory});
    if (!c.full) {
      EXPECT_FALSE(path) << c.text;
    } else {
      ASSERT_TRUE(path) << c.text;
      EXPECT_EQ(path->text(), c.full) << c.text;
    }
  }
}

}  // namespace
