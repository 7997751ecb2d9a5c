#include "runtime/index/index_error.h"

namespace runtime::index {

void throw_damaged(const std::string& file, uint64_t offset, const std::string& what) {
  throw IndexError(error::kIndexDamaged,
                   file + ": damaged index, " + what + " (offset " + std::to_string(offset) + ")");
}

void throw_index_error(int number, const std::string& text) { throw IndexError(number, text); }

}  // namespace runtime::index
