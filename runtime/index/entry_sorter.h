// The sort of a bulk build: entries of a fixed-length key and a record number, added in record
// order, handed back in key order (equal keys in record order). They are kept as key bytes
// followed by the record number in big-endian order, one fixed-size entry after another, so
// that comparing two entries' bytes compares key and record number at once. Past a memory
// budget, each full run is sorted and written to a temporary file beside the index, and the
// runs are merged at the end: a build's memory does not grow with the table.
//
//   EntrySorter s(klen, index_path);
//   for (...) s.add(key, recno);
//   s.finish();
//   while (auto e = s.next()) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/disk/host_file.h"

namespace runtime::index {

class EntrySorter {
 public:
  // Memory for the entries of one run and their sort (a few runs at a million keys).
  static constexpr size_t kDefaultBudget = 8u << 20;

  // spill_beside: the index file beside which runs are spilled; empty (or a directory where
  // no file can be made): all kept in memory.
  // unique: only the first entry (the lowest record number) of each key is handed back.
  EntrySorter(uint16_t key_length, bool unique, std::string spill_beside,
              size_t budget = kDefaultBudget);
  ~EntrySorter();
  EntrySorter(const EntrySorter&) = delete;
  EntrySorter& operator=(const EntrySorter&) = delete;

  // key has key_length bytes; record numbers rise from call to call.
  void add(std::string_view key, uint32_t recno);
  void finish();
  // The next entry in order (valid until the next call), or nothing at the end.
  std::optional<std::pair<std::string_view, uint32_t>> next();
  // Runs written to the temporary file (0: everything was sorted in memory).
  size_t spilled_runs() const { return runs_.size(); }

 private:
  struct Run {
    uint64_t begin, end;  // bytes of the temporary file
    uint64_t read = 0;    // file bytes read into buffer so far, from begin
    std::string buffer;
    size_t at = 0;            // next entry's offset in buffer
    uint64_t hi = 0, lo = 0;  // its first sixteen bytes as two numbers
  };
  void sort_run();
  bool open_spill();
  void spill_run();
  const char* sorted_entry(size_t i) const;
  const char* next_in_order();
  bool refill(Run& r);
  const char* head(size_t run) const { return runs_[run].buffer.data() + runs_[run].at; }
  void note_head(Run& r);
  bool head_before(uint32_t a, uint32_t b) const;
  void sift_down(size_t i);

  const uint16_t key_length_;
  const size_t width_;  // key_length + 4
  const bool unique_;
  const std::string spill_beside_;
  bool spilling_;              // full runs go to the temporary file
  const size_t run_capacity_;  // entries a run holds
  std::string entries_;        // the run being filled, then the last run
  // Order of the run's entries: their first sixteen bytes as two numbers and their position.
  struct Item {
    uint64_t hi, lo;
    uint32_t at;
  };
  std::vector<Item> items_;
  size_t next_item_ = 0;
  std::string spill_path_;
  disk::File spill_;
  uint64_t spill_end_ = 0;
  std::vector<Run> runs_;
  std::vector<uint32_t> heap_;  // runs with entries left, a heap with the smallest head first
  std::string last_key_;        // of the last entry handed back, for unique
  bool any_ = false;        // an entry was handed back (unique)
  bool any_step_ = false;   // the merge handed back its heap's head
};

}  // namespace runtime::index
