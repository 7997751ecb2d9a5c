// The header repair that the error handler runs when a table's header is damaged (errors 15 and
// 2091): the record count that the file size gives, garbage after the last record cut off, the
// code page mark and the table type restored.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dbf/header_repair.h"

namespace zarn::tables {

// The answers of the repair question: 6 "Áno" repairs, 7 "Nie" leaves the count, 2 "Zrušiť"
// stops before the code page step.
using RepairQuestion = std::function<int(const runtime::dbf::HeaderState&)>;

struct RepairOutcome {
  bool refused = false;            // the table could not be claimed or its header not repaired
  int error = 0;                   // the run-time error of a refusal
  std::string reason;              // what the refusal names
  std::vector<std::string> changes;  // what was changed, one line each
  std::optional<runtime::dbf::HeaderState> state;  // as read before any change
};

// The steps on the table at host path: the caller's bytes first (prep), the question when the
// count or the size is wrong, then the code page step with the code page given. Nothing is
// written while another process has the table open (1705): a shared appender would go on after
// the patched count.
RepairOutcome repair_header(const std::string& host_path, int code_page, const RepairQuestion& ask,
                            std::optional<std::pair<uint64_t, std::string>> prep = std::nullopt);

// The repair dialog on the file pt + zarnnaz (".dbf" added without an extension). bk: a code page
// letter overriding the installation's ("W", "C" 1250; "L", "B" 852; any other 895). When prep is
// true the bytes buf are written first at offset bbeg.
void oprava15(std::string_view bk = {});

// The code page of a letter of bk, or of the installation when bk is empty.
int repair_code_page(std::string_view bk);

}  // namespace zarn::tables
