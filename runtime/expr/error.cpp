#include "runtime/expr/error.h"

namespace zarn::expr {

namespace {

// Built by appending: GCC 12 warns falsely about "literal" + string + "literal".
std::string around(const char* before, const std::string& name, const char* after) {
  std::string r(before);
  r += name;
  r += after;
  return r;
}

}  // namespace

std::string error_text(int number, const std::string& name) {
  switch (number) {
    case kFileNotFound: return around("File '", name, ".prg' does not exist.");
    case kSyntaxError: return "Syntax error.";
    case kInvalidArgument: return "Function argument value, type, or count is invalid.";
    case kVariableNotFound: return around("Variable '", name, "' is not found.");
    case kAliasNotFound: return around("Alias '", name, "' is not found.");
    case kUnrecognizedVerb: return "Unrecognized command verb.";
    case kInvalidSubscript: return "Invalid subscript reference.";
    case kNumericOverflow: return "Numeric overflow. Data was lost.";
    case kOperandMismatch: return "Operator/operand type mismatch.";
    case kNotAnArray: return around("'", name, "' is not an array.");
    case kDivisionByZero: return "Division by zero.";
    case kStringTooLong: return "String is too long to fit.";
    case kInvalidDate: return "Date/Datetime evaluated to an invalid value.";
    default: return around("Error ", std::to_string(number), ".");
  }
}

void raise(int number, const std::string& name, const std::string& detail) {
  std::string text = error_text(number, name);
  if (!detail.empty()) text += " (" + detail + ")";
  throw ExprError(number, text, name);
}

}  // namespace zarn::expr
