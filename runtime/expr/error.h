// Run-time errors raised by the expression language, with the run time's error numbers.
#pragma once

#include <string>

#include "runtime/error/runtime_error.h"

namespace zarn::expr {

// The numbers the language raises; numbers and texts are the run time's table (error_table.h).
using runtime::error::kAliasNotFound;
using runtime::error::kDivisionByZero;
using runtime::error::kFileNotFound;  // an unknown function or procedure: "File 'X.prg' does not exist."
using runtime::error::kInvalidArgument;
using runtime::error::kInvalidDate;
using runtime::error::kInvalidSubscript;
using runtime::error::kNotAnArray;
using runtime::error::kNumericOverflow;
using runtime::error::kOperandMismatch;
using runtime::error::kStringTooLong;
using runtime::error::kSyntaxError;
using runtime::error::kUnrecognizedVerb;
using runtime::error::kVariableNotFound;

// A run-time error of the language: the run time's exception, so that the one error handler
// catches it with the table engine's errors; callers that must tell the language's errors from
// the engine's (an index key that does not fit its table) catch this type. name() is the
// variable, alias or function the error is about.
class ExprError : public runtime::RuntimeError {
 public:
  explicit ExprError(int number, std::string name = {}, std::string detail = {});
};

// Throws the error with the run time's text for `number`; `name` goes into the texts that name
// something and `detail` is appended after the standard text.
[[noreturn]] void raise(int number, const std::string& name = {}, const std::string& detail = {});

}  // namespace zarn::expr
