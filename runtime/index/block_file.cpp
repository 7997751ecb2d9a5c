#include "runtime/index/block_file.h"

#include <cstring>

namespace runtime::index {

bool MemoryBlockFile::read_at(uint64_t offset, void* data, size_t n) {
  if (offset > bytes_.size() || bytes_.size() - offset < n) return false;
  std::memcpy(data, bytes_.data() + offset, n);
  return true;
}

void MemoryBlockFile::write_at(uint64_t offset, const void* data, size_t n) {
  if (bytes_.size() < offset + n) bytes_.resize(offset + n, '\0');
  std::memcpy(bytes_.data() + offset, data, n);
}

}  // namespace runtime::index
