// Memo file layout (all numbers big-endian, unlike the table):
//
//   OFFSET  SIZE  DESCRIPTION
//   0       4     next free block (the block where the next new memo goes)
//   4       2     unused
//   6       2     block size in bytes (64 by default; 1..32 read as multiples of 512)
//   8       504   unused, zero; the header fills the first 512 bytes
//
// A memo starts at block * block size with an 8-byte block header:
//
//   0       4     type: 0 picture/binary, 1 text
//   4       4     length of the data in bytes
//   8       n     data, the rest of the last block unused
//
// Block numbers in the table point at the block header; 0 means no memo.
//
// A DBT memo file differs: the next free block at offset 0 is little-endian, blocks
// are 512 bytes (version IV: the size at offset 20, little-endian), and a memo is its text ended
// by 0x1A 0x1A (version IV: a block header FF FF 08 00 and a little-endian length that counts
// the 8 header bytes).

#include "runtime/dbf/memo.h"

#include <chrono>
#include <thread>
#include <vector>

#include "runtime/error/runtime_error.h"

namespace runtime::dbf {

namespace {

constexpr uint64_t kHeaderSize = 512;
constexpr uint64_t kLockOffset = 0x7FFFFFFE;  // memo header lock of shared writers

uint32_t get_be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
void put_be32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

[[noreturn]] void invalid(const std::string& path, const std::string& what) {
  throw RuntimeError(error::kMemoInvalid, path + ": " + what);
}

}  // namespace

std::unique_ptr<MemoFile> MemoFile::create(const std::string& path, uint32_t block_size) {
  std::unique_ptr<MemoFile> memo(new MemoFile);
  memo->file_ = disk::File::open(path, disk::OpenMode::kCreateTruncate);
  memo->block_size_ = block_size;
  std::vector<unsigned char> header(kHeaderSize, 0);
  put_be32(header.data(), static_cast<uint32_t>((kHeaderSize + block_size - 1) / block_size));
  header[6] = static_cast<unsigned char>(block_size >> 8);
  header[7] = static_cast<unsigned char>(block_size);
  memo->file_.write_at(header.data(), header.size(), 0);
  return memo;
}

std::unique_ptr<MemoFile> MemoFile::open(const std::string& path, bool read_only, Format format) {
  std::unique_ptr<MemoFile> memo(new MemoFile);
  memo->format_ = format;
  try {
    memo->file_ = disk::File::open(path, read_only ? disk::OpenMode::kReadOnly
                                                   : disk::OpenMode::kReadWrite);
  } catch (const RuntimeError& e) {
    if (e.number() == error::kFileNotFound) invalid(path, "memo file is missing");
    throw;
  }
  unsigned char header[24];
  if (memo->file_.read_at(header, sizeof header, 0) != sizeof header)
    invalid(path, "file is shorter than the memo header");
  if (format == Format::kDbt) {
    uint32_t size = uint32_t{header[20]} | (uint32_t{header[21]} << 8);
    memo->block_size_ = size >= 64 ? size : 512;
    return memo;
  }
  uint32_t block_size = (uint32_t{header[6]} << 8) | header[7];
  if (block_size == 0) invalid(path, "block size at offset 6 is 0");
  // Block sizes below 33 count in units of 512 bytes.
  if (block_size <= 32) block_size *= 512;
  memo->block_size_ = block_size;
  return memo;
}

uint32_t MemoFile::blocks_for(uint64_t length) const {
  return static_cast<uint32_t>((8 + length + block_size_ - 1) / block_size_);
}

uint32_t MemoFile::read_next_free() const {
  unsigned char b[4];
  if (file_.read_at(b, 4, 0) != 4) invalid(path(), "header is missing");
  return get_be32(b);
}

void MemoFile::write_next_free(uint32_t block) {
  unsigned char b[4];
  put_be32(b, block);
  file_.write_at(b, 4, 0);
}

uint32_t MemoFile::read_le_next_free() const {
  unsigned char b[4];
  if (file_.read_at(b, 4, 0) != 4) invalid(path(), "header is missing");
  return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

std::string MemoFile::read_dbt(uint32_t block) const {
  uint64_t offset = uint64_t{block} * block_size_;
  uint64_t size = file_.size();
  if (offset < kHeaderSize || offset >= size)
    invalid(path(), "block " + std::to_string(block) + " lies outside the file");
  unsigned char head[8] = {};
  file_.read_at(head, 8, offset);
  if (head[0] == 0xFF && head[1] == 0xFF && head[2] == 0x08 && head[3] == 0x00) {
    uint32_t length = uint32_t{head[4]} | (uint32_t{head[5]} << 8) | (uint32_t{head[6]} << 16) |
                      (uint32_t{head[7]} << 24);
    if (length < 8 || offset + length > size)
      invalid(path(), "memo at block " + std::to_string(block) + " has length " +
                          std::to_string(length) + " beyond the end of the file");
    std::string data(length - 8, '\0');
    file_.read_at(data.data(), data.size(), offset + 8);
    return data;
  }
  std::string data;
  char chunk[512];
  for (uint64_t at = offset; at < size;) {
    size_t got = file_.read_at(chunk, sizeof chunk, at);
    if (got == 0) break;
    std::string_view part(chunk, got);
    size_t end = part.find('\x1A');
    if (end != std::string_view::npos) return data.append(part.substr(0, end));
    data.append(part);
    at += got;
  }
  return data;  // unterminated at the end of the file: what is there
}

std::string MemoFile::read(uint32_t block) const {
  if (format_ == Format::kDbt) return read_dbt(block);
  uint64_t offset = uint64_t{block} * block_size_;
  uint64_t size = file_.size();
  if (offset < kHeaderSize || offset + 8 > size)
    invalid(path(), "block " + std::to_string(block) + " lies outside the file");
  unsigned char head[8];
  file_.read_at(head, 8, offset);
  uint32_t length = get_be32(head + 4);
  if (offset + 8 + length > size)
    invalid(path(), "memo at block " + std::to_string(block) + " has length " +
                        std::to_string(length) + " beyond the end of the file");
  std::string data(length, '\0');
  if (file_.read_at(data.data(), length, offset + 8) != length)
    invalid(path(), "memo at block " + std::to_string(block) + " is cut short");
  return data;
}

uint32_t MemoFile::write(uint32_t old_block, std::string_view data, bool binary, bool shared) {
  if (data.empty()) return 0;
  if (format_ == Format::kDbt) {
    // Version III layout: always at the end, text and two end marks, whole blocks.
    uint32_t block = checked_next_free();
    std::string buffer(data);
    buffer += "\x1A\x1A";
    uint32_t blocks = static_cast<uint32_t>((buffer.size() + block_size_ - 1) / block_size_);
    buffer.resize(uint64_t{blocks} * block_size_, '\0');
    file_.write_at(buffer.data(), buffer.size(), uint64_t{block} * block_size_);
    unsigned char b[4];
    uint32_t next = block + blocks;
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(next >> (8 * i));
    file_.write_at(b, 4, 0);
    (void)old_block;
    (void)binary;
    (void)shared;
    return block;
  }
  if (data.size() > 0xFFFFFFF0u) throw RuntimeError(error::kInvalidArgument, "memo too long");
  uint32_t needed = blocks_for(data.size());
  uint32_t block = 0;
  if (old_block != 0) {
    uint64_t offset = uint64_t{old_block} * block_size_;
    unsigned char head[8];
    if (offset >= kHeaderSize && file_.read_at(head, 8, offset) == 8 &&
        blocks_for(get_be32(head + 4)) >= needed)
      block = old_block;  // still fits where it was
  }
  bool locked = false;
  if (block == 0) {
    if (shared) {
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!(locked = file_.try_lock(kLockOffset, 1, disk::LockKind::kExclusive))) {
        if (std::chrono::steady_clock::now() > deadline)
          throw RuntimeError(error::kFileInUseByAnother, path() + " (memo header)");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }
  try {
    if (block == 0) block = checked_next_free();
    std::string buffer(8 + data.size(), '\0');
    auto* head = reinterpret_cast<unsigned char*>(buffer.data());
    put_be32(head, binary ? 0 : 1);
    put_be32(head + 4, static_cast<uint32_t>(data.size()));
    buffer.replace(8, data.size(), data);
    // A new memo is padded to whole blocks so the next one starts on a block boundary.
    if (block != old_block) buffer.resize(uint64_t{needed} * block_size_, '\0');
    file_.write_at(buffer.data(), buffer.size(), uint64_t{block} * block_size_);
    if (block != old_block) {
      if (uint64_t{block} + needed > UINT32_MAX) invalid(path(), "no block number is left for a new memo");
      write_next_free(block + needed);
    }
  } catch (...) {
    if (locked) file_.unlock(kLockOffset, 1);
    throw;
  }
  if (locked) file_.unlock(kLockOffset, 1);
  return block;
}

uint32_t MemoFile::next_free() const {
  return format_ == Format::kDbt ? read_le_next_free() : read_next_free();
}

std::string MemoFile::next_free_problem(uint32_t block) const {
  uint64_t offset = uint64_t{block} * block_size_;
  uint64_t size = file_.size();
  if (offset < kHeaderSize)
    return "next free block " + std::to_string(block) + " at offset 0 lies in the header";
  if (offset > size + block_size_)
    return "next free block " + std::to_string(block) + " at offset 0 lies beyond the end of the file (" +
           std::to_string(size) + " bytes)";
  return {};
}

uint32_t MemoFile::checked_next_free() const {
  uint32_t block = next_free();
  // A pointer into the header would overwrite the first memos, one far beyond the end would
  // grow a sparse file until the block numbers wrap: either is damage, never a place to write.
  if (std::string problem = next_free_problem(block); !problem.empty()) invalid(path(), problem);
  return block;
}

uint32_t MemoFile::blocks_used(uint32_t block) const {
  std::string data = read(block);
  uint64_t bytes = format_ == Format::kDbt ? data.size() + 2 : data.size() + 8;
  return static_cast<uint32_t>((bytes + block_size_ - 1) / block_size_);
}

void MemoFile::reset() {
  if (format_ == Format::kDbt) {
    file_.truncate(kHeaderSize);
    unsigned char b[4] = {1, 0, 0, 0};
    file_.write_at(b, 4, 0);
    return;
  }
  uint32_t first = static_cast<uint32_t>((kHeaderSize + block_size_ - 1) / block_size_);
  file_.truncate(uint64_t{first} * block_size_);
  write_next_free(first);
}

}  // namespace runtime::dbf
