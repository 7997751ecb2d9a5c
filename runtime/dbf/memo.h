// The memo file (.fpt) of a table: variable-length texts and binary data in blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/disk/host_file.h"

namespace runtime::dbf {

class MemoFile {
 public:
  // An FPT memo file, or a DBT memo file (read and appended to when a foreign table has one).
  enum class Format { kFpt, kDbt };
  static constexpr uint32_t kDefaultBlockSize = 64;
  static std::unique_ptr<MemoFile> create(const std::string& path,
                                          uint32_t block_size = kDefaultBlockSize);
  static std::unique_ptr<MemoFile> open(const std::string& path, bool read_only,
                                        Format format = Format::kFpt);
  Format format() const { return format_; }

  const std::string& path() const { return file_.path(); }
  uint32_t block_size() const { return block_size_; }
  // The data of the memo starting at block (error 41 when the block lies outside the file).
  std::string read(uint32_t block) const;
  // Stores data for a memo that was at old_block (0: none) and gives its block: the old place
  // when the data still fits there, else the next free block. Empty data needs no block (0).
  // shared: the header is locked while blocks are allocated.
  uint32_t write(uint32_t old_block, std::string_view data, bool binary, bool shared);
  // For the integrity check: the block after the last allocated one, and how many blocks
  // the memo at block occupies (error 41 when it lies outside the file).
  uint32_t next_free() const;
  // What is wrong with block as the next free block ("" when nothing): inside the header, or
  // more than one block beyond the end of the file.
  std::string next_free_problem(uint32_t block) const;
  uint32_t blocks_used(uint32_t block) const;
  // Leaves only the header (zap).
  void reset();
  void sync() { file_.sync(); }

 private:
  MemoFile() = default;
  uint32_t read_next_free() const;
  // The next free block, error 41 when it is damaged (writes never go there).
  uint32_t checked_next_free() const;
  void write_next_free(uint32_t block);
  uint32_t blocks_for(uint64_t length) const;
  std::string read_dbt(uint32_t block) const;
  uint32_t read_le_next_free() const;

  disk::File file_;
  uint32_t block_size_ = kDefaultBlockSize;
  Format format_ = Format::kFpt;
};

}  // namespace runtime::dbf
