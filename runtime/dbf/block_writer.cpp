#include "runtime/dbf/block_writer.h"

#include <utility>

namespace runtime::dbf {

BlockWriter::~BlockWriter() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return done_.load(std::memory_order_relaxed); });
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BlockWriter::start(std::function<void()> write) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    write_ = std::move(write);
    failed_ = nullptr;
    done_.store(false, std::memory_order_relaxed);
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  changed_.notify_all();
}

void BlockWriter::wait() {
  std::exception_ptr failed;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return done_.load(std::memory_order_relaxed); });
    failed = std::exchange(failed_, nullptr);
  }
  if (failed) std::rethrow_exception(failed);
}

void BlockWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || write_; });
    if (stopping_) return;
    std::function<void()> write = std::move(write_);
    write_ = nullptr;
    lock.unlock();
    std::exception_ptr failed;
    try {
      write();
    } catch (...) {
      failed = std::current_exception();
    }
    lock.lock();
    failed_ = failed;
    done_.store(true, std::memory_order_release);
    changed_.notify_all();
  }
}

}  // namespace runtime::dbf
