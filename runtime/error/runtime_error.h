// The run time's errors: one exception type carrying the error number that the shell's error
// handler acts on, with the table's text (error_table.h).
#pragma once

#include <stdexcept>
#include <string>

#include "runtime/error/error_table.h"

namespace runtime {

// The table's text of `number` with `name` put in where the text names something; without a
// name the quoted place is left out ("File does not exist."). A number not in the table reads
// "Error N.".
std::string error_text(int number, const std::string& name = {});

class RuntimeError : public std::runtime_error {
 public:
  // detail says what failed and where: a file name, "record 12", "header offset 8". name is
  // what the error is about (a variable, an alias, a program) when the text names it; the
  // error handler reads it, for example to create a missing variable and retry.
  // what() reads "error N: text (detail)".
  explicit RuntimeError(int number, std::string detail = {}, std::string name = {});

  int number() const noexcept { return number_; }
  const std::string& detail() const noexcept { return detail_; }
  const std::string& name() const noexcept { return name_; }
  // The table's text with the name put in, without the detail.
  const std::string& text() const noexcept { return text_; }

 protected:
  // For callers whose text shows the name in another form than name() holds it.
  RuntimeError(int number, std::string detail, std::string name, std::string text);

 private:
  int number_;
  std::string detail_, name_, text_;
};

}  // namespace runtime
