// libFuzzer target: any bytes as a table file and its memo file, through everything that reads
// them: the open, every record and field (memos too), the integrity check and the header
// repair's reading. A damaged file must give a run-time error, never a crash or a hang.
//
// The input is split at the first "\n--memo--\n": the table before it, the memo file after it
// (no memo file when the marker is missing).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/dbf/check.h"
#include "runtime/dbf/header_repair.h"
#include "runtime/dbf/table.h"
#include "runtime/disk/host_file.h"
#include "runtime/disk/host_path.h"
#include "runtime/error/runtime_error.h"

namespace {

// In memory, one directory per worker process, removed when the worker ends (the name is
// never freed: the exit handler runs after static objects are gone).
const std::string& directory() {
  static const std::string* dir = [] {
    auto* d = new std::string("/dev/shm/table-fuzz-" + std::to_string(::getpid()));
    if (::mkdir(d->c_str(), 0700) != 0 && errno != EEXIST) std::abort();
    std::atexit([] {
      for (const char* name : {"/T.DBF", "/T.FPT"}) runtime::disk::remove_file(directory() + name);
      ::rmdir(directory().c_str());
    });
    return d;
  }();
  return *dir;
}

void write_file(const std::string& path, std::string_view bytes) {
  runtime::disk::File::open(path, runtime::disk::OpenMode::kCreateTruncate).write_at(bytes.data(), bytes.size(), 0);
}

// True when the table opened.
bool read_everything(const std::string& path, bool exclusive) {
  try {
    auto t = runtime::dbf::Table::open(path, runtime::dbf::OpenOptions{exclusive, !exclusive});
    uint32_t walked = 0;
    for (t->go_top(); !t->eof() && walked < 5000; t->skip(), ++walked) {
      (void)t->deleted();
      for (int i = 0; i < t->field_count(); ++i) {
        try {
          (void)t->value(i);
          (void)t->raw(i);
          (void)t->is_blank(i);
          if (t->field(i).type == 'Y') (void)t->currency(i);
        } catch (const runtime::RuntimeError&) {
        }
      }
    }
    if (t->record_count() > 0) {
      t->go_bottom();
      t->skip(-1);
    }
    return true;
  } catch (const runtime::RuntimeError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSplit = "\n--memo--\n";
  size_t split = input.find(kSplit);
  const std::string table = directory() + "/T.DBF", memo = directory() + "/T.FPT";
  write_file(table, input.substr(0, split));
  if (split != std::string_view::npos) write_file(memo, input.substr(split + kSplit.size()));
  else runtime::disk::remove_file(memo);
  // A shared open gives a writer of another process a moment to raise the count before it calls
  // a size that disagrees with it damage; only tables that open at once are read shared too.
  if (read_everything(table, true)) {
    read_everything(table, false);
    (void)runtime::dbf::check_table(table);
  }
  try {
    (void)runtime::dbf::header_state(table).describe();
  } catch (const runtime::RuntimeError&) {
  }
  return 0;
}
