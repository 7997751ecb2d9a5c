#include "qrtool/cli/error_report.h"

#include <cstdio>
#include <cstdlib>

#include "qrtool/base/error_state.h"

int report_error(int code) {
  char* line = error_line();
  std::fprintf(stderr, "%s\n", line ? line : "");
  std::free(line);
  return code;
}
