// dbftool append FILE [--shared] [--truncate]: records as JSON lines on standard input. A text
// too wide for its field or with characters the table's code page lacks is an error naming the
// field, unless --truncate cuts it and puts '?' for such characters.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "runtime/error/runtime_error.h"
#include "runtime/tools/dbftool/command.h"
#include "runtime/tools/dbftool/json.h"
#include "runtime/tools/dbftool/record_json.h"

namespace dbftool {
namespace {

int run_append(Args& args) {
  const std::string& path = args.need(0, "FILE");
  bool shared = args.flag("shared");
  bool truncate = args.flag("truncate");
  auto table = shared ? runtime::dbf::Table::open(path, runtime::dbf::OpenOptions{false, false})
                      : open_for_writing(path);
  std::string line;
  long line_number = 0;
  while (std::getline(std::cin, line)) {
    ++line_number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    RecordInput input;
    try {
      input = record_from_json(parse_json(line), *table, truncate);
    } catch (const runtime::RuntimeError& e) {
      std::string where = "line " + std::to_string(line_number);
      if (!e.detail().empty()) where += ": " + e.detail();
      throw runtime::RuntimeError(e.number(), where, e.name());
    }
    if (shared) {
      // Each record under the file lock, waiting while another process holds it.
      while (!table->lock_file()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    table->append(input.values);
    if (input.deleted) table->mark_deleted();
    if (shared) table->unlock_all();
  }
  return 0;
}

const Registrar kAppend{"append", "append FILE [--shared] [--truncate]   (JSON lines on standard input)",
                        {"shared", "truncate"},
                        run_append};

}  // namespace
}  // namespace dbftool
