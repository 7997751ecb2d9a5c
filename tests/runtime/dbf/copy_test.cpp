// A structure upgrade as the shell makes one: the old table's structure taken, fields widened,
// added and dropped, the new table created from it and the old records copied in by name.
#include <gtest/gtest.h>

#include "runtime/dbf/codepage.h"
#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "tests/runtime/dbf/sound.h"
#include "tests/support/temp_dir.h"

using runtime::RuntimeError;
using runtime::dbf::CreateOptions;
using runtime::dbf::FieldSpec;
using runtime::dbf::Table;
using runtime::dbf::Value;

namespace {

std::string cp1250(const char* utf8) { return runtime::dbf::from_utf8(utf8, 1250); }

const std::vector<FieldSpec> kOld = {{"MENO", 'C', 10},  {"SUMA", 'N', 18, 2}, {"DATUM", 'D'},
                                     {"POZN", 'M'},      {"CENA", 'Y'},        {"STARE", 'C', 5},
                                     {"KOD", 'C', 4, 0, true}};

std::unique_ptr<Table> old_table(const std::string& path) {
  auto t = Table::create(path, kOld, CreateOptions{0x30, 852});
  t->append({Value::text(cp1250("Ďateľ")), Value::decimal("123456789012345.67"), Value::date(2460000),
             Value::text(cp1250("dlhá poznámka ôô")), Value::currency(-9223372036854775807 - 1), Value::text(cp1250("preč")),
             Value::null()});
  t->replace_raw(6, "\x9F\xA7\xB5\xE7");
  t->append({Value::text(cp1250("zmazaný")), Value::null(), Value::null(), Value::null(), Value::null(),
             Value::null(), Value::null()});
  t->mark_deleted();
  t->append_blank();
  return t;
}

TEST(Copy, StructureComesBackAsTheCreationStructure) {
  TempDir dir;
  auto t = old_table(dir.file("STARA.DBF"));
  std::vector<FieldSpec> field_spec = t->structure();
  ASSERT_EQ(field_spec.size(), kOld.size());
  for (size_t i = 0; i < field_spec.size(); ++i) {
    EXPECT_EQ(field_spec[i].name, kOld[i].name);
    EXPECT_EQ(field_spec[i].type, kOld[i].type);
    EXPECT_EQ(field_spec[i].width, kOld[i].width) << field_spec[i].name;
    EXPECT_EQ(field_spec[i].decimals, kOld[i].decimals) << field_spec[i].name;
    EXPECT_EQ(field_spec[i].binary, kOld[i].binary) << field_spec[i].name;
  }
  // Created again from it, the table has the same fields at the same places.
  auto again = Table::create(dir.file("ZNOVA.DBF"), field_spec, CreateOptions{0x30, 852});
  ASSERT_EQ(again->fields().size(), t->fields().size());
  for (size_t i = 0; i < field_spec.size(); ++i) {
    EXPECT_EQ(again->fields()[i].offset, t->fields()[i].offset);
    EXPECT_EQ(again->fields()[i].flags, t->fields()[i].flags);
  }
  EXPECT_EQ(again->record_length(), t->record_length());
}

TEST(Copy, RecordsMoveByFieldNameWithTheirDeletionFlags) {
  TempDir dir;
  auto old = old_table(dir.file("STARA.DBF"));
  std::vector<FieldSpec> field_spec = old->structure();
  field_spec.erase(field_spec.begin() + 5);     // STARE is dropped
  field_spec[0].width = 20;               // MENO widened
  field_spec[1].width = 20;               // SUMA widened, one more place
  field_spec[1].decimals = 3;
  field_spec.insert(field_spec.begin() + 2, FieldSpec{"NOVE", 'C', 5});
  std::string path = dir.file("NOVA.DBF");
  auto fresh = Table::create(path, field_spec, CreateOptions{0x30, 1250});  // and another code page
  EXPECT_EQ(fresh->append_from(*old), 3u);
  ASSERT_EQ(fresh->record_count(), 3u);

  fresh->go_to(1);
  EXPECT_FALSE(fresh->deleted());
  EXPECT_EQ(fresh->value("MENO").as_text(), cp1250("Ďateľ") + std::string(15, ' '));
  EXPECT_EQ(fresh->raw(fresh->field_index("SUMA")), " 123456789012345.670");
  EXPECT_TRUE(fresh->is_blank(fresh->field_index("NOVE")));
  EXPECT_EQ(fresh->value("DATUM"), Value::date(2460000));
  EXPECT_EQ(fresh->value("POZN").as_text(), cp1250("dlhá poznámka ôô"));
  EXPECT_EQ(fresh->currency(fresh->field_index("CENA")), -9223372036854775807 - 1);
  EXPECT_EQ(fresh->raw(fresh->field_index("KOD")), "\x9F\xA7\xB5\xE7") << "binary fields pass as bytes";
  fresh->go_to(2);
  EXPECT_TRUE(fresh->deleted());
  EXPECT_TRUE(fresh->is_blank(fresh->field_index("SUMA"))) << "a blank number stays blank, not 0";
  fresh->go_to(3);
  EXPECT_FALSE(fresh->deleted());
  fresh.reset();
  expect_sound(path);
}

TEST(Copy, AValueThatNoLongerFitsStopsTheCopy) {
  TempDir dir;
  auto old = old_table(dir.file("STARA.DBF"));
  std::vector<FieldSpec> field_spec = old->structure();
  field_spec[1].width = 10;
  auto fresh = Table::create(dir.file("UZKA.DBF"), field_spec, CreateOptions{0x30, 852});
  try {
    fresh->append_from(*old);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), runtime::error::kNumericOverflow) << e.what();
  }
  EXPECT_EQ(fresh->record_count(), 0u);
  EXPECT_THROW(fresh->append_from(*fresh), RuntimeError);
}

}  // namespace
