// dbftool lock FILE [--record N] --hold SECONDS: takes a lock on a shared table and holds it
// (printing "locked" once it has it). dbftool trylock FILE [--record N]: exit 0 when the lock
// could be taken, 1 when another holds it, 2 when the table cannot be opened.
#include <chrono>
#include <cstdio>
#include <thread>

#include "runtime/error/runtime_error.h"
#include "runtime/tools/dbftool/command.h"
#include "runtime/tools/dbftool/record_json.h"

namespace dbftool {
namespace {

using runtime::dbf::Table;

bool take(Table& table, long long record) {
  if (record > 0) return table.lock_record(static_cast<uint32_t>(record));
  return table.lock_file();
}

int run_lock(Args& args) {
  auto table = Table::open(args.need(0, "FILE"), runtime::dbf::OpenOptions{false, false});
  long long record = args.integer("record", 0);
  long long hold = args.integer("hold", 0);
  while (!take(*table, record)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::printf("locked\n");
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(hold));
  return 0;
}

int run_trylock(Args& args) {
  std::unique_ptr<Table> table;
  try {
    table = Table::open(args.need(0, "FILE"), runtime::dbf::OpenOptions{false, false});
  } catch (const runtime::RuntimeError& e) {
    std::fprintf(stderr, "dbftool: %s\n", e.what());
    return 2;
  }
  return take(*table, args.integer("record", 0)) ? 0 : 1;
}

const Registrar kLock{"lock", "lock FILE [--record N] --hold SECONDS", {}, run_lock};
const Registrar kTryLock{"trylock", "trylock FILE [--record N]", {}, run_trylock};

}  // namespace
}  // namespace dbftool
