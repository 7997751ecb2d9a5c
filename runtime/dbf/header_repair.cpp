#include "runtime/dbf/header_repair.h"

#include "runtime/dbf/table_layout.h"
#include "runtime/disk/exclusive_claim.h"
#include "runtime/disk/host_file.h"
#include "runtime/error/runtime_error.h"

namespace runtime::dbf {

using namespace layout;

namespace {

// Header offsets the repair reads and writes (the full layout is in table_format.cpp).
constexpr uint64_t kTypeByte = 0;
constexpr uint64_t kCountOffset = 4;
constexpr uint64_t kCodePageMark = 29;

HeaderState read_state(const disk::File& file, const std::string& path) {
  unsigned char h[32];
  if (file.read_at(h, sizeof h, 0) != sizeof h) not_a_table(path, "file is shorter than a table header (32 bytes)");
  HeaderState s;
  s.size = file.size();
  s.type_byte = h[kTypeByte];
  s.stored_count = get_le32(h + kCountOffset);
  s.header_length = get_le16(h + 8);
  s.record_length = get_le16(h + 10);
  s.code_page_mark = h[kCodePageMark];
  if (s.header_length < 32 + kDescriptorSize + 1 || s.header_length > s.size)
    not_a_table(path, "header length " + std::to_string(s.header_length) + " at offset 8");
  if (s.record_length < 2) not_a_table(path, "record length " + std::to_string(s.record_length) + " at offset 10");
  uint64_t records = (s.size - s.header_length) / s.record_length;
  if (records > kMaxRecords) not_a_table(path, "the file holds more records than a table can");
  s.real_count = static_cast<uint32_t>(records);
  s.surplus = static_cast<int64_t>(s.size) - (int64_t{s.header_length} + int64_t{s.record_length} * s.real_count + 1);
  return s;
}

bool known_mark(uint8_t mark) { return mark == 100 || mark == 104 || mark == 200; }

// Every field descriptor (32 bytes from offset 32, the type letter at 11, ended by 0x0D) names
// a C, N, D or L field.
bool plain_fields(const disk::File& file, uint32_t header_length) {
  std::string area(header_length - 32, '\0');
  if (file.read_at(area.data(), area.size(), 32) != area.size()) return false;
  bool any = false;
  for (size_t at = 0; at + kDescriptorSize <= area.size() && area[at] != 0x0D; at += kDescriptorSize) {
    const char type = area[at + 11];
    if (type != 'C' && type != 'N' && type != 'D' && type != 'L') return false;
    any = true;
  }
  return any;
}

}  // namespace

std::string HeaderState::describe() const {
  if (!needs_repair()) return {};
  std::string text = "the header says " + std::to_string(stored_count) + " records, the file holds " +
                     std::to_string(real_count);
  if (partial_record()) text += " and " + std::to_string(surplus + 1) + " bytes of a partial record";
  if (stored_count + 1 == real_count && surplus == 0)
    text += ": a write stopped between the record and the count (the last record is complete)";
  return text;
}

HeaderState header_state(const std::string& path) {
  return read_state(disk::File::open(path, disk::OpenMode::kReadOnly), path);
}

std::vector<std::string> repair_header(const std::string& path, const RepairOptions& options) {
  std::shared_ptr<disk::FileClaim> claim = disk::claim_exclusively(path);
  disk::File file = disk::File::open(path, disk::OpenMode::kReadWrite);
  HeaderState s = read_state(file, path);
  std::vector<std::string> changes;
  if (options.fix_count && s.partial_record()) {
    uint64_t end = s.header_length + uint64_t{s.record_length} * s.real_count;
    file.truncate(end);
    file.write_at(&kEndOfFile, 1, end);
    changes.push_back("cut " + std::to_string(s.surplus) + " bytes of a partial record, end-of-file byte at offset " +
                      std::to_string(end));
  }
  if (options.fix_count && s.count_wrong()) {
    unsigned char count[4];
    put_le32(count, s.real_count);
    file.write_at(count, sizeof count, kCountOffset);
    changes.push_back("record count at offset 4: " + std::to_string(s.stored_count) + " -> " +
                      std::to_string(s.real_count));
  }
  if (options.code_page_mark != 0 && !known_mark(s.code_page_mark)) {
    file.write_at(&options.code_page_mark, 1, kCodePageMark);
    changes.push_back("code page mark at offset 29: " + std::to_string(s.code_page_mark) + " -> " +
                      std::to_string(options.code_page_mark));
    s.code_page_mark = options.code_page_mark;
  }
  if (options.code_page_mark != 0 && s.type_byte != 3 && s.type_byte != 48) {
    uint8_t type = s.code_page_mark == 200 || !plain_fields(file, s.header_length) ? 48 : 3;
    file.write_at(&type, 1, kTypeByte);
    changes.push_back("table type at offset 0: " + std::to_string(s.type_byte) + " -> " + std::to_string(type));
  }
  if (!changes.empty()) file.sync();
  return changes;
}

}  // namespace runtime::dbf
