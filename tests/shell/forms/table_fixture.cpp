#include "tests/shell/forms/table_fixture.h"

#include "runtime/dbf/table.h"
#include "shell/core/run_context.h"

namespace forms_test {

using runtime::dbf::Value;

Tovar::Tovar(const std::string& marked) : path(dir.file("TOVAR.DBF")) {
  {
    auto t = runtime::dbf::Table::create(path, {{"NAZOV", 'C', 10}, {"CENA", 'N', 8, 2}});
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
      t->append({Value::text(names[i]), Value::number(i + 1)});
      if (marked.find(names[i]) != std::string::npos) t->mark_deleted();
    }
  }
  auto& areas = zarn::core::work_areas();
  areas.select(0);
  areas.use(path, {.alias = "TOVAR", .exclusive = false});
}

Tovar::~Tovar() { zarn::core::work_areas().close_all(); }

std::string read_with_python_dbf(const std::string& path) {
  const std::string script =
      "import dbf, sys\n"
      "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\n"
      "for r in t: print(r.nazov.strip(), '%.2f' % r.cena, dbf.is_deleted(r))\n";
  ChildResult r = run_child("/usr/bin/python3", {"-c", script, path});
  if (r.exit_status != 0) return "python3-dbf failed: " + r.err;
  return r.out;
}

}  // namespace forms_test
