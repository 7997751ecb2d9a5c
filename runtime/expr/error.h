// Run-time errors raised by the expression language, with the run time's error numbers.
#pragma once

#include <string>

#include "runtime/disk/runtime_error.h"

namespace zarn::expr {

// The numbers the error handler acts on.
enum ErrorNumber : int {
  kFileNotFound = 1,          // an unknown function or procedure: "File 'X.prg' does not exist."
  kSyntaxError = 10,
  kInvalidArgument = 11,      // function argument value, type or count
  kVariableNotFound = 12,
  kAliasNotFound = 13,
  kUnrecognizedVerb = 16,     // a command text that is neither a call nor an assignment
  kInvalidSubscript = 31,
  kNumericOverflow = 39,
  kOperandMismatch = 107,
  kNotAnArray = 232,
  kDivisionByZero = 1307,
  kStringTooLong = 1903,
  kInvalidDate = 2034,
};

// A run-time error of the language: the run time's exception, so that the one error handler
// catches it with the table engine's errors. `name` carries the variable, alias, function or
// file the error is about (the handler reads it, for example to create a missing variable and
// retry); it is also the exception's detail. what() reads "error N: text".
class ExprError : public runtime::RuntimeError {
 public:
  ExprError(int number, std::string text, std::string name = {})
      : runtime::RuntimeError(number, name),
        text_(std::move(text)),
        what_("error " + std::to_string(number) + ": " + text_),
        name_(std::move(name)) {}
  const char* what() const noexcept override { return what_.c_str(); }
  const std::string& text() const { return text_; }
  const std::string& name() const { return name_; }

 private:
  std::string text_, what_, name_;
};

// Throws the error with the run time's text for `number`; `name` goes into the texts that name
// something and `detail` is appended after the standard text.
[[noreturn]] void raise(int number, const std::string& name = {}, const std::string& detail = {});

// The standard text of an error number, with `name` put in where the text names something.
std::string error_text(int number, const std::string& name = {});

}  // namespace zarn::expr
