// The bytes of one index file. The index layer reads and writes whole 512-byte nodes through
// this seam; the host file behind it belongs to the disk layer, and tests and bulk builds use
// the in-memory form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace runtime::index {

class BlockFile {
 public:
  virtual ~BlockFile() = default;
  // Name used in error texts (the index file's path).
  virtual const std::string& name() const = 0;
  virtual uint64_t size() = 0;
  // Reads exactly n bytes at offset; false when the file is shorter.
  virtual bool read_at(uint64_t offset, void* data, size_t n) = 0;
  // Writes n bytes at offset, growing the file as needed. Failures throw.
  virtual void write_at(uint64_t offset, const void* data, size_t n) = 0;
  virtual void truncate(uint64_t size) = 0;
  // Makes written data durable; the default does nothing.
  virtual void flush() {}
  // Brackets one change of the file, so that two processes never change it at once (a lock of
  // the whole file where the host file supports it).
  virtual void begin_update() {}
  virtual void end_update() {}
};

class MemoryBlockFile : public BlockFile {
 public:
  explicit MemoryBlockFile(std::string name = "memory", std::string bytes = {})
      : name_(std::move(name)), bytes_(std::move(bytes)) {}
  const std::string& name() const override { return name_; }
  uint64_t size() override { return bytes_.size(); }
  bool read_at(uint64_t offset, void* data, size_t n) override;
  void write_at(uint64_t offset, const void* data, size_t n) override;
  void truncate(uint64_t size) override { bytes_.resize(size); }
  std::string& bytes() { return bytes_; }

 private:
  std::string name_;
  std::string bytes_;
};

}  // namespace runtime::index
