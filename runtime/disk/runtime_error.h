// The run time's errors: one exception type carrying the error number that the shell's error
// handler acts on (retry, skip, repair the header, end the module). Texts are plain English in
// UTF-8; the shell shows its own Slovak texts by number, so these are for logs and tools.
#pragma once

#include <stdexcept>
#include <string>

namespace runtime {

namespace error {
constexpr int kFileNotFound = 1;
constexpr int kFileInUse = 3;          // already open in this process in a conflicting mode
constexpr int kNotATable = 15;
constexpr int kMemoInvalid = 41;
constexpr int kDiskFull = 56;
constexpr int kFileInUseByAnother = 108;
constexpr int kRecordInUseByAnother = 109;
constexpr int kInvalidPath = 202;
constexpr int kReadError = 1104;
constexpr int kWriteError = 1105;
constexpr int kAccessDenied = 1705;
constexpr int kTableCorrupted = 2091;
// Not one of the handler's numbers: a caller passed something the engine cannot do.
constexpr int kInvalidArgument = 11;
constexpr int kFieldNotFound = 12;
constexpr int kRecordOutOfRange = 5;
constexpr int kEndOfFile = 4;
constexpr int kBeginningOfFile = 38;
constexpr int kNumericOverflow = 39;
constexpr int kExclusiveRequired = 110;
constexpr int kReadOnly = 111;
constexpr int kFileExists = 7;
// Indexes.
constexpr int kDataTypeMismatch = 9;
constexpr int kIndexDoesNotMatch = 19;
constexpr int kNoOrder = 26;
constexpr int kInvalidKeyLength = 112;
constexpr int kIndexDamaged = 114;
constexpr int kTagNotFound = 1683;
}  // namespace error

inline const char* error_text(int number) {
  switch (number) {
    case error::kFileNotFound: return "File does not exist";
    case error::kFileInUse: return "File is in use";
    case error::kRecordOutOfRange: return "Record is out of range";
    case error::kEndOfFile: return "End of file encountered";
    case error::kBeginningOfFile: return "Beginning of file encountered";
    case error::kNumericOverflow: return "Numeric overflow, data was lost";
    case error::kExclusiveRequired: return "File must be opened exclusively";
    case error::kReadOnly: return "Cannot write to a read-only file";
    case error::kFileExists: return "File already exists";
    case error::kInvalidArgument: return "Function argument value, type, or count is invalid";
    case error::kFieldNotFound: return "Variable or field is not found";
    case error::kNotATable: return "Not a table";
    case error::kMemoInvalid: return "Memo file is missing or is invalid";
    case error::kDiskFull: return "Not enough disk space";
    case error::kFileInUseByAnother: return "File is in use by another user";
    case error::kRecordInUseByAnother: return "Record is in use by another user";
    case error::kInvalidPath: return "Invalid path or file name";
    case error::kReadError: return "Error reading file";
    case error::kWriteError: return "Error writing to file";
    case error::kAccessDenied: return "File access is denied";
    case error::kTableCorrupted: return "Table has become corrupted and needs to be repaired";
    case error::kDataTypeMismatch: return "Data type mismatch";
    case error::kIndexDoesNotMatch: return "Index file does not match table";
    case error::kNoOrder: return "Table has no index order set";
    case error::kInvalidKeyLength: return "Invalid key length";
    case error::kIndexDamaged: return "Index does not match the table, delete the index file and re-create the index";
    case error::kTagNotFound: return "Index tag is not found";
    default: return "Run-time error";
  }
}

class RuntimeError : public std::runtime_error {
 public:
  // detail names what failed and where: a file name, "record 12", "header offset 8".
  explicit RuntimeError(int number, std::string detail = {})
      : std::runtime_error(compose(number, detail)), number_(number), detail_(std::move(detail)) {}

  int number() const noexcept { return number_; }
  const std::string& detail() const noexcept { return detail_; }

 private:
  static std::string compose(int number, const std::string& detail) {
    std::string text = "error " + std::to_string(number) + ": " + error_text(number);
    if (!detail.empty()) text += ": " + detail;
    return text;
  }

  int number_;
  std::string detail_;
};

}  // namespace runtime
