// A small table of the forms tests, open in the run's work areas, and other programs that read it
// or hold it open.
#pragma once

#include <string>

#include "tests/runtime/dbf/background.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace forms_test {

// TOVAR.DBF: NAZOV C(10), CENA N(8,2), records "a" 1.00, "b" 2.00, "c" 3.00; the records whose
// names `marked` holds are marked as deleted. Opened shared under the alias TOVAR.
struct Tovar {
  TempDir dir;
  std::string path;
  explicit Tovar(const std::string& marked = "");
  ~Tovar();
};

// What python3-dbf reads: one line per record, "name price deleted".
std::string read_with_python_dbf(const std::string& path);

}  // namespace forms_test
