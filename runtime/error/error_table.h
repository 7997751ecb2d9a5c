// The run time's errors: number, name and text, in one table. The numbers are the ones the
// shell's error handler acts on (retry, skip, repair the header, end the module) and that stored
// settings and scripts name, so they never change. Texts are the run time's own English texts in
// plain ASCII; the shell shows its own Slovak texts by number, so these are for logs and tools.
// A text that names what the error is about holds "{}" where the name goes.
#pragma once

#include <array>
#include <string_view>

namespace runtime::error {

constexpr int kFileNotFound = 1;
constexpr int kFileInUse = 3;  // already open in this process in a conflicting mode
constexpr int kEndOfFile = 4;
constexpr int kRecordOutOfRange = 5;
constexpr int kFileExists = 7;
constexpr int kDataTypeMismatch = 9;
constexpr int kSyntaxError = 10;
constexpr int kInvalidArgument = 11;  // also: a caller asked for something the engine cannot do
constexpr int kVariableNotFound = 12;  // a memory variable or a field of a table
constexpr int kAliasNotFound = 13;
constexpr int kNotATable = 15;
constexpr int kUnrecognizedVerb = 16;  // a command text that is neither a call nor an assignment
constexpr int kIndexDoesNotMatch = 19;
constexpr int kAliasInUse = 24;
constexpr int kNoOrder = 26;
constexpr int kInvalidSubscript = 31;
constexpr int kBeginningOfFile = 38;
constexpr int kNumericOverflow = 39;
constexpr int kMemoInvalid = 41;
constexpr int kOutOfMemory = 43;
constexpr int kNoTableInArea = 52;
constexpr int kDiskFull = 56;
constexpr int kOperandMismatch = 107;
constexpr int kFileInUseByAnother = 108;
constexpr int kRecordInUseByAnother = 109;
constexpr int kExclusiveRequired = 110;
constexpr int kReadOnly = 111;
constexpr int kInvalidKeyLength = 112;
constexpr int kIndexDamaged = 114;
constexpr int kPrinterRedirection = 124;  // the printer file of a job cannot be written
constexpr int kPrinterNotReady = 125;  // the printer is stopped, or the job was not handed over
constexpr int kInvalidPath = 202;
constexpr int kNotAnArray = 232;
constexpr int kReadError = 1104;
constexpr int kWriteError = 1105;
constexpr int kDivisionByZero = 1307;
constexpr int kTagNotFound = 1683;
constexpr int kAccessDenied = 1705;
constexpr int kLibraryNotFound = 1753;    // a shared library that does not load
constexpr int kEntryPointNotFound = 1754;  // a shared library without the entry asked for
constexpr int kReportUnsupportedObject = 1881;  // a layout record of a kind the writer does not run
constexpr int kReportUnsupportedOption = 1882;  // a supported record asks for an option outside the subset
constexpr int kReportInvalid = 1883;  // a layout table without its header record or a needed field
constexpr int kStringTooLong = 1903;
constexpr int kPrinterAccessDenied = 1956;  // the print system refuses jobs for the printer
constexpr int kPrintersChanged = 1957;      // the printer is no longer installed
constexpr int kPrinterDriver = 1958;        // the printer's driver (print engine) does not start
constexpr int kInvalidDate = 2034;
constexpr int kTableCorrupted = 2091;

struct ErrorInfo {
  int number;
  std::string_view name;  // stable identifier for journals and logs
  std::string_view text;
};

// Sorted by number.
inline constexpr std::array kErrors = {
    ErrorInfo{kFileNotFound, "file_not_found", "File '{}' does not exist."},
    ErrorInfo{kFileInUse, "file_in_use", "File is in use."},
    ErrorInfo{kEndOfFile, "end_of_file", "End of file encountered."},
    ErrorInfo{kRecordOutOfRange, "record_out_of_range", "Record is out of range."},
    ErrorInfo{kFileExists, "file_exists", "File already exists."},
    ErrorInfo{kDataTypeMismatch, "data_type_mismatch", "Data type mismatch."},
    ErrorInfo{kSyntaxError, "syntax_error", "Syntax error."},
    ErrorInfo{kInvalidArgument, "invalid_argument", "Function argument value, type, or count is invalid."},
    ErrorInfo{kVariableNotFound, "variable_not_found", "Variable '{}' is not found."},
    ErrorInfo{kAliasNotFound, "alias_not_found", "Alias '{}' is not found."},
    ErrorInfo{kNotATable, "not_a_table", "Not a table."},
    ErrorInfo{kUnrecognizedVerb, "unrecognized_verb", "Unrecognized command verb."},
    ErrorInfo{kIndexDoesNotMatch, "index_does_not_match", "Index file does not match table."},
    ErrorInfo{kAliasInUse, "alias_in_use", "Alias name '{}' is already in use."},
    ErrorInfo{kNoOrder, "no_order", "Table has no index order set."},
    ErrorInfo{kInvalidSubscript, "invalid_subscript", "Invalid subscript reference."},
    ErrorInfo{kBeginningOfFile, "beginning_of_file", "Beginning of file encountered."},
    ErrorInfo{kNumericOverflow, "numeric_overflow", "Numeric overflow. Data was lost."},
    ErrorInfo{kMemoInvalid, "memo_invalid", "Memo file is missing or is invalid."},
    ErrorInfo{kOutOfMemory, "out_of_memory", "There is not enough memory to complete this operation."},
    ErrorInfo{kNoTableInArea, "no_table_in_area", "No table is open in the current work area."},
    ErrorInfo{kDiskFull, "disk_full", "Not enough disk space."},
    ErrorInfo{kOperandMismatch, "operand_mismatch", "Operator/operand type mismatch."},
    ErrorInfo{kFileInUseByAnother, "file_in_use_by_another", "File is in use by another user."},
    ErrorInfo{kRecordInUseByAnother, "record_in_use_by_another", "Record is in use by another user."},
    ErrorInfo{kExclusiveRequired, "exclusive_required", "File must be opened exclusively."},
    ErrorInfo{kReadOnly, "read_only", "Cannot write to a read-only file."},
    ErrorInfo{kInvalidKeyLength, "invalid_key_length", "Invalid key length."},
    ErrorInfo{kIndexDamaged, "index_damaged",
              "Index does not match the table. Delete the index file and re-create the index."},
    ErrorInfo{kPrinterRedirection, "printer_redirection", "Invalid printer redirection to '{}'."},
    ErrorInfo{kPrinterNotReady, "printer_not_ready", "Printer '{}' is not ready."},
    ErrorInfo{kInvalidPath, "invalid_path", "Invalid path or file name."},
    ErrorInfo{kNotAnArray, "not_an_array", "'{}' is not an array."},
    ErrorInfo{kReadError, "read_error", "Error reading file."},
    ErrorInfo{kWriteError, "write_error", "Error writing to file."},
    ErrorInfo{kDivisionByZero, "division_by_zero", "Division by zero."},
    ErrorInfo{kTagNotFound, "tag_not_found", "Index tag is not found."},
    ErrorInfo{kAccessDenied, "access_denied", "File access is denied."},
    ErrorInfo{kLibraryNotFound, "library_not_found", "Library '{}' cannot be loaded."},
    ErrorInfo{kEntryPointNotFound, "entry_point_not_found", "Library '{}' has no entry point of that name."},
    ErrorInfo{kReportUnsupportedObject, "report_unsupported_object",
              "Report layout '{}' holds an object of a kind the report writer does not run."},
    ErrorInfo{kReportUnsupportedOption, "report_unsupported_option",
              "Report layout '{}' asks for an option the report writer does not run."},
    ErrorInfo{kReportInvalid, "report_invalid", "Report layout '{}' is invalid."},
    ErrorInfo{kStringTooLong, "string_too_long", "String is too long to fit."},
    ErrorInfo{kPrinterAccessDenied, "printer_access_denied", "Access to printer '{}' is denied."},
    ErrorInfo{kPrintersChanged, "printers_changed", "Printer '{}' is no longer installed."},
    ErrorInfo{kPrinterDriver, "printer_driver", "Error loading the driver of printer '{}'."},
    ErrorInfo{kInvalidDate, "invalid_date", "Date/Datetime evaluated to an invalid value."},
    ErrorInfo{kTableCorrupted, "table_corrupted", "Table has become corrupted and needs to be repaired."},
};

constexpr bool sorted_and_unique() {
  for (size_t i = 1; i < kErrors.size(); ++i)
    if (kErrors[i - 1].number >= kErrors[i].number) return false;
  return true;
}
static_assert(sorted_and_unique(), "kErrors must be sorted by number, each number once");

// The row of `number`, nullptr for a number not in the table.
constexpr const ErrorInfo* find(int number) {
  for (const ErrorInfo& e : kErrors)
    if (e.number == number) return &e;
  return nullptr;
}

}  // namespace runtime::error
