// Our own error conditions as the handler's numbers. The run time raises most of them with
// their number already (runtime/error); the rest are failures of the C++ and the host below the
// shell that reach the handler under a number of its table.
#pragma once

#include <array>
#include <string_view>

#include "runtime/error/error_table.h"

namespace zarn::errors {

constexpr int kOutOfMemory = runtime::error::kOutOfMemory;
constexpr int kLibraryMissing = runtime::error::kLibraryNotFound;
constexpr int kEntryPointMissing = runtime::error::kEntryPointNotFound;

struct Condition {
  std::string_view what;  // the condition, as our own code meets it
  int number;             // the row of the handler that acts on it
};

// Which row of the handler each of our conditions reaches.
inline constexpr std::array kConditions = {
    Condition{"file in use by another process (a file lock, an appender)",
              runtime::error::kFileInUseByAnother},
    Condition{"record in use by another process", runtime::error::kRecordInUseByAnother},
    Condition{
        "access denied (EACCES, EPERM), exclusive open refused while another process has the file",
        runtime::error::kAccessDenied},
    Condition{"disk full (ENOSPC, EDQUOT, the write budget of the tests)",
              runtime::error::kDiskFull},
    Condition{"write-protected disk (EROFS)", runtime::error::kWriteError},
    Condition{"a table opened read-only is written", runtime::error::kReadOnly},
    Condition{"not a table: the header does not describe a table", runtime::error::kNotATable},
    Condition{"table damaged: counts or lengths in the header do not match the file",
              runtime::error::kTableCorrupted},
    Condition{"index damaged", runtime::error::kIndexDamaged},
    Condition{"index does not match its table", runtime::error::kIndexDoesNotMatch},
    Condition{"index tag missing", runtime::error::kTagNotFound},
    Condition{"memo file missing or damaged", runtime::error::kMemoInvalid},
    Condition{"out of memory (std::bad_alloc, which the statement guard hands on as this)",
              kOutOfMemory},
    Condition{"a shared library that does not load (dlopen)", kLibraryMissing},
    Condition{"a shared library without the entry point asked for (dlsym)", kEntryPointMissing},
    Condition{"the printer file of a job cannot be written (the PDF printer without its directory)",
              runtime::error::kPrinterRedirection},
    Condition{"printer stopped (CUPS printer-state 5), or the job not handed over", runtime::error::kPrinterNotReady},
    Condition{"the print system refuses jobs for the printer (CUPS: not accepting jobs)",
              runtime::error::kPrinterAccessDenied},
    Condition{"the printer is no longer installed", runtime::error::kPrintersChanged},
    Condition{"the printer's print engine does not start (Qt: no valid printer, the painter refused)",
              runtime::error::kPrinterDriver},
};

}  // namespace zarn::errors
