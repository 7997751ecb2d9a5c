// Pieces of the table file layout shared by the files of the engine (not part of its API).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/dbf/value.h"
#include "runtime/disk/exclusive_claim.h"
#include "runtime/disk/file_claim.h"
#include "runtime/disk/host_file.h"
#include "runtime/error/runtime_error.h"

namespace runtime::dbf::layout {

// Lock offsets: the table of them is in table.cpp.
inline constexpr uint64_t kLockBase = 0x7FFFFFFE;
inline constexpr uint64_t kFileLockSize = 0x07FFFFFF;
inline constexpr uint64_t kFileLockStart = kLockBase - kFileLockSize;
inline constexpr uint64_t kAppendLock = kLockBase;
inline constexpr uint64_t kOpenLock = disk::kOpenLockByte;
inline constexpr uint32_t kMaxRecords = static_cast<uint32_t>(kFileLockSize);

inline constexpr uint32_t kDescriptorSize = 32;
inline constexpr uint32_t kBacklinkSize = 263;
inline constexpr char kEndOfFile = 26;
inline constexpr uint32_t kReadAhead = 64 * 1024;
inline constexpr uint32_t kAppendBlock = 1024 * 1024;  // gathered appends are written in blocks of this size

inline uint32_t get_le32(const unsigned char* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline uint16_t get_le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void put_le32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline void put_le16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline uint64_t get_le64(const unsigned char* p) {
  return uint64_t{get_le32(p)} | (uint64_t{get_le32(p + 4)} << 32);
}
inline void put_le64(unsigned char* p, uint64_t v) {
  put_le32(p, static_cast<uint32_t>(v));
  put_le32(p + 4, static_cast<uint32_t>(v >> 32));
}
inline const unsigned char* ubytes(const char* p) { return reinterpret_cast<const unsigned char*>(p); }
inline unsigned char* ubytes(char* p) { return reinterpret_cast<unsigned char*>(p); }

[[noreturn]] inline void not_a_table(const std::string& path, const std::string& what) {
  throw RuntimeError(error::kNotATable, path + ": " + what);
}
[[noreturn]] inline void corrupted(const std::string& path, const std::string& what) {
  throw RuntimeError(error::kTableCorrupted, path + ": " + what);
}

// Types stored in binary, blank as zeros.
inline bool binary_storage(const Field& f) {
  return f.type == 'T' || f.type == 'I' || f.type == 'Y' || (f.type == 'B' && !f.is_memo());
}

// The width a type always has (0: the field says).
inline int fixed_width(char type) {
  switch (type) {
    case 'D': case 'T': case 'Y': case 'B': return 8;
    case 'L': return 1;
    case 'M': case 'I': return 4;
    default: return 0;
  }
}

// The memo file of a table: the .fpt beside it, in the case of the table's extension.
std::string memo_path_for(const std::string& table_path);
// Takes or joins this process's claim of a table file, its open lock: error 3 when this
// process has the table open in a way the claim cannot join, 1705 when another process has.
std::shared_ptr<disk::FileClaim> claim_table_file(const disk::File& file, bool exclusive,
                                                  disk::FileClaim::Sharing sharing);
// Renames the files of a pack that committed before its process died, or removes those of
// one that did not (table_pack.cpp); every open runs it first.
void finish_interrupted_pack(const std::string& table_path);
// Year - 1900, month, day of today, for the header.
void today(unsigned char out[3]);

}  // namespace runtime::dbf::layout
