// Failures of the index layer. Every one carries the run time's error number, so that the
// shell's error handler treats a damaged index file like any other run-time error, and a text
// that says which file and where in it the damage was found.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/error/runtime_error.h"

namespace runtime::index {

// Thrown for damaged or unsuitable index files, with the run time's numbers (error::kIndexDamaged,
// kIndexDoesNotMatch, kNoOrder, kTagNotFound, ...); callers that rebuild a damaged index catch it.
class IndexError : public RuntimeError {
 public:
  IndexError(int number, const std::string& text) : RuntimeError(number, text) {}
};

// Damage found at a byte offset of a file: "<file>: <what> (offset 1536)".
[[noreturn]] void throw_damaged(const std::string& file, uint64_t offset, const std::string& what);
[[noreturn]] void throw_index_error(int number, const std::string& text);

}  // namespace runtime::index
