// A thread of the table's own that writes one block of gathered appends at a time while the
// appender fills the next one. What the write throws is kept for the appender's next wait.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace runtime::dbf {

class BlockWriter {
 public:
  BlockWriter() = default;
  ~BlockWriter();  // waits for the write in hand (its error has nobody to go to)
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Runs write on the thread; the one before must have been waited for.
  void start(std::function<void()> write);
  // The write started last has ended (the appender may wait for it without waiting).
  bool done() const { return done_.load(std::memory_order_acquire); }
  // Waits for the write started last and throws what it threw.
  void wait();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> write_;
  std::exception_ptr failed_;
  std::atomic<bool> done_{true};
  bool stopping_ = false;
  std::thread thread_;  // started with the first write
};

}  // namespace runtime::dbf
