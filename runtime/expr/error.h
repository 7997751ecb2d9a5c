// Run-time errors raised by the expression language, with the run time's error numbers.
#pragma once

#include <stdexcept>
#include <string>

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

// `name` carries the variable, alias, function or file the error is about (the error handler
// reads it, for example to create a missing variable and retry).
class ExprError : public std::runtime_error {
 public:
  ExprError(int number, const std::string& message, std::string name = {})
      : std::runtime_error(message), number_(number), name_(std::move(name)) {}
  int number() const { return number_; }
  const std::string& name() const { return name_; }

 private:
  int number_;
  std::string name_;
};

// Throws the error with the run time's text for `number`; `name` goes into the texts that name
// something and `detail` is appended after the standard text.
[[noreturn]] void raise(int number, const std::string& name = {}, const std::string& detail = {});

// The standard text of an error number, with `name` put in where the text names something.
std::string error_text(int number, const std::string& name = {});

}  // namespace zarn::expr
