// libFuzzer target: any bytes as a compound or single index file, read as the run time reads
// one: the header and tag directory, every tag's header, each tree walked by its entries, in
// both directions from its ends, and the integrity walk. Damage must be an IndexError, never a
// crash, a hang or a read outside the file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "runtime/error/runtime_error.h"
#include "runtime/index/block_file.h"
#include "runtime/index/index_file.h"

namespace {

using runtime::index::IndexFile;

// The first byte picks the kind of file and the pad of the keys (the key type only the table
// knows); the rest is the file.
void read_all(const uint8_t* data, size_t size) {
  if (size < 1) return;
  IndexFile::Kind kind = data[0] & 1 ? IndexFile::Kind::kSingle : IndexFile::Kind::kCompound;
  char pad = data[0] & 2 ? '\0' : ' ';
  auto block = std::make_unique<runtime::index::MemoryBlockFile>(
      "fuzz", std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  std::unique_ptr<IndexFile> file = IndexFile::open(std::move(block), kind);
  std::map<std::string, char> pads;
  for (const std::string& name : file->tag_names()) {
    file->tag_header(name);
    runtime::index::TagTree& tree = file->tag(name, pad);
    // A walk by steps may go round a damaged tree (the cursor above stops that by key order):
    // no further than the entries there are.
    const size_t bound = tree.entries().size() + 2;
    size_t steps = 0;
    for (auto e = tree.first(); e && steps < bound; e = tree.next(*e), ++steps) {
    }
    steps = 0;
    for (auto e = tree.last(); e && steps < bound; e = tree.prev(*e), ++steps) {
    }
    tree.first_with_prefix("M");
    pads[name] = pad;
  }
  file->check(pads);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    read_all(data, size);
  } catch (const runtime::RuntimeError&) {
    // damage found and reported: what the reader must do
  }
  return 0;
}
