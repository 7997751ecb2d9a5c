// Memory-variable file (.mem): one entry per variable, in the order written, then the
// end-of-file byte 1Ah. Integers and doubles are little-endian.
//
// Entry header, 32 bytes:
//   offset  size  contents
//   0       11    name: ASCII, upper case, at most 10 characters, ended by 00h
//   11      1     type letter with the high bit set: C3h character, CEh numeric, CCh logical,
//                 C4h date (read also without the high bit)
//   12      4     reserved, 0
//   16      1     character: length of the data, low byte; numeric: width
//   17      1     character: length of the data, high byte; numeric: decimal places
//   18      14    reserved, 0
// Data, right after the header:
//   character  `length` bytes: the text and a closing 00h that the length counts
//   numeric    8 bytes: IEEE 754 double
//   date       8 bytes: IEEE 754 double holding the Julian day number (0 for the empty date)
//   logical    1 byte: 1 true, 0 false
#include "runtime/expr/mem_file.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "runtime/disk/host_file.h"
#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"

namespace zarn::expr {

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kNameOffset = 0;
constexpr size_t kNameSize = 11;  // 10 characters and the closing 00h
constexpr size_t kTypeOffset = 11;
constexpr size_t kLengthLowOffset = 16;   // numeric: width
constexpr size_t kLengthHighOffset = 17;  // numeric: decimal places
constexpr unsigned char kTypeHighBit = 0x80;
constexpr char kEndOfFile = 0x1A;
constexpr size_t kDoubleSize = 8;
constexpr size_t kMaxText = 0xFFFF - 1;  // the length counts the closing 00h
constexpr int kMaxDecimals = 15;
constexpr double kLastJulianDay = 5373484;  // 31 December 9999

struct Entry {
  std::string name;
  Value value;
};

[[noreturn]] void damaged(const std::string& path, size_t offset, const std::string& what) {
  throw runtime::RuntimeError(runtime::error::kReadError,
                              path + ": " + what + " at offset " + std::to_string(offset) +
                                  ", not a memory-variable file or cut short");
}

bool valid_name(std::string_view name) {
  if (name.empty() || name.size() > kNameSize - 1) return false;
  if (!std::isalpha(static_cast<unsigned char>(name[0])) && name[0] != '_') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

uint64_t get_le64(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

void put_le64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>(v >> (8 * i));
}

double get_double(const unsigned char* p) { return std::bit_cast<double>(get_le64(p)); }
void put_double(std::string& out, double d) { put_le64(out, std::bit_cast<uint64_t>(d)); }

// The decimal places a number needs to be written back exactly, for a value that carries none.
int needed_decimals(double x) {
  char text[400];
  for (int d = 0; d < kMaxDecimals; ++d) {
    std::snprintf(text, sizeof text, "%.*f", d, x);
    if (std::strtod(text, nullptr) == x) return d;
  }
  return kMaxDecimals;
}

int numeric_width(double x, int decimals) {
  char text[400];
  int n = std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return n < 1 ? 1 : std::min(n, 255);
}

// One entry's bytes; nothing when the layout cannot hold the variable.
std::optional<std::string> encode(const std::string& name, const Variable& var) {
  if (var.is_array || !valid_name(name)) return std::nullopt;
  const Value& v = var.value;
  if (v.null || v.type == Type::kDateTime) return std::nullopt;
  if (v.type == Type::kCharacter && v.text.size() > kMaxText) return std::nullopt;
  std::string out(kHeaderSize, '\0');
  out.replace(kNameOffset, name.size(), name);
  out[kTypeOffset] = static_cast<char>(static_cast<unsigned char>(v.type) | kTypeHighBit);
  switch (v.type) {
    case Type::kCharacter: {
      size_t length = v.text.size() + 1;
      out[kLengthLowOffset] = static_cast<char>(length & 0xFF);
      out[kLengthHighOffset] = static_cast<char>(length >> 8);
      out += v.text;
      out += '\0';
      break;
    }
    case Type::kNumeric: {
      int decimals = v.currency ? 4 : v.decimals >= 0 ? v.decimals : needed_decimals(v.number);
      out[kLengthLowOffset] = static_cast<char>(numeric_width(v.number, decimals));
      out[kLengthHighOffset] = static_cast<char>(decimals);
      put_double(out, v.number);
      break;
    }
    case Type::kDate:
      out[kLengthLowOffset] = static_cast<char>(kDoubleSize);
      put_double(out, static_cast<double>(v.stamp));
      break;
    case Type::kLogical:
      out[kLengthLowOffset] = 1;
      out += static_cast<char>(v.logical ? 1 : 0);
      break;
    case Type::kDateTime: return std::nullopt;
  }
  return out;
}

std::string read_whole(const std::string& path) {
  runtime::disk::File file = runtime::disk::File::open(path, runtime::disk::OpenMode::kReadOnly);
  std::string bytes(file.size(), '\0');
  bytes.resize(file.read_at(bytes.data(), bytes.size(), 0));
  return bytes;
}

std::vector<Entry> parse(const std::string& path, const std::string& bytes) {
  std::vector<Entry> entries;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t at = 0;
  while (true) {
    if (at >= bytes.size()) damaged(path, at, "no end-of-file byte");
    if (bytes[at] == kEndOfFile) return entries;
    if (bytes.size() - at < kHeaderSize) damaged(path, at, "variable header cut short");
    const unsigned char* h = data + at;
    size_t name_length = 0;
    while (name_length < kNameSize && h[kNameOffset + name_length] != 0) ++name_length;
    Entry e;
    e.name.assign(reinterpret_cast<const char*>(h + kNameOffset), name_length);
    if (!valid_name(e.name)) damaged(path, at, "invalid variable name");
    e.name = VariableRegistry::key(e.name);
    const char type = static_cast<char>(h[kTypeOffset] & ~kTypeHighBit);
    const size_t data_at = at + kHeaderSize;
    const size_t left = bytes.size() - data_at;
    size_t size = 0;
    switch (type) {
      case 'C': {
        size = h[kLengthLowOffset] | (size_t{h[kLengthHighOffset]} << 8);
        if (size > left) damaged(path, data_at, "text of " + e.name + " cut short");
        size_t text = size > 0 && data[data_at + size - 1] == 0 ? size - 1 : size;
        e.value = Value::character(bytes.substr(data_at, text));
        break;
      }
      case 'N':
      case 'D': {
        size = kDoubleSize;
        if (size > left) damaged(path, data_at, "value of " + e.name + " cut short");
        double d = get_double(data + data_at);
        if (type == 'N') {
          if (!std::isfinite(d)) damaged(path, data_at, "number of " + e.name + " is not finite");
          e.value = Value::numeric(d, std::min<int>(h[kLengthHighOffset], kMaxDecimals));
        } else {
          if (!(d >= 0 && d <= kLastJulianDay) || d != std::floor(d))
            damaged(path, data_at, "date of " + e.name + " is no day");
          e.value = Value::date(static_cast<int64_t>(d));
        }
        break;
      }
      case 'L':
        size = 1;
        if (size > left) damaged(path, data_at, "value of " + e.name + " cut short");
        e.value = Value::boolean(data[data_at] != 0);
        break;
      default: damaged(path, at + kTypeOffset, "unknown type of " + e.name);
    }
    entries.push_back(std::move(e));
    at = data_at + size;
  }
}

// "?" matches one character, "*" any run of them; letters without regard to case.
bool matches(std::string_view name, std::string_view skeleton) {
  size_t n = 0, s = 0, star = std::string_view::npos, resume = 0;
  auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (s < skeleton.size() && (skeleton[s] == '?' || same(skeleton[s], name[n]))) {
      ++s;
      ++n;
    } else if (s < skeleton.size() && skeleton[s] == '*') {
      star = s++;
      resume = n;
    } else if (star != std::string_view::npos) {
      s = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (s < skeleton.size() && skeleton[s] == '*') ++s;
  return s == skeleton.size();
}

}  // namespace

NameFilter names_like(std::string_view skeleton) {
  return [s = std::string(skeleton)](std::string_view name) { return matches(name, s); };
}

NameFilter names_except(std::string_view skeleton) {
  return [s = std::string(skeleton)](std::string_view name) { return !matches(name, s); };
}

SaveResult save_variables(const std::string& path, const VariableRegistry& vars, const NameFilter& which) {
  SaveResult result;
  std::string bytes;
  for (const std::string& name : vars.names()) {
    if (which && !which(name)) continue;
    std::optional<std::string> entry = encode(name, *vars.find(name));
    if (!entry) {
      result.skipped.push_back(name);
      continue;
    }
    bytes += *entry;
    ++result.saved;
  }
  bytes += kEndOfFile;
  runtime::disk::replace_file(path, [&](runtime::disk::File& f) { f.write_at(bytes.data(), bytes.size(), 0); });
  return result;
}

size_t restore_variables(const std::string& path, VariableRegistry& vars, const RestoreFilter& accept,
                         RestoreMode mode) {
  std::vector<Entry> entries = parse(path, read_whole(path));
  if (mode == RestoreMode::kReleaseOthers) {
    for (const std::string& name : vars.names()) vars.release(name);
  }
  size_t restored = 0;
  for (Entry& e : entries) {
    if (accept && !accept(e.name, e.value.type)) continue;
    // A stored plain value takes the place of an array of that name; set() would fill it.
    if (const Variable* old = vars.find(e.name); old && old->is_array) vars.release(e.name);
    vars.set(e.name, std::move(e.value));
    ++restored;
  }
  return restored;
}

}  // namespace zarn::expr
