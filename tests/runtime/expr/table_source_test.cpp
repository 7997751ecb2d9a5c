// Expressions over tables written by another DBF writer (python3-dbf), read through the
// table engine: every field type, both code pages with their own letters.
#include <gtest/gtest.h>

#include "runtime/dbf/table.h"
#include "runtime/expr/date_text.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/table_source.h"
#include "tests/runtime/expr/fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace zarn::expr::testing {
namespace {

// Two records; the second is deleted and its date, number and logical are blank.
void write_table(const std::string& path, const std::string& codepage) {
  std::string script =
      "import dbf, datetime, sys\n"
      "t = dbf.Table(sys.argv[1], 'meno C(12); suma N(10,2); datum D; zapl L; pocet N(4,0)',\n"
      "              dbf_type='vfp', codepage=sys.argv[2])\n"
      "t.open(dbf.READ_WRITE)\n"
      "t.append(('Žilina', 1234.5, datetime.date(2024, 2, 29), True, 7))\n"
      "t.append(('ťava', None, None, None, None))\n"
      "dbf.delete(t[1])\n"
      "t.close()\n"
      // python3-dbf marks 852 as 0x1F (Czech OEM); other writers use 0x64, which the engine reads too.
      "if sys.argv[2] == 'cp852':\n"
      "    f = open(sys.argv[1], 'r+b'); f.seek(29); f.write(bytes([0x64])); f.close()\n";
  ChildResult r = run_child("/usr/bin/python3", {"-c", script, path, codepage});
  ASSERT_EQ(r.exit_status, 0) << r.err;
}

struct Case {
  const char* expr;
  const char* first;   // shown as in the case file, for record 1
  const char* second;  // and for record 2
};

std::string show(const Value& v) {
  switch (v.type) {
    case Type::kCharacter: return "\"" + from_1250(v.text) + "\"";
    case Type::kNumeric: {
      char b[32];
      std::snprintf(b, sizeof b, "%.15g", v.number);
      return b;
    }
    case Type::kLogical: return v.null ? ".NULL." : v.logical ? ".T." : ".F.";
    default: return v.stamp == 0 ? "{}" : "date " + date_to_key(v.stamp);
  }
}

TEST(TableSource, ExpressionsReadEveryFieldTypeOfAForeignTable) {
  const Case cases[] = {
      {"UPPER(meno)", "\"ŽILINA      \"", "\"ŤAVA        \""},
      {"LEN(meno)", "12", "12"},
      {"'Ž' $ meno", ".T.", ".F."},
      {"suma * 2", "2469", "0"},
      {"TRANSFORM(suma) + '|' + TRANSFORM(pocet)", "\"1234.50|7\"", "\"0.00|0\""},
      {"pocet + 1", "8", "1"},
      {"DTOS(datum)", "\"20240229\"", "\"        \""},
      {"datum + 1", "date 20240301", "{}"},
      {"EMPTY(datum)", ".F.", ".T."},
      {"zapl", ".T.", ".NULL."},
      {"DELETED()", ".F.", ".T."},
      {"RECNO() + RECCOUNT() * 10", "21", "22"},
      {"zapl .AND. suma > 1000 .AND. datum < {^2024-03-01}", ".T.", ".F."},
      {"zapl .OR. suma = 0", ".T.", ".T."},
      {"zapl .AND. suma = 0", ".F.", ".NULL."},
  };
  for (const char* cp : {"cp1250", "cp852"}) {
    TempDir dir;
    std::string path = dir.file("tovar.dbf");
    write_table(path, cp);
    auto table = runtime::dbf::Table::open(path);
    TableSource source(*table);
    SingleArea area(source, "tovar");
    Context ctx;
    ctx.areas = &area;
    for (const Case& c : cases) {
      Expression e = Expression::compile(to_1250(c.expr));
      table->go_to(1);
      EXPECT_EQ(show(e.evaluate(ctx)), c.first) << cp << ": " << c.expr;
      table->go_to(2);
      EXPECT_EQ(show(e.evaluate(ctx)), c.second) << cp << ": " << c.expr;
    }
    // At the end of the file every field is blank and nothing is deleted.
    table->go_bottom();
    table->skip(1);
    EXPECT_EQ(show(Expression::compile("STR(suma) + DTOS(datum) + meno").evaluate(ctx)),
              "\"         0                    \"");
    EXPECT_FALSE(Expression::compile("DELETED() .OR. EOF() = .F.").test(ctx));
  }
}

}  // namespace
}  // namespace zarn::expr::testing
