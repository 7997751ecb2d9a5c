// Table file layout (numbers little-endian):
//
//   OFFSET  SIZE  DESCRIPTION
//   0       1     table type: 0x03 plain, 0x30 with the backlink area, 0xF5 with memo (older), ...
//                 (the engine opens any type and trusts the header length, not the type)
//   1       3     date of the last update: year - 1900, month, day
//   4       4     number of records
//   8       2     header length: offset of the first record
//   10      2     record length, the deletion flag included
//   12      16    reserved
//   28      1     table flags: 0x01 compound index, 0x02 memo file, 0x04 database table
//   29      1     code page mark (200 = 1250, 100 = 852, 104 = 895, ...; 0 none)
//   30      2     reserved
//   32      32*n  field descriptors (below), ended by one byte 0x0D
//   ...     263   type 0x30 only: backlink to a database container, zeros when free
//
// Field descriptor:
//
//   0       11    name, NUL padded (at most 10 characters)
//   11      1     type letter: C N F D L T M I Y B (G P V Q W 0 read as raw bytes)
//   12      4     offset of the field in the record (type 0x30; others write anything)
//   16      1     width in bytes
//   17      1     decimals
//   18      1     flags: 0x01 system (hidden), 0x02 nullable, 0x04 binary (no conversion)
//   19      4     next autoincrement value
//   23      1     autoincrement step
//   24      8     reserved
//
// The records follow the header: a deletion flag ('*' deleted, ' ' not), then the fields in
// order, so the file is header length + count * record length bytes plus one end-of-file byte
// (26). A file whose size disagrees with the count is damaged (error 2091): opening never
// guesses; the header repair (header_repair.h) changes it when someone asks for it.

#include <ctime>
#include <thread>
#include <vector>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/dbf/codepage.h"
#include "runtime/dbf/memo.h"
#include "runtime/dbf/table.h"
#include "runtime/dbf/table_layout.h"
#include "runtime/disk/host_path.h"
#include "runtime/error/runtime_error.h"

namespace runtime::dbf {

using namespace layout;

namespace layout {

std::string memo_path_for(const std::string& table_path) {
  std::string ext = disk::extension_of(table_path);
  bool upper = !ext.empty() && std::all_of(ext.begin() + 1, ext.end(),
                                           [](char c) { return c >= 'A' && c <= 'Z'; });
  std::string memo = disk::replace_extension(table_path, upper ? ".FPT" : ".fpt");
  if (!disk::path_exists(memo)) {
    std::string other = disk::replace_extension(table_path, upper ? ".fpt" : ".FPT");
    if (disk::path_exists(other)) return other;
  }
  return memo;
}

// The date of the last update in the header; the local date is looked up again at most once a
// minute, not for every append.
void today(unsigned char out[3]) {
  thread_local std::time_t looked_up = 0;
  thread_local unsigned char date[3];
  std::time_t now = std::time(nullptr);
  if (now - looked_up >= 60 || now < looked_up) {
    std::tm tm{};
    localtime_r(&now, &tm);
    date[0] = static_cast<unsigned char>(tm.tm_year);
    date[1] = static_cast<unsigned char>(tm.tm_mon + 1);
    date[2] = static_cast<unsigned char>(tm.tm_mday);
    looked_up = now;
  }
  std::memcpy(out, date, 3);
}

}  // namespace layout

std::unique_ptr<Table> Table::create(const std::string& path, const std::vector<FieldSpec>& defs,
                                     const CreateOptions& options) {
  if (options.type_byte != 0x30 && options.type_byte != 0x03)
    throw RuntimeError(error::kInvalidArgument, "table type " + std::to_string(options.type_byte));
  uint8_t mark = mark_of_code_page(options.code_page);
  if (options.code_page != 0 && mark == 0)
    throw RuntimeError(error::kInvalidArgument, "code page " + std::to_string(options.code_page));
  if (defs.empty() || defs.size() > 255)
    throw RuntimeError(error::kInvalidArgument, "a table needs 1 to 255 fields");

  std::vector<Field> fields;
  uint32_t offset = 1;
  bool memo = false;
  for (const FieldSpec& def : defs) {
    Field f;
    f.name = def.name;
    for (char& c : f.name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    bool name_ok = !f.name.empty() && f.name.size() <= 10 &&
                   !(f.name[0] >= '0' && f.name[0] <= '9');
    for (char c : f.name)
      name_ok = name_ok && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
    if (!name_ok) throw RuntimeError(error::kInvalidArgument, "field name \"" + def.name + "\"");
    for (const Field& other : fields)
      if (other.name == f.name)
        throw RuntimeError(error::kInvalidArgument, "field " + f.name + " appears twice");
    f.type = def.type >= 'a' && def.type <= 'z' ? static_cast<char>(def.type - 32) : def.type;
    int fixed = fixed_width(f.type);
    switch (f.type) {
      case 'C':
        f.width = def.width;
        if (f.width < 1 || f.width > 254)
          throw RuntimeError(error::kInvalidArgument, "width of " + f.name + " must be 1..254");
        break;
      case 'N':
      case 'F':
        f.width = def.width;
        f.decimals = def.decimals;
        if (f.width < 1 || f.width > 20 || f.decimals < 0 ||
            (f.decimals > 0 && f.decimals > f.width - 2))
          throw RuntimeError(error::kInvalidArgument,
                             "width/decimals of " + f.name + " (" + std::to_string(def.width) +
                                 "," + std::to_string(def.decimals) + ")");
        break;
      case 'D': case 'L': case 'T': case 'M': case 'I': case 'Y': case 'B':
        if (def.width != 0 && def.width != fixed)
          throw RuntimeError(error::kInvalidArgument, "width of " + f.name + " is fixed at " +
                                                          std::to_string(fixed));
        f.width = fixed;
        f.decimals = (f.type == 'Y') ? 4 : (f.type == 'B' ? def.decimals : 0);
        break;
      default:
        throw RuntimeError(error::kInvalidArgument,
                           "field type '" + std::string(1, def.type) + "' of " + f.name);
    }
    if (f.type == 'M') memo = true;
    if (def.binary && (f.type == 'C' || f.type == 'M')) f.flags |= 0x04;
    f.offset = offset;
    offset += static_cast<uint32_t>(f.width);
    fields.push_back(f);
  }
  if (offset > 65535) throw RuntimeError(error::kInvalidArgument, "record longer than 65535");

  uint32_t header_length = 32 + kDescriptorSize * static_cast<uint32_t>(fields.size()) + 1 +
                           (options.type_byte == 0x30 ? kBacklinkSize : 0);
  std::vector<unsigned char> header(header_length + 1, 0);
  header[0] = options.type_byte;
  today(&header[1]);
  put_le32(&header[4], 0);
  put_le16(&header[8], static_cast<uint16_t>(header_length));
  put_le16(&header[10], static_cast<uint16_t>(offset));
  header[28] = (options.type_byte == 0x30 && memo) ? 0x02 : 0x00;
  header[29] = mark;
  for (size_t i = 0; i < fields.size(); ++i) {
    unsigned char* d = &header[32 + kDescriptorSize * i];
    std::memcpy(d, fields[i].name.data(), fields[i].name.size());
    d[11] = static_cast<unsigned char>(fields[i].type);
    put_le32(d + 12, fields[i].offset);
    d[16] = static_cast<unsigned char>(fields[i].width);
    d[17] = static_cast<unsigned char>(fields[i].decimals);
    d[18] = fields[i].flags;
  }
  header[32 + kDescriptorSize * fields.size()] = 0x0D;
  header[header_length] = kEndOfFile;

  // A pack of an earlier table of this name must not finish over the new one.
  finish_interrupted_pack(path);
  // The old file is emptied only once no one else has it open.
  disk::File file = disk::File::open(path, disk::OpenMode::kCreateOrOpen);
  auto claim = claim_table_file(file, true, disk::FileClaim::kSoleClaim);
  file.truncate(0);
  file.write_at(header.data(), header.size(), 0);
  if (memo) MemoFile::create(memo_path_for(path));
  return attach(path, std::move(file), OpenOptions{true, false}, std::move(claim));
}

void Table::load_header(bool validate_size) {
  unsigned char h[32];
  if (file_.read_at(h, sizeof h, 0) != sizeof h)
    not_a_table(path_, "file is shorter than a table header (32 bytes)");
  uint32_t header_length = get_le16(h + 8);
  uint32_t record_length = get_le16(h + 10);
  uint64_t size = file_.size();
  if (header_length < 32 + kDescriptorSize + 1)
    not_a_table(path_, "header length " + std::to_string(header_length) + " at offset 8 is too small");
  if (header_length > size)
    not_a_table(path_, "header length " + std::to_string(header_length) +
                           " at offset 8 is beyond the end of the file (" + std::to_string(size) + ")");
  if (record_length < 2)
    not_a_table(path_, "record length " + std::to_string(record_length) + " at offset 10");

  std::vector<unsigned char> header(header_length);
  if (file_.read_at(header.data(), header_length, 0) != header_length)
    not_a_table(path_, "header is cut short");
  std::vector<Field> fields;
  uint32_t pos = 32;
  uint32_t offset = 1;
  bool terminated = false;
  while (pos < header_length) {
    if (header[pos] == 0x0D) {
      terminated = true;
      break;
    }
    if (pos + kDescriptorSize > header_length)
      not_a_table(path_, "field descriptor at offset " + std::to_string(pos) +
                             " runs past the header length");
    const unsigned char* d = &header[pos];
    Field f;
    size_t name_length = 0;
    while (name_length < 11 && d[name_length] != 0) ++name_length;
    f.name.assign(reinterpret_cast<const char*>(d), name_length);
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    f.type = static_cast<char>(d[11]);
    f.width = d[16];
    f.decimals = d[17];
    f.flags = d[18];
    if (f.name.empty())
      not_a_table(path_, "field descriptor at offset " + std::to_string(pos) + " has no name");
    bool type_ok = f.type > ' ' && f.type < 127;
    if (!type_ok || f.width == 0)
      not_a_table(path_, "field " + f.name + " at offset " + std::to_string(pos) +
                             " has type " + std::to_string(d[11]) + " width " +
                             std::to_string(f.width));
    int fixed = fixed_width(f.type);
    if (fixed != 0 && !f.is_memo() && f.width != fixed)
      not_a_table(path_, "field " + f.name + " of type " + std::string(1, f.type) + " has width " +
                             std::to_string(f.width));
    if (f.is_memo() && f.width != 4 && f.width != 10)
      not_a_table(path_, "memo field " + f.name + " has width " + std::to_string(f.width));
    f.offset = offset;
    offset += static_cast<uint32_t>(f.width);
    fields.push_back(std::move(f));
    pos += kDescriptorSize;
  }
  if (!terminated) not_a_table(path_, "no end of the field list (0x0D) within the header");
  if (fields.empty()) not_a_table(path_, "no fields");
  if (offset != record_length)
    not_a_table(path_, "record length " + std::to_string(record_length) +
                           " at offset 10 differs from the fields' total " + std::to_string(offset));

  uint32_t count = get_le32(h + 4);
  if (validate_size) {
    // A shared appender raises the count right after writing its record; give it a moment
    // before calling a size that disagrees with the count damage.
    for (int attempt = 0;; ++attempt) {
      uint64_t expected = header_length + uint64_t{count} * record_length;
      if (size == expected || size == expected + 1) break;
      if (exclusive_ || attempt >= 200) {
        uint64_t body = size > header_length ? size - header_length : 0;
        corrupted(path_, "header at offset 4 says " + std::to_string(count) +
                             " records, the file size " + std::to_string(size) + " gives " +
                             std::to_string(body / record_length) +
                             (body % record_length > 1 ? " and a partial record" : ""));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      unsigned char c[4];
      file_.read_at(c, 4, 4);
      count = get_le32(c);
      size = file_.size();
    }
  }
  if (count > kMaxRecords) corrupted(path_, "record count " + std::to_string(count) + " at offset 4");

  type_byte_ = h[0];
  code_page_mark_ = h[29];
  table_flags_ = h[28];
  code_page_ = code_page_of_mark(h[29]);
  header_length_ = header_length;
  record_length_ = record_length;
  count_ = count;
  fields_ = std::move(fields);
  blank_.clear();
  append_plan_.clear();
}

void Table::mark_raw_fields(const OpenOptions& options) {
  auto text_field = [](const Field& f) { return f.type == 'C' || f.type == 'M'; };
  for (const std::string& name : options.raw_fields) {
    int index = field_index(name);
    if (index < 0) throw RuntimeError(error::kVariableNotFound, path_ + ": field " + name + " to read unconverted");
    if (!text_field(fields_[index]))
      throw RuntimeError(error::kInvalidArgument, path_ + ": field " + fields_[index].name +
                                                      " is no character or memo field to read unconverted");
    fields_[index].raw = true;
  }
  if (options.all_raw)
    for (Field& f : fields_) f.raw = f.raw || text_field(f);
}

void Table::set_structural_index(bool present) {
  require_writable();
  uint8_t flags = present ? (table_flags_ | 0x01) : (table_flags_ & ~0x01);
  if (flags == table_flags_) return;
  file_.write_at(&flags, 1, 28);
  table_flags_ = flags;
}

}  // namespace runtime::dbf
