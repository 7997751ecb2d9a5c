// Failures of the index layer. Every one carries the run time's error number, so that the
// shell's error handler treats a damaged index file like any other run-time error, and a text
// that says which file and where in it the damage was found.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/disk/runtime_error.h"

namespace runtime::index {

// The numbers the error handler knows for indexes.
enum IndexErrorNumber {
  INDEX_RECORD_OUT_OF_RANGE = 5,  // an index entry names a record the table does not have
  INDEX_DOES_NOT_MATCH = 19,      // the file is no index of this kind, or its key does not fit
  INDEX_NO_ORDER = 26,            // an operation needs an order and none is set
  INDEX_DAMAGED = 114,            // the structure of the file is broken; rebuild it
  INDEX_TAG_NOT_FOUND = 1683,
};

class IndexError : public RuntimeError {
 public:
  IndexError(int number, const std::string& text) : RuntimeError(number, text) {}
};

// Damage found at a byte offset of a file: "<file>: <what> (offset 1536)".
[[noreturn]] void throw_damaged(const std::string& file, uint64_t offset, const std::string& what);
[[noreturn]] void throw_index_error(int number, const std::string& text);

}  // namespace runtime::index
