// Fields read without code page conversion for one open: scrambled texts in a table whose file
// does not mark them binary. Their values, what is written back and the index keys built on
// them are the stored bytes.
#include <gtest/gtest.h>

#include "runtime/dbf/codepage.h"
#include "runtime/error/runtime_error.h"
#include "tests/runtime/index/table_fixture.h"
#include "tests/support/temp_dir.h"

using runtime::RuntimeError;
using runtime::dbf::OpenOptions;
using runtime::dbf::Table;
using runtime::dbf::Value;
using runtime::index::TableIndexes;
using runtime::index::TagDefinition;

namespace {

// Bytes of a scrambled code: in code page 852 they stand for letters that 1250 has elsewhere.
const std::string kScrambled = "\x9F\xA7\xB5\xE7\xFD\x8D\x9B\xD4";

std::string make_user_table(TempDir& dir) {
  std::string path = dir.file("UZIVATEL.DBF");
  auto t = Table::create(path, {{"MENO", 'C', 8}, {"KOD", 'C', 8}, {"POZN", 'M'}},
                         runtime::dbf::CreateOptions{0x30, 852});
  t->append_blank();
  t->replace_raw(0, kScrambled);
  t->replace_raw(1, kScrambled);
  t->replace_raw(2, kScrambled);
  return path;
}

TEST(RawFields, NamedFieldsAreReadWrittenAndIndexedAsStored) {
  TempDir dir;
  std::string path = make_user_table(dir);
  ASSERT_NE(runtime::dbf::to_shell(kScrambled, 852), kScrambled) << "the fixture must be changed by conversion";

  auto t = Table::open(path, OpenOptions{.raw_fields = {"kod", "POZN"}});
  EXPECT_EQ(t->value(1).as_text(), kScrambled);
  EXPECT_EQ(t->value(2).as_text(), kScrambled);
  EXPECT_EQ(t->value(0).as_text(), runtime::dbf::to_shell(kScrambled, 852)) << "MENO is not raw here";

  TableIndexes ix(*t);
  ix.create_tag(TagDefinition{"_kod", "kod"});
  ix.set_order("_kod");
  EXPECT_TRUE(ix.seek(zarn::expr::Value::character(kScrambled)));

  // Written back as read: the bytes stay.
  t->replace(1, t->value(1));
  t->replace(2, Value::text(kScrambled + "x"));
  EXPECT_EQ(t->raw(1), kScrambled);
  EXPECT_EQ(t->raw(2), kScrambled + "x");
  EXPECT_TRUE(ix.seek(zarn::expr::Value::character(kScrambled)));
}

TEST(RawFields, AllCharacterFieldsAndBadNames) {
  TempDir dir;
  std::string path = make_user_table(dir);
  {
    auto t = Table::open(path, OpenOptions{.all_raw = true});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t->value(i).as_text(), kScrambled) << i;
  }
  {
    auto t = Table::open(path);  // the setting belongs to the open, not to the file
    EXPECT_NE(t->value(1).as_text(), kScrambled);
  }
  struct Case {
    const char* name;
    int error;
  } cases[] = {{"HESLO", 12}, {"", 12}};
  for (const Case& c : cases) {
    try {
      Table::open(path, OpenOptions{.raw_fields = {c.name}});
      ADD_FAILURE() << c.name;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), c.error) << e.what();
    }
  }
}

}  // namespace
