// Header fields read and written here (little-endian; the whole layout is in table_format.cpp):
//
//   OFFSET  SIZE  DESCRIPTION
//   0       1     table type
//   4       4     number of records
//   8       2     header length
//   10      2     record length
//   29      1     code page mark
//
// Field descriptors of 32 bytes follow from offset 32, the type letter at 11 of each, ended by
// the byte 0x0D. The end-of-file byte (26) follows the last record.

#include "runtime/dbf/header_repair.h"

#include "runtime/dbf/table_layout.h"
#include "runtime/disk/exclusive_claim.h"
#include "runtime/error/runtime_error.h"

namespace runtime::dbf {

using namespace layout;

namespace {

constexpr uint64_t kTypeOffset = 0;
constexpr uint64_t kCountOffset = 4;
constexpr uint64_t kHeaderLengthOffset = 8;
constexpr uint64_t kRecordLengthOffset = 10;
constexpr uint64_t kCodePageOffset = 29;
constexpr uint32_t kHeaderPrefix = 32;
constexpr uint32_t kSmallestHeader = kHeaderPrefix + 1;  // no field descriptor, the 0x0D byte
constexpr char kDescriptorEnd = 0x0D;
constexpr size_t kDescriptorTypeOffset = 11;

[[noreturn]] void unrepairable(const std::string& path, const std::string& why) {
  throw RuntimeError(error::kNotATable, path + ": " + why);
}

}  // namespace

HeaderRepair::HeaderRepair(const std::string& path) : path_(path) {
  claim_ = disk::claim_exclusively(path);
  file_ = disk::File::open(path, disk::OpenMode::kReadWrite);
  read_facts();
}

HeaderRepair::~HeaderRepair() = default;

void HeaderRepair::read_facts() {
  unsigned char h[kHeaderPrefix] = {};
  HeaderFacts f;
  f.file_size = file_.size();
  if (f.file_size < kHeaderPrefix || file_.read_at(h, sizeof h, 0) != sizeof h)
    unrepairable(path_, "file of " + std::to_string(f.file_size) + " bytes holds no table header");
  f.type_byte = h[kTypeOffset];
  f.code_page_mark = h[kCodePageOffset];
  f.stored_count = get_le32(h + kCountOffset);
  f.header_length = get_le16(h + kHeaderLengthOffset);
  f.record_length = get_le16(h + kRecordLengthOffset);
  if (f.record_length == 0) unrepairable(path_, "record length 0 at header offset 10");
  if (f.header_length < kSmallestHeader || f.header_length > f.file_size)
    unrepairable(path_, "header length " + std::to_string(f.header_length) + " at header offset 8 for a file of " +
                            std::to_string(f.file_size) + " bytes");
  const uint64_t records = (f.file_size - f.header_length) / f.record_length;
  if (records > kMaxRecords) unrepairable(path_, std::to_string(records) + " records");
  f.real_count = static_cast<uint32_t>(records);
  f.surplus = static_cast<int64_t>(f.file_size) -
              static_cast<int64_t>(uint64_t{f.record_length} * f.real_count + f.header_length + 1);
  f.plain_fields = plain_descriptors(f.header_length);
  facts_ = f;
}

bool HeaderRepair::plain_descriptors(uint32_t header_length) const {
  std::string area(header_length - kHeaderPrefix, '\0');
  if (file_.read_at(area.data(), area.size(), kHeaderPrefix) != area.size()) return false;
  bool any = false;
  for (size_t at = 0; at + kDescriptorSize <= area.size() && area[at] != kDescriptorEnd; at += kDescriptorSize) {
    const char type = area[at + kDescriptorTypeOffset];
    if (type != 'C' && type != 'N' && type != 'D' && type != 'L') return false;
    any = true;
  }
  return any;
}

void HeaderRepair::write_bytes(uint64_t offset, std::string_view bytes) {
  file_.write_at(bytes.data(), bytes.size(), offset);
  read_facts();
}

void HeaderRepair::cut_surplus() {
  if (!facts_.surplus_cuttable()) return;
  const uint64_t size = facts_.file_size - static_cast<uint64_t>(facts_.surplus);
  file_.truncate(size);
  const char eof = kEndOfFile;
  file_.write_at(&eof, 1, size - 1);
  read_facts();
}

void HeaderRepair::write_real_count() {
  unsigned char count[4];
  put_le32(count, facts_.real_count);
  file_.write_at(count, sizeof count, kCountOffset);
  facts_.stored_count = facts_.real_count;
}

void HeaderRepair::write_code_page_mark(uint8_t mark) {
  file_.write_at(&mark, 1, kCodePageOffset);
  facts_.code_page_mark = mark;
}

void HeaderRepair::write_type_byte(uint8_t type) {
  file_.write_at(&type, 1, kTypeOffset);
  facts_.type_byte = type;
}

void HeaderRepair::finish() {
  if (file_.is_open()) {
    file_.sync();
    file_.close();
  }
  claim_.reset();
}

}  // namespace runtime::dbf
