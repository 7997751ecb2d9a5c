// libFuzzer target: any bytes as a table file and its memo file, through everything that reads
// them: the open, every record and field (memos too), the integrity check and the header
// repair's reading. A damaged file must give a run-time error, never a crash or a hang.
//
// The input is split at the first "\n--memo--\n" (an FPT memo file follows) or "\n--dbt--\n"
// (a DBT memo file follows): the table before it, the memo file after it; no memo file when
// there is neither.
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
      for (const char* name : {"/T.DBF", "/T.FPT", "/T.DBT"}) runtime::disk::remove_file(directory() + name);
      ::rmdir(directory().c_str());
    });
    return d;
  }();
  return *dir;
}

struct MemoKind {
  std::string_view marker;
  const char* name;
};
constexpr MemoKind kMemoKinds[] = {{"\n--memo--\n", "/T.FPT"}, {"\n--dbt--\n", "/T.DBT"}};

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
  const std::string table = directory() + "/T.DBF";
  // The first marker in the input decides which memo file there is.
  const MemoKind* kind = nullptr;
  size_t split = std::string_view::npos;
  for (const MemoKind& k : kMemoKinds) {
    size_t at = input.find(k.marker);
    if (at < split) {
      split = at;
      kind = &k;
    }
  }
  for (const MemoKind& k : kMemoKinds) runtime::disk::remove_file(directory() + k.name);
  write_file(table, input.substr(0, split));
  if (kind != nullptr) write_file(directory() + kind->name, input.substr(split + kind->marker.size()));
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
