// An index file on the host's disk, through the disk layer's file.
#pragma once

#include "runtime/disk/host_file.h"
#include "runtime/index/block_file.h"

namespace runtime::index {

class DiskBlockFile : public BlockFile {
 public:
  // shared: other processes may change the file, so changes take the file's update lock.
  DiskBlockFile(disk::File file, bool shared) : file_(std::move(file)), shared_(shared) {}
  const std::string& name() const override { return file_.path(); }
  uint64_t size() override { return file_.size(); }
  bool read_at(uint64_t offset, void* data, size_t n) override {
    return file_.read_at(data, n, offset) == n;
  }
  void write_at(uint64_t offset, const void* data, size_t n) override {
    file_.write_at(data, n, offset);
  }
  void truncate(uint64_t size) override { file_.truncate(size); }
  void begin_update() override;
  void end_update() override;

 private:
  disk::File file_;
  bool shared_;
  int depth_ = 0;
};

}  // namespace runtime::index
