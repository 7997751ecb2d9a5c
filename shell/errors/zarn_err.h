// The one error handler of the run. Every run-time error of the shell and of the module
// applications reaches it through the statement guard; programs also call it directly to report
// their own failures. By the error number and by the flags callers set by name before risky
// operations, it repeats the failing statement, goes on after it, repairs the cause, shows a
// message, or shows the error report and ends the running module or the shell (`koniec`).
// Each error entering it and each report is written to the company's error journal.
#pragma once

#include <optional>
#include <string>

#include "shell/core/guard.h"

namespace zarn::errors {

// The frame of the shell's main procedure, which an end of the shell returns to.
inline constexpr std::string_view kShellMain = "zarn";

// Direct report codes.
constexpr int kReportAndEnd = 9997;
constexpr int kReportAndGoOn = 9999;

class ZarnErr : public core::ErrorHandler {
 public:
  core::Decision handle(const runtime::RuntimeError& error) override;
};

// Installs the handler as the run's error routine and registers its procedures by name
// ("zarn_err", "vypis_chyb", "koniec", "xjr", "journalx", "kontrola").
void install_error_handler();
// While the shell starts, errors reach the handler with their numbers negated.
void set_starting(bool starting);
bool starting();

// A direct call: reports with the given texts. 9999 lets the user go on; 9997, 0 and every
// number without a row of its own end (they return to a frame and do not come back here).
void zarn_err(int cerr, const std::string& popis = {}, const std::string& dopor = {});

// The error report box. With no texts: the handler's last description and recommendation, the
// user may go on. With texts: the user may go on only when `ukon` says so (not given: he may
// not). Ends (`koniec`) when he may not go on or chose "Zrušiť".
void vypis_chyb();
void vypis_chyb(const std::string& pop, const std::string& dop,
                std::optional<bool> ukon = std::nullopt);

// Ends the running module (back to its main procedure's frame) or the shell (back to the
// shell's main procedure, with zarn(2) negative so that it ends the run).
[[noreturn]] void koniec();
// What koniec does, as the decision a guarded statement's handler returns.
core::Decision koniec_decision();

// How many times in a row a statement is repeated on error 1707 before it is reported.
inline constexpr int kMaxRetries1707 = 20;

}  // namespace zarn::errors
