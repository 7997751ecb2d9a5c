// Table file layout (numbers little-endian):
//
//   OFFSET  SIZE  DESCRIPTION
//   0       1     table type: 0x03 plain, 0x30 FoxPro table, 0xF5 FoxPro 2 with memo, ...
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
//   12      4     offset of the field in the record (FoxPro; others write anything)
//   16      1     width in bytes
//   17      1     decimals
//   18      1     flags: 0x01 system (hidden), 0x02 nullable, 0x04 binary (no conversion)
//   19      4     next autoincrement value
//   23      1     autoincrement step
//   24      8     reserved
//
// The records follow the header: a deletion flag ('*' deleted, ' ' not), then the fields in
// order, so the file is header length + count * record length bytes plus one end-of-file byte
// (26). A file whose size disagrees with the count is damaged (error 2091): the shell's header
// repair decides what to do, the engine never guesses.
//
// Field storage: C text blank padded; N F right-aligned ASCII; D "YYYYMMDD" (blanks: empty);
// L T F Y N (? or blank: unknown); T Julian day (4) + milliseconds since midnight (4); I int32;
// Y int64 in units of 1/10000; B IEEE double; M block number in the memo file (4 bytes binary,
// 10 ASCII digits in FoxPro 2 tables). Binary fields are blank as zeros.
//
// Locks on the table file, open file description locks at FoxPro's offsets for tables with a
// compound index (beyond any data; the locked bytes are never read or written):
//
//   0x7FFFFFFE - recno        record lock, 1 byte (recno 1 .. 0x07FFFFFF)
//   0x77FFFFFF .. 0x7FFFFFFD  file lock: covers every record lock, so file and record locks
//                             of two processes exclude each other
//   0x7FFFFFFE                append lock: held while a shared appender raises the count
//   0x7FFFFFFF                open lock: a shared open holds it shared, an exclusive open
//                             exclusively, so the two exclude each other between processes

#include "runtime/dbf/table.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

#include "runtime/dbf/codepage.h"
#include "runtime/dbf/memo.h"
#include "runtime/disk/host_path.h"
#include "runtime/disk/runtime_error.h"

namespace runtime::dbf {

namespace {

constexpr uint64_t kLockBase = 0x7FFFFFFE;
constexpr uint64_t kFileLockSize = 0x07FFFFFF;
constexpr uint64_t kFileLockStart = kLockBase - kFileLockSize;
constexpr uint64_t kAppendLock = kLockBase;
constexpr uint64_t kOpenLock = 0x7FFFFFFF;
constexpr uint32_t kMaxRecords = static_cast<uint32_t>(kFileLockSize);

constexpr uint32_t kDescriptorSize = 32;
constexpr uint32_t kBacklinkSize = 263;
constexpr char kEndOfFile = 26;
constexpr uint32_t kReadAhead = 64 * 1024;

uint32_t get_le32(const unsigned char* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t get_le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void put_le32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put_le16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
uint64_t get_le64(const unsigned char* p) {
  return uint64_t{get_le32(p)} | (uint64_t{get_le32(p + 4)} << 32);
}
void put_le64(unsigned char* p, uint64_t v) {
  put_le32(p, static_cast<uint32_t>(v));
  put_le32(p + 4, static_cast<uint32_t>(v >> 32));
}

const unsigned char* ubytes(const char* p) { return reinterpret_cast<const unsigned char*>(p); }
unsigned char* ubytes(char* p) { return reinterpret_cast<unsigned char*>(p); }

[[noreturn]] void not_a_table(const std::string& path, const std::string& what) {
  throw RuntimeError(error::kNotATable, path + ": " + what);
}
[[noreturn]] void corrupted(const std::string& path, const std::string& what) {
  throw RuntimeError(error::kTableCorrupted, path + ": " + what);
}

bool binary_storage(const Field& f) {
  return f.type == 'T' || f.type == 'I' || f.type == 'Y' || (f.type == 'B' && !f.is_memo());
}

int fixed_width(char type) {
  switch (type) {
    case 'D': case 'T': case 'Y': case 'B': return 8;
    case 'L': return 1;
    case 'M': case 'I': return 4;
    default: return 0;
  }
}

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

// N and F fields hold ASCII numbers right-aligned in blanks: the common "  -123.45" is read
// digit by digit; anything else (exponents, commas, "****" of an overflowed field) by strtod.
double parse_number(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\0')) ++i;
  while (n > i && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  if (i == n) return 0;
  bool negative = false;
  size_t j = i;
  if (s[j] == '-' || s[j] == '+') negative = s[j++] == '-';
  uint64_t mantissa = 0;
  int digits = 0, scale = 0;
  bool point = false, simple = j < n;
  for (; j < n && simple; ++j) {
    char c = s[j];
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      ++digits;
      if (point) ++scale;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      simple = false;
    }
  }
  if (simple && digits > 0 && digits <= 18) {
    static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                        1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    double v = static_cast<double>(mantissa) / kPow10[scale];
    return negative ? -v : v;
  }
  char buffer[64];
  size_t length = std::min<size_t>(n - i, sizeof buffer - 1);
  std::memcpy(buffer, s.data() + i, length);
  buffer[length] = '\0';
  for (size_t k = 0; k < length; ++k)
    if (buffer[k] == ',') buffer[k] = '.';
  char* end = nullptr;
  double d = std::strtod(buffer, &end);
  if (end == buffer || !std::isfinite(d)) return 0;
  return d;
}

// Writes value right-aligned with decimals into width bytes; false when it does not fit.
// Rounds half away from zero, as FoxPro does.
bool format_number(double value, int width, int decimals, char* out) {
  static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
                                      1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
  char digits[64];
  int length = 0;
  double scaled = decimals <= 18 ? std::fabs(value) * kPow10[decimals] : 1e300;
  if (scaled < 9e15) {
    auto units = static_cast<uint64_t>(std::round(scaled));
    bool negative = value < 0 && units != 0;
    char reversed[32];
    int r = 0;
    for (int k = 0; k < decimals; ++k) {
      reversed[r++] = static_cast<char>('0' + units % 10);
      units /= 10;
    }
    if (decimals > 0) reversed[r++] = '.';
    do {
      reversed[r++] = static_cast<char>('0' + units % 10);
      units /= 10;
    } while (units != 0);
    if (negative) reversed[r++] = '-';
    for (int k = r - 1; k >= 0; --k) digits[length++] = reversed[k];
  } else {
    length = std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    if (length < 0 || length >= static_cast<int>(sizeof digits)) return false;
  }
  if (length > width) return false;
  std::memset(out, ' ', static_cast<size_t>(width - length));
  std::memcpy(out + (width - length), digits, static_cast<size_t>(length));
  return true;
}

// Tables open in this process by file, so that a conflicting second open is reported as the
// table being in use here (3) rather than by someone else.
struct OpenRegistry {
  std::mutex mutex;
  struct Entry {
    int shared = 0;
    int exclusive = 0;
  };
  std::map<std::pair<uint64_t, uint64_t>, Entry> entries;
};
OpenRegistry& registry() {
  static OpenRegistry r;
  return r;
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

}  // namespace

std::unique_ptr<Table> Table::create(const std::string& path, const std::vector<FieldSpec>& specs,
                                     const CreateOptions& options) {
  if (options.type_byte != 0x30 && options.type_byte != 0x03)
    throw RuntimeError(error::kInvalidArgument, "table type " + std::to_string(options.type_byte));
  uint8_t mark = mark_of_code_page(options.code_page);
  if (options.code_page != 0 && mark == 0)
    throw RuntimeError(error::kInvalidArgument, "code page " + std::to_string(options.code_page));
  if (specs.empty() || specs.size() > 255)
    throw RuntimeError(error::kInvalidArgument, "a table needs 1 to 255 fields");

  std::vector<Field> fields;
  uint32_t offset = 1;
  bool memo = false;
  for (const FieldSpec& spec : specs) {
    Field f;
    f.name = spec.name;
    for (char& c : f.name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    bool name_ok = !f.name.empty() && f.name.size() <= 10 &&
                   !(f.name[0] >= '0' && f.name[0] <= '9');
    for (char c : f.name)
      name_ok = name_ok && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
    if (!name_ok) throw RuntimeError(error::kInvalidArgument, "field name \"" + spec.name + "\"");
    for (const Field& other : fields)
      if (other.name == f.name)
        throw RuntimeError(error::kInvalidArgument, "field " + f.name + " appears twice");
    f.type = spec.type >= 'a' && spec.type <= 'z' ? static_cast<char>(spec.type - 32) : spec.type;
    int fixed = fixed_width(f.type);
    switch (f.type) {
      case 'C':
        f.width = spec.width;
        if (f.width < 1 || f.width > 254)
          throw RuntimeError(error::kInvalidArgument, "width of " + f.name + " must be 1..254");
        break;
      case 'N':
      case 'F':
        f.width = spec.width;
        f.decimals = spec.decimals;
        if (f.width < 1 || f.width > 20 || f.decimals < 0 ||
            (f.decimals > 0 && f.decimals > f.width - 2))
          throw RuntimeError(error::kInvalidArgument,
                             "width/decimals of " + f.name + " (" + std::to_string(spec.width) +
                                 "," + std::to_string(spec.decimals) + ")");
        break;
      case 'D': case 'L': case 'T': case 'M': case 'I': case 'Y': case 'B':
        if (spec.width != 0 && spec.width != fixed)
          throw RuntimeError(error::kInvalidArgument, "width of " + f.name + " is fixed at " +
                                                          std::to_string(fixed));
        f.width = fixed;
        f.decimals = (f.type == 'Y') ? 4 : (f.type == 'B' ? spec.decimals : 0);
        break;
      default:
        throw RuntimeError(error::kInvalidArgument,
                           "field type '" + std::string(1, spec.type) + "' of " + f.name);
    }
    if (f.type == 'M') memo = true;
    if (spec.binary && (f.type == 'C' || f.type == 'M')) f.flags |= 0x04;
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

  {
    disk::File file = disk::File::open(path, disk::OpenMode::kCreateTruncate);
    file.write_at(header.data(), header.size(), 0);
  }
  if (memo) MemoFile::create(memo_path_for(path));
  return open(path, OpenOptions{true, false});
}

std::unique_ptr<Table> Table::open(const std::string& path, const OpenOptions& options) {
  std::unique_ptr<Table> t(new Table);
  t->path_ = path;
  t->exclusive_ = options.exclusive;
  t->read_only_ = options.read_only;
  bool want_write = !options.read_only || options.exclusive;
  t->file_ = disk::File::open(path, want_write ? disk::OpenMode::kReadWrite
                                               : disk::OpenMode::kReadOnly);
  t->id_ = t->file_.id();
  {
    OpenRegistry& reg = registry();
    std::lock_guard<std::mutex> guard(reg.mutex);
    auto it = reg.entries.find({t->id_.device, t->id_.inode});
    if (it != reg.entries.end() &&
        (it->second.exclusive > 0 || (options.exclusive && it->second.shared > 0)))
      throw RuntimeError(error::kFileInUse, path);
  }
  if (!t->file_.try_lock(kOpenLock, 1,
                         options.exclusive ? disk::LockKind::kExclusive : disk::LockKind::kShared))
    throw RuntimeError(error::kAccessDenied,
                       path + (options.exclusive ? " (open by another process)"
                                                 : " (open exclusively by another process)"));
  t->load_header(true);
  bool has_memo_field = std::any_of(t->fields_.begin(), t->fields_.end(),
                                    [](const Field& f) { return f.is_memo(); });
  if (has_memo_field) t->open_memo(false);
  {
    OpenRegistry& reg = registry();
    std::lock_guard<std::mutex> guard(reg.mutex);
    auto& entry = reg.entries[{t->id_.device, t->id_.inode}];
    (options.exclusive ? entry.exclusive : entry.shared) += 1;
  }
  t->record_.assign(t->record_length_, ' ');
  t->go_top();
  return t;
}

Table::~Table() { close(); }

void Table::close() {
  if (!file_.is_open()) return;
  {
    OpenRegistry& reg = registry();
    std::lock_guard<std::mutex> guard(reg.mutex);
    auto it = reg.entries.find({id_.device, id_.inode});
    if (it != reg.entries.end()) {
      (exclusive_ ? it->second.exclusive : it->second.shared) -= 1;
      if (it->second.exclusive <= 0 && it->second.shared <= 0) reg.entries.erase(it);
    }
  }
  memo_.reset();
  header_map_ = disk::Mapping();
  file_.close();  // every lock of this handle goes with its file description
  file_locked_ = false;
  record_locks_.clear();
}

void Table::open_memo(bool create) {
  std::string memo_path = memo_path_for(path_);
  if (create) {
    memo_ = MemoFile::create(memo_path);
    return;
  }
  if (!disk::path_exists(memo_path)) {
    // A dBase table keeps its memos in a .dbt file.
    for (const char* ext : {".DBT", ".dbt"}) {
      std::string dbt = disk::replace_extension(path_, ext);
      if (disk::path_exists(dbt)) {
        memo_ = MemoFile::open(dbt, read_only_ && !exclusive_, MemoFile::Format::kDbt);
        return;
      }
    }
  }
  memo_ = MemoFile::open(memo_path, read_only_ && !exclusive_);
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
  code_page_ = code_page_of_mark(h[29]);
  header_length_ = header_length;
  record_length_ = record_length;
  count_ = count;
  fields_ = std::move(fields);
}

uint32_t Table::stored_count() const {
  unsigned char c[4];
  if (file_.read_at(c, 4, 4) != 4) corrupted(path_, "header is cut short");
  uint32_t count = get_le32(c);
  if (count > kMaxRecords) corrupted(path_, "record count " + std::to_string(count) + " at offset 4");
  return count;
}

uint32_t Table::record_count() {
  if (!exclusive_) {
    uint32_t count = stored_count();
    if (count != count_) {
      count_ = count;
      invalidate_cache();
      if (eof_) recno_ = count_ + 1;
    }
  }
  return count_;
}

int Table::field_index(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    const std::string& n = fields_[i].name;
    if (n.size() != name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < n.size() && same; ++k) {
      char a = n[k], b = name[k];
      if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
      if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
      same = a == b;
    }
    if (same) return static_cast<int>(i);
  }
  return -1;
}

const Field& Table::field(int index) const {
  if (index < 0 || index >= static_cast<int>(fields_.size()))
    throw RuntimeError(error::kFieldNotFound, "field number " + std::to_string(index + 1));
  return fields_[index];
}

// ---- navigation -----------------------------------------------------------------------------

void Table::position(uint32_t recno) {
  if (recno >= 1 && recno <= count_) {
    recno_ = recno;
    bof_ = eof_ = false;
  } else {
    recno_ = count_ + 1;
    eof_ = true;
    bof_ = count_ == 0;
  }
  record_valid_ = false;
}

void Table::go_to(uint32_t recno) {
  if (!exclusive_) invalidate_cache();
  if (recno > count_) record_count();
  if (recno < 1 || recno > count_)
    throw RuntimeError(error::kRecordOutOfRange,
                       path_ + ": record " + std::to_string(recno) + " of " + std::to_string(count_));
  position(recno);
}

void Table::go_top() {
  if (!exclusive_) {
    invalidate_cache();
    record_count();
  }
  position(1);
}

void Table::go_bottom() {
  if (!exclusive_) invalidate_cache();
  record_count();
  position(count_);
  if (count_ == 0) bof_ = true;
}

void Table::skip(int64_t count) {
  if (count > 0 && eof_) {
    record_count();
    if (recno_ > count_) throw RuntimeError(error::kEndOfFile, path_);
  }
  if (count < 0 && bof_) throw RuntimeError(error::kBeginningOfFile, path_);
  int64_t target = static_cast<int64_t>(recno_) + count;
  read_ahead_ = true;
  backwards_ = count < 0;
  if (target > static_cast<int64_t>(count_)) record_count();
  if (target < 1) {
    position(1);
    bof_ = true;
    return;
  }
  if (target > static_cast<int64_t>(count_)) {
    position(count_ + 1);
    bof_ = false;
    return;
  }
  position(static_cast<uint32_t>(target));
}

// ---- reading --------------------------------------------------------------------------------

void Table::blank_record(char* out) const {
  std::memset(out, ' ', record_length_);
  for (const Field& f : fields_)
    if (binary_storage(f) || (f.is_memo() && f.width == 4) || f.type == '0')
      std::memset(out + f.offset, 0, f.width);
}

void Table::read_current() const {
  if (record_valid_) return;
  record_.resize(record_length_);
  if (eof_ || recno_ < 1 || recno_ > count_) {
    blank_record(record_.data());
    record_valid_ = true;
    return;
  }
  // Exclusive tables and shared ones walked by skip read ahead; a shared table positioned any
  // other way (go to, top, bottom, a lock) reads afresh, so it sees other processes' writes.
  if (exclusive_ || read_ahead_) {
    if (cache_count_ == 0 || recno_ < cache_first_ || recno_ >= cache_first_ + cache_count_) {
      uint32_t per_chunk = std::max<uint32_t>(1, kReadAhead / record_length_);
      // Backwards the piece ends at the record, forwards it starts there.
      uint32_t first = backwards_ && recno_ > per_chunk ? recno_ - per_chunk + 1 : (backwards_ ? 1 : recno_);
      uint32_t n = std::min<uint32_t>(per_chunk, count_ - first + 1);
      cache_.resize(size_t{n} * record_length_);
      size_t got = file_.read_at(cache_.data(), cache_.size(),
                                 header_length_ + uint64_t{first - 1} * record_length_);
      if (got < size_t{recno_ - first + 1} * record_length_)
        corrupted(path_, "record " + std::to_string(recno_) + " is beyond the end of the file");
      cache_first_ = first;
      cache_count_ = static_cast<uint32_t>(got / record_length_);
    }
    std::memcpy(record_.data(), cache_.data() + size_t{recno_ - cache_first_} * record_length_,
                record_length_);
  } else {
    size_t got = file_.read_at(record_.data(), record_length_,
                               header_length_ + uint64_t{recno_ - 1} * record_length_);
    if (got != record_length_)
      corrupted(path_, "record " + std::to_string(recno_) + " is beyond the end of the file");
  }
  record_valid_ = true;
}

bool Table::deleted() const {
  read_current();
  return record_[0] == '*';
}

std::string_view Table::bytes(int index) const {
  const Field& f = field(index);
  read_current();
  return std::string_view(record_.data() + f.offset, f.width);
}

bool Table::is_blank(int index) const {
  const Field& f = field(index);
  std::string_view b = bytes(index);
  if (binary_storage(f))
    return f.type == 'T' ? (b.find_first_not_of(std::string_view("\0", 1)) == std::string_view::npos ||
                            b.find_first_not_of(' ') == std::string_view::npos)
                         : b.find_first_not_of(std::string_view("\0", 1)) == std::string_view::npos;
  if (f.is_memo()) return memo_block(f, record_.data()) == 0;
  return b.find_first_not_of(' ') == std::string_view::npos;
}

uint32_t Table::memo_block(const Field& f, const char* record) const {
  const char* p = record + f.offset;
  if (f.width == 4) {
    uint32_t block = get_le32(ubytes(p));
    return block == 0x20202020 ? 0 : block;
  }
  uint32_t block = 0;
  for (int i = 0; i < f.width; ++i) {
    char c = p[i];
    if (c >= '0' && c <= '9') block = block * 10 + static_cast<uint32_t>(c - '0');
    else if (c != ' ' && c != '\0')
      corrupted(path_, "memo field " + f.name + " of record " + std::to_string(recno_) +
                           " holds no block number");
  }
  return block;
}

void Table::set_memo_block(const Field& f, char* record, uint32_t block) const {
  char* p = record + f.offset;
  if (f.width == 4) {
    put_le32(ubytes(p), block);
    return;
  }
  std::memset(p, ' ', f.width);
  if (block != 0) {
    std::string digits = std::to_string(block);
    std::memcpy(p + f.width - digits.size(), digits.data(), digits.size());
  }
}

double Table::number(int index) const {
  const Field& f = field(index);
  std::string_view b = bytes(index);
  const unsigned char* p = ubytes(b.data());
  switch (f.type) {
    case 'I': return static_cast<int32_t>(get_le32(p));
    case 'Y': return static_cast<double>(static_cast<int64_t>(get_le64(p))) / 10000.0;
    case 'B': return std::bit_cast<double>(get_le64(p));
    default: return parse_number(b);
  }
}

Value Table::value(int index) const {
  const Field& f = field(index);
  std::string_view b = bytes(index);
  const unsigned char* p = ubytes(b.data());
  if (f.is_memo()) {
    std::string text = memo_text(index);
    if (f.type == 'M' && !f.binary()) to_shell_in_place(text.data(), text.size(), code_page_);
    return Value::text(std::move(text));
  }
  switch (f.type) {
    case 'C': {
      std::string text(b);
      if (!f.binary()) to_shell_in_place(text.data(), text.size(), code_page_);
      return Value::text(std::move(text));
    }
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
    case 'B':
      return Value::number(number(index));
    case 'D': {
      int y = 0, m = 0, d = 0;
      bool digits = std::all_of(b.begin(), b.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (digits) {
        y = std::atoi(std::string(b.substr(0, 4)).c_str());
        m = std::atoi(std::string(b.substr(4, 2)).c_str());
        d = std::atoi(std::string(b.substr(6, 2)).c_str());
      }
      return Value::date(digits && valid_civil_date(y, m, d) ? julian_day(y, m, d) : 0);
    }
    case 'T': {
      if (b.find_first_not_of(' ') == std::string_view::npos) return Value::datetime(0, 0);
      auto day = static_cast<int32_t>(get_le32(p));
      auto ms = static_cast<int32_t>(get_le32(p + 4));
      if (day <= 0 || day > 5373484 || ms < 0 || ms >= 86400000) return Value::datetime(0, 0);
      return Value::datetime(day, ms);
    }
    case 'L':
      switch (b[0]) {
        case 'T': case 't': case 'Y': case 'y': return Value::logical(true);
        case 'F': case 'f': case 'N': case 'n': return Value::logical(false);
        default: return Value::null();
      }
    default:
      return Value::text(std::string(b));
  }
}

Value Table::value(std::string_view name) const {
  int index = field_index(name);
  if (index < 0) throw RuntimeError(error::kFieldNotFound, std::string(name));
  return value(index);
}

std::string Table::memo_text(int index) const {
  const Field& f = fields_[index];
  read_current();
  uint32_t block = memo_block(f, record_.data());
  if (block == 0) return {};
  if (!memo_) throw RuntimeError(error::kMemoInvalid, path_ + ": no memo file");
  return memo_->read(block);
}

std::string Table::raw(int index) const {
  const Field& f = field(index);
  if (f.is_memo()) return memo_text(index);
  return std::string(bytes(index));
}

// ---- writing --------------------------------------------------------------------------------

void Table::require_writable() const {
  if (read_only_) throw RuntimeError(error::kReadOnly, path_);
  if (!file_.is_open()) throw RuntimeError(error::kInvalidArgument, "table is closed");
}

void Table::require_positioned() const {
  if (eof_ || recno_ < 1 || recno_ > count_)
    throw RuntimeError(error::kEndOfFile, path_ + ": no current record to change");
}

void Table::encode(const Field& f, const Value& v, char* out) {
  char* p = out + f.offset;
  auto mismatch = [&]() {
    throw RuntimeError(error::kInvalidArgument, "value of the wrong type for field " + f.name);
  };
  auto overflow = [&]() {
    throw RuntimeError(error::kNumericOverflow, "field " + f.name + " (" + std::to_string(f.width) +
                                                    "," + std::to_string(f.decimals) + ")");
  };
  if (v.is_null()) {
    if (binary_storage(f) || (f.is_memo() && f.width == 4)) std::memset(p, 0, f.width);
    else std::memset(p, ' ', f.width);
    return;
  }
  switch (f.type) {
    case 'C': {
      if (v.kind() != Value::Kind::kText) mismatch();
      const std::string& s = v.as_text();
      size_t n = std::min<size_t>(s.size(), f.width);
      std::memcpy(p, s.data(), n);
      std::memset(p + n, ' ', f.width - n);
      if (!f.binary()) from_shell_in_place(p, n, code_page_);
      return;
    }
    case 'N':
    case 'F': {
      if (v.kind() != Value::Kind::kNumber) mismatch();
      double d = v.as_number();
      if (!std::isfinite(d) || !format_number(d, f.width, f.decimals, p)) overflow();
      return;
    }
    case 'D': {
      if (v.kind() != Value::Kind::kDate && v.kind() != Value::Kind::kDateTime) mismatch();
      if (v.day() == 0) {
        std::memset(p, ' ', 8);
        return;
      }
      int y, m, d;
      civil_date(v.day(), y, m, d);
      if (y < 1 || y > 9999) throw RuntimeError(error::kInvalidArgument, "date out of range for " + f.name);
      const int parts[] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10, m / 10, m % 10, d / 10, d % 10};
      for (int k = 0; k < 8; ++k) p[k] = static_cast<char>('0' + parts[k]);
      return;
    }
    case 'T': {
      if (v.kind() != Value::Kind::kDate && v.kind() != Value::Kind::kDateTime) mismatch();
      put_le32(ubytes(p), static_cast<uint32_t>(v.day()));
      put_le32(ubytes(p) + 4, static_cast<uint32_t>(v.day() == 0 ? 0 : v.milliseconds()));
      return;
    }
    case 'L':
      if (v.kind() != Value::Kind::kLogical) mismatch();
      *p = v.as_logical() ? 'T' : 'F';
      return;
    case 'I': {
      if (v.kind() != Value::Kind::kNumber) mismatch();
      double r = std::round(v.as_number());
      if (!(r >= -2147483648.0 && r <= 2147483647.0)) overflow();
      put_le32(ubytes(p), static_cast<uint32_t>(static_cast<int32_t>(r)));
      return;
    }
    case 'Y': {
      if (v.kind() != Value::Kind::kNumber) mismatch();
      double r = std::round(v.as_number() * 10000.0);
      if (!(r >= -9.2e18 && r <= 9.2e18)) overflow();
      put_le64(ubytes(p), static_cast<uint64_t>(static_cast<int64_t>(r)));
      return;
    }
    case 'B': {
      if (v.kind() != Value::Kind::kNumber) mismatch();
      put_le64(ubytes(p), std::bit_cast<uint64_t>(v.as_number()));
      return;
    }
    default:
      if (v.kind() != Value::Kind::kText) mismatch();
      {
        const std::string& s = v.as_text();
        size_t n = std::min<size_t>(s.size(), f.width);
        std::memcpy(p, s.data(), n);
        std::memset(p + n, ' ', f.width - n);
      }
  }
}

void Table::write_count(uint32_t count) {
  unsigned char b[7];
  today(b);
  put_le32(b + 3, count);
  // An exclusive table is read by no one else: its count goes through a mapping of the header,
  // which reaches the page cache like a write (safe against a kill) at a fraction of the cost
  // of a second write per append. Shared tables, possibly on a network share, are written.
  if (exclusive_ && !read_only_ && !header_map_) {
    try {
      header_map_ = file_.map_start(32);
    } catch (const RuntimeError&) {
      // some file systems cannot map; writing works everywhere
    }
  }
  if (header_map_) std::memcpy(header_map_.data() + 1, b, sizeof b);
  else file_.write_at(b, sizeof b, 1);
  date_stamped_ = true;
}

bool Table::ensure_record_lock(uint32_t recno) {
  if (exclusive_ || file_locked_ || record_locks_.count(recno)) return false;
  if (!file_.try_lock(kLockBase - recno, 1, disk::LockKind::kExclusive))
    throw RuntimeError(error::kRecordInUseByAnother,
                       path_ + ": record " + std::to_string(recno));
  record_locks_.insert(recno);
  record_valid_ = false;  // what another process wrote before we locked counts
  invalidate_cache();
  return true;
}

void Table::notify_before(uint32_t recno) {
  for (TableObserver* o : observers_) o->before_replace(*this, recno);
}
void Table::notify_after(uint32_t recno) {
  for (TableObserver* o : observers_) o->after_replace(*this, recno);
}

void Table::replace(int index, const Value& value) {
  std::pair<int, Value> one{index, value};
  replace(std::span<const std::pair<int, Value>>(&one, 1));
}

void Table::replace(std::span<const std::pair<int, Value>> values) {
  require_writable();
  require_positioned();
  for (const auto& [index, v] : values) (void)field(index);
  uint32_t recno = recno_;
  bool temporary = ensure_record_lock(recno);
  try {
    read_current();
    notify_before(recno);
    std::string updated = record_;
    for (const auto& [index, v] : values) {
      const Field& f = fields_[index];
      if (f.is_memo()) {
        if (!memo_) throw RuntimeError(error::kMemoInvalid, path_ + ": no memo file");
        if (!v.is_null() && v.kind() != Value::Kind::kText)
          throw RuntimeError(error::kInvalidArgument, "value of the wrong type for field " + f.name);
        std::string data = v.is_null() ? std::string() : v.as_text();
        if (f.type == 'M' && !f.binary()) from_shell_in_place(data.data(), data.size(), code_page_);
        uint32_t block = memo_->write(memo_block(f, updated.data()), data,
                                      f.type != 'M' || f.binary(), !exclusive_);
        set_memo_block(f, updated.data(), block);
      } else {
        encode(f, v, updated.data());
      }
    }
    // One write from the first to the last changed byte.
    uint32_t first = record_length_, last = 0;
    for (uint32_t i = 0; i < record_length_; ++i)
      if (updated[i] != record_[i]) {
        first = std::min(first, i);
        last = i + 1;
      }
    if (first < last) {
      file_.write_at(updated.data() + first, last - first,
                     header_length_ + uint64_t{recno - 1} * record_length_ + first);
      if (!date_stamped_) write_count(count_);
    }
    record_ = std::move(updated);
    invalidate_cache();
  } catch (...) {
    if (temporary) unlock_record(recno);
    record_valid_ = false;
    throw;
  }
  if (temporary) unlock_record(recno);
  notify_after(recno);
}

void Table::replace_raw(int index, std::string_view bytes) {
  const Field& f = field(index);
  if (f.is_memo()) {
    // Raw memo bytes: stored as binary so no conversion touches them.
    require_writable();
    require_positioned();
    uint32_t recno = recno_;
    bool temporary = ensure_record_lock(recno);
    try {
      read_current();
      notify_before(recno);
      if (!memo_) throw RuntimeError(error::kMemoInvalid, path_ + ": no memo file");
      std::string updated = record_;
      uint32_t block = memo_->write(memo_block(f, updated.data()), bytes, f.type != 'M' || f.binary(),
                                    !exclusive_);
      set_memo_block(f, updated.data(), block);
      file_.write_at(updated.data() + f.offset, f.width,
                     header_length_ + uint64_t{recno - 1} * record_length_ + f.offset);
      record_ = std::move(updated);
      invalidate_cache();
    } catch (...) {
      if (temporary) unlock_record(recno);
      record_valid_ = false;
      throw;
    }
    if (temporary) unlock_record(recno);
    notify_after(recno);
    return;
  }
  if (bytes.size() != static_cast<size_t>(f.width))
    throw RuntimeError(error::kInvalidArgument, "raw value of " + f.name + " must have " +
                                                    std::to_string(f.width) + " bytes");
  Field as_binary = f;
  as_binary.flags |= 0x04;
  as_binary.type = 'C';
  Field saved = fields_[index];
  fields_[index] = as_binary;
  try {
    replace(index, Value::text(std::string(bytes)));
  } catch (...) {
    fields_[index] = saved;
    throw;
  }
  fields_[index] = saved;
}

void Table::mark_deleted() {
  require_writable();
  require_positioned();
  uint32_t recno = recno_;
  bool temporary = ensure_record_lock(recno);
  try {
    read_current();
    notify_before(recno);
    char flag = '*';
    file_.write_at(&flag, 1, header_length_ + uint64_t{recno - 1} * record_length_);
    record_[0] = flag;
    invalidate_cache();
  } catch (...) {
    if (temporary) unlock_record(recno);
    throw;
  }
  if (temporary) unlock_record(recno);
  notify_after(recno);
}

void Table::recall() {
  require_writable();
  require_positioned();
  uint32_t recno = recno_;
  bool temporary = ensure_record_lock(recno);
  try {
    read_current();
    notify_before(recno);
    char flag = ' ';
    file_.write_at(&flag, 1, header_length_ + uint64_t{recno - 1} * record_length_);
    record_[0] = flag;
    invalidate_cache();
  } catch (...) {
    if (temporary) unlock_record(recno);
    throw;
  }
  if (temporary) unlock_record(recno);
  notify_after(recno);
}

void Table::append_blank() { append(std::span<const Value>()); }

void Table::append(std::span<const Value> values) {
  require_writable();
  if (values.size() > fields_.size())
    throw RuntimeError(error::kInvalidArgument, "more values than fields");
  bool append_locked = false;
  if (!exclusive_) {
    auto deadline = std::chrono::steady_clock::now() + append_wait_;
    while (!(append_locked = file_.try_lock(kAppendLock, 1, disk::LockKind::kExclusive))) {
      if (std::chrono::steady_clock::now() >= deadline)
        throw RuntimeError(error::kFileInUseByAnother, path_ + " (another process is appending)");
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  uint32_t recno = 0;
  std::string record(record_length_ + 1, ' ');
  try {
    uint32_t count = exclusive_ ? count_ : stored_count();
    if (count >= kMaxRecords) throw RuntimeError(error::kInvalidArgument, "table is full");
    recno = count + 1;
    if (!exclusive_ && !file_locked_ && !record_locks_.count(recno)) {
      if (!file_.try_lock(kLockBase - recno, 1, disk::LockKind::kExclusive))
        throw RuntimeError(error::kFileInUseByAnother, path_ + " (locked by another process)");
      record_locks_.insert(recno);
    }
    blank_record(record.data());
    record[record_length_] = kEndOfFile;
    for (size_t i = 0; i < values.size(); ++i) {
      const Field& f = fields_[i];
      if (values[i].is_null()) continue;
      if (f.is_memo()) {
        if (!memo_) throw RuntimeError(error::kMemoInvalid, path_ + ": no memo file");
        if (values[i].kind() != Value::Kind::kText)
          throw RuntimeError(error::kInvalidArgument, "value of the wrong type for field " + f.name);
        std::string data = values[i].as_text();
        if (f.type == 'M' && !f.binary()) from_shell_in_place(data.data(), data.size(), code_page_);
        set_memo_block(f, record.data(), memo_->write(0, data, f.type != 'M' || f.binary(), !exclusive_));
      } else {
        encode(f, values[i], record.data());
      }
    }
    uint64_t at = header_length_ + uint64_t{count} * record_length_;
    try {
      // The record and the end-of-file byte first, then the count: a crash in between leaves
      // one record more than the header says, which the header repair recovers.
      file_.write_at(record.data(), record.size(), at);
      write_count(recno);
    } catch (...) {
      // A full disk must not leave a partial record behind: the table stays as it was.
      try {
        file_.truncate(at);
        char eof = kEndOfFile;
        file_.write_at(&eof, 1, at);
      } catch (...) {
      }
      throw;
    }
    count_ = recno;
  } catch (...) {
    if (append_locked) file_.unlock(kAppendLock, 1);
    throw;
  }
  if (append_locked) file_.unlock(kAppendLock, 1);
  record.resize(record_length_);
  record_ = std::move(record);
  record_valid_ = true;
  recno_ = recno;
  bof_ = eof_ = false;
  invalidate_cache();
  for (TableObserver* o : observers_) o->after_append(*this, recno);
}

void Table::pack() {
  require_writable();
  if (!exclusive_) throw RuntimeError(error::kExclusiveRequired, path_);
  std::string temp_path = path_ + ".pack";
  std::string memo_path = memo_ ? memo_->path() : std::string();
  std::string temp_memo_path = memo_path + ".pack";
  disk::File out = disk::File::open(temp_path, disk::OpenMode::kCreateTruncate);
  std::unique_ptr<MemoFile> new_memo;
  uint32_t kept = 0;
  try {
    if (!out.try_lock(kOpenLock, 1, disk::LockKind::kExclusive))
      throw RuntimeError(error::kAccessDenied, temp_path);
    std::vector<char> header(header_length_);
    if (file_.read_at(header.data(), header_length_, 0) != header_length_)
      corrupted(path_, "header is cut short");
    out.write_at(header.data(), header.size(), 0);
    if (memo_ && memo_->format() == MemoFile::Format::kFpt)
      new_memo = MemoFile::create(temp_memo_path, memo_->block_size());

    uint32_t per_chunk = std::max<uint32_t>(1, kReadAhead / record_length_);
    std::vector<char> in(size_t{per_chunk} * record_length_);
    std::vector<char> kept_bytes;
    for (uint32_t first = 1; first <= count_; first += per_chunk) {
      uint32_t n = std::min(per_chunk, count_ - first + 1);
      size_t want = size_t{n} * record_length_;
      if (file_.read_at(in.data(), want, header_length_ + uint64_t{first - 1} * record_length_) != want)
        corrupted(path_, "records from " + std::to_string(first) + " are cut short");
      kept_bytes.clear();
      for (uint32_t i = 0; i < n; ++i) {
        char* rec = in.data() + size_t{i} * record_length_;
        if (rec[0] == '*') continue;
        if (new_memo) {
          for (const Field& f : fields_) {
            if (!f.is_memo()) continue;
            uint32_t block = memo_block(f, rec);
            uint32_t moved = 0;
            if (block != 0) {
              std::string data = memo_->read(block);
              moved = new_memo->write(0, data, f.type != 'M' || f.binary(), false);
            }
            set_memo_block(f, rec, moved);
          }
        }
        kept_bytes.insert(kept_bytes.end(), rec, rec + record_length_);
        ++kept;
      }
      out.write_at(kept_bytes.data(), kept_bytes.size(),
                   header_length_ + uint64_t{kept - kept_bytes.size() / record_length_} * record_length_);
    }
    char eof = kEndOfFile;
    out.write_at(&eof, 1, header_length_ + uint64_t{kept} * record_length_);
    unsigned char b[7];
    today(b);
    put_le32(b + 3, kept);
    out.write_at(b, sizeof b, 1);
    out.sync();
    if (new_memo) new_memo->sync();
  } catch (...) {
    out.close();
    new_memo.reset();
    try {
      disk::remove_file(temp_path);
      if (!temp_memo_path.empty() && memo_) disk::remove_file(temp_memo_path);
    } catch (...) {
    }
    throw;
  }
  // The packed files replace the old ones under their names; this handle moves to the new
  // table file, which already carries our exclusive open lock.
  if (new_memo) {
    new_memo.reset();
    disk::rename_file(temp_memo_path, memo_path);
  }
  disk::rename_file(temp_path, path_);
  header_map_ = disk::Mapping();
  file_ = std::move(out);
  {
    OpenRegistry& reg = registry();
    std::lock_guard<std::mutex> guard(reg.mutex);
    auto it = reg.entries.find({id_.device, id_.inode});
    OpenRegistry::Entry entry;
    if (it != reg.entries.end()) {
      entry = it->second;
      reg.entries.erase(it);
    }
    id_ = file_.id();
    reg.entries[{id_.device, id_.inode}] = entry;
  }
  if (memo_) memo_ = MemoFile::open(memo_path, false, memo_->format());
  count_ = kept;
  invalidate_cache();
  go_top();
  for (TableObserver* o : observers_) o->after_pack(*this);
}

void Table::zap() {
  require_writable();
  if (!exclusive_) throw RuntimeError(error::kExclusiveRequired, path_);
  file_.truncate(header_length_);
  char eof = kEndOfFile;
  file_.write_at(&eof, 1, header_length_);
  write_count(0);
  count_ = 0;
  if (memo_) memo_->reset();
  invalidate_cache();
  go_top();
  for (TableObserver* o : observers_) o->after_zap(*this);
}

// ---- locks ----------------------------------------------------------------------------------

bool Table::lock_file() {
  if (exclusive_) {
    file_locked_ = true;
    return true;
  }
  if (file_locked_) return true;
  if (!file_.try_lock(kFileLockStart, kFileLockSize, disk::LockKind::kExclusive)) return false;
  file_locked_ = true;
  record_count();
  record_valid_ = false;
  invalidate_cache();
  return true;
}

bool Table::lock_record(uint32_t recno) {
  if (recno < 1 || recno > kMaxRecords)
    throw RuntimeError(error::kRecordOutOfRange, path_ + ": record " + std::to_string(recno));
  if (exclusive_) {
    record_locks_.insert(recno);
    return true;
  }
  if (file_locked_ || record_locks_.count(recno)) return true;
  if (!file_.try_lock(kLockBase - recno, 1, disk::LockKind::kExclusive)) return false;
  record_locks_.insert(recno);
  invalidate_cache();
  if (recno == recno_) record_valid_ = false;
  return true;
}

void Table::unlock_record(uint32_t recno) {
  if (!record_locks_.erase(recno)) return;
  // Inside a held file lock the byte stays locked by the file lock.
  if (!exclusive_ && !file_locked_) file_.unlock(kLockBase - recno, 1);
}

void Table::unlock_all() {
  if (!exclusive_ && (file_locked_ || !record_locks_.empty()))
    file_.unlock(kFileLockStart, kFileLockSize);
  file_locked_ = false;
  record_locks_.clear();
}

bool Table::record_locked(uint32_t recno) const {
  return file_locked_ || record_locks_.count(recno) > 0;
}

void Table::add_observer(TableObserver* observer) { observers_.push_back(observer); }

void Table::remove_observer(TableObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace runtime::dbf
