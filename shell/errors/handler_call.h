// Inside the handler: one call as its rows see it, and the steps the rows share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/error/runtime_error.h"
#include "shell/core/guard.h"

namespace zarn::errors::detail {

struct Call {
  int cerr = 0;                                  // as given: negative while the shell starts
  int n = 0;                                     // its absolute value
  std::string popis, dopor;                      // the caller's texts (direct calls)
  const runtime::RuntimeError* error = nullptr;  // the run time's error, when it raised one
};

using Decision = core::Decision;

// The action of the first row that matches; nothing from a row whose condition is not met.
Decision act(Call& call);

// The shell's text of a literal of the sources.
std::string T(std::string_view utf8);
// Flags set by name; undefined counts as not set.
bool flag_true(std::string_view name);
bool flag_false(std::string_view name);
bool flag_defined(std::string_view name);
void set_flag(std::string_view name, bool value);

// A box of up to eight lines in the shell's texts.
int box(std::initializer_list<std::string> lines, int code, const std::string& title);
// The title of the handler's notices.
std::string notice_title();

// The error report; nothing when the user goes on, else the end.
std::optional<Decision> report(const Call& call, std::string popis, std::string dopor,
                               bool may_go_on);
Decision report_and_end(const Call& call, std::string popis = {}, std::string dopor = {});
Decision report_may_go_on(const Call& call, std::string popis = {}, std::string dopor = {});

// The file the error is about: zarnnaz when a caller set it, else the file the run time named,
// in upper case without its directory; empty when neither is known.
std::string failing_file(const Call& call);
// The run time's path of that file, as it named it (empty when unknown).
std::string failing_path(const Call& call);
// Error 1705 from an exclusive open that another process's use of the file refused.
bool exclusive_open_refused(const Call& call);

}  // namespace zarn::errors::detail
