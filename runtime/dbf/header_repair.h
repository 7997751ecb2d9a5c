// Repair of a damaged table header: the record count that the file size gives, garbage after
// the last record cut off, the code page mark and the table type restored. The shell's repair
// dialog and `dbftool repair` both work through this piece.
//
// The header is read and patched only while the table is claimed exclusively: a shared
// appender that another process runs would otherwise go on writing after the patched count.
//
//   HeaderRepair repair(path);            // 1705 while another process has the table open
//   if (repair.facts().needs_count_fix()) repair.write_real_count();
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/disk/file_claim.h"
#include "runtime/disk/host_file.h"

namespace runtime::dbf {

// What the header says and what the file size gives.
struct HeaderFacts {
  uint64_t file_size = 0;
  uint8_t type_byte = 0;
  uint8_t code_page_mark = 0;
  uint32_t stored_count = 0;
  uint32_t header_length = 0;
  uint32_t record_length = 0;
  uint32_t real_count = 0;  // (file size - header length) / record length
  int64_t surplus = 0;      // file size - (record length * real count + header length + 1)
  // Every field is C, N, D or L: a table that the plain type 3 can describe.
  bool plain_fields = false;

  bool count_differs() const { return stored_count != real_count; }
  // The file can be cut by the surplus: between 1 and a record length - 1 bytes of garbage.
  bool surplus_cuttable() const { return surplus >= 1 && surplus < int64_t{record_length}; }
  bool needs_repair() const { return count_differs() || surplus != 0; }
};

class HeaderRepair {
 public:
  // Claims the table exclusively and reads its header. Error 1705 while another process has
  // it open, 3 while this process has, 1 when it is missing; error 15 when the header cannot
  // be repaired at all (a record length of 0, a header length outside the file), naming why.
  explicit HeaderRepair(const std::string& path);
  ~HeaderRepair();
  HeaderRepair(const HeaderRepair&) = delete;
  HeaderRepair& operator=(const HeaderRepair&) = delete;

  const HeaderFacts& facts() const { return facts_; }

  // Bytes the caller knows to be right, written first at offset (read anew afterwards).
  void write_bytes(uint64_t offset, std::string_view bytes);
  // Cuts the file by the surplus and writes the end-of-file byte last (only when cuttable).
  void cut_surplus();
  void write_real_count();
  void write_code_page_mark(uint8_t mark);
  void write_type_byte(uint8_t type);
  // Syncs the file and releases the claim.
  void finish();

 private:
  void read_facts();
  bool plain_descriptors(uint32_t header_length) const;

  std::string path_;
  std::shared_ptr<disk::FileClaim> claim_;
  disk::File file_;
  HeaderFacts facts_;
};

}  // namespace runtime::dbf
