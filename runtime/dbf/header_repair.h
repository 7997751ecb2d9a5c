// The header repair of a table whose record count disagrees with its size: what a process
// leaves that dies between writing a record and writing the count, or a file cut or grown by
// a copy. The shell's repair dialog shows the numbers of header_state and asks; dbftool and
// the installation tool repair at once. Both change the file through repair_header only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runtime::dbf {

struct HeaderState {
  uint32_t stored_count = 0;   // the count at offset 4
  uint32_t real_count = 0;     // complete records in the file
  uint64_t size = 0;           // file size in bytes
  int64_t surplus = 0;         // bytes after the last complete record and one end-of-file byte
  uint32_t header_length = 0;  // offset 8
  uint32_t record_length = 0;  // offset 10
  uint8_t type_byte = 0;       // offset 0
  uint8_t code_page_mark = 0;  // offset 29

  bool count_wrong() const { return stored_count != real_count; }
  // A partial record after the last complete one, which a repair cuts off.
  bool partial_record() const { return surplus >= 1; }
  bool needs_repair() const { return count_wrong() || surplus != 0; }
  // What is wrong, in a sentence ("" when the header agrees with the file).
  std::string describe() const;
};

// The numbers of the table file at path; error 15 when it holds no header to repair (header
// or record length out of range).
HeaderState header_state(const std::string& path);

struct RepairOptions {
  // When not 0: the code page mark to write when byte 29 holds none of 100, 104 and 200; the
  // type byte then becomes 48 (mark 200) or 3 when it is neither 3 nor 48. 3 only for a table
  // that the plain type describes (every field C, N, D or L): other readers misread any other
  // table of type 3, so such a table gets 48.
  uint8_t code_page_mark = 0;
  // false: the count and a partial record are left as they are (the repair dialog's "Nie"),
  // only the code page step is made.
  bool fix_count = true;
};

// Repairs the header under an exclusive claim of the table (1705 or 3 while it is open): a
// partial record is cut off and the end-of-file byte written after the last complete record,
// the count set to the records in the file, and the code page step of options made. Gives
// one line per change; none when the header was sound.
std::vector<std::string> repair_header(const std::string& path, const RepairOptions& options = {});

}  // namespace runtime::dbf
