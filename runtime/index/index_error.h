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
  INDEX_RECORD_OUT_OF_RANGE = error::kRecordOutOfRange,  // an entry names a record not there
  INDEX_DOES_NOT_MATCH = error::kIndexDoesNotMatch,  // no index of this kind, or a key not fitting
  INDEX_NO_ORDER = error::kNoOrder,                  // an operation needs an order, none is set
  INDEX_DAMAGED = error::kIndexDamaged,              // the file's structure is broken; rebuild it
  INDEX_TAG_NOT_FOUND = error::kTagNotFound,
};

class IndexError : public RuntimeError {
 public:
  IndexError(int number, const std::string& text) : RuntimeError(number, text) {}
};

// Damage found at a byte offset of a file: "<file>: <what> (offset 1536)".
[[noreturn]] void throw_damaged(const std::string& file, uint64_t offset, const std::string& what);
[[noreturn]] void throw_index_error(int number, const std::string& text);

}  // namespace runtime::index
