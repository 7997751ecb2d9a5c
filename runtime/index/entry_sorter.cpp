#include "runtime/index/entry_sorter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "runtime/disk/host_path.h"
#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"

namespace runtime::index {

namespace {

constexpr size_t kRecnoBytes = 4;
constexpr size_t kSpillChunk = 256 << 10;  // bytes written or read at once
constexpr size_t kLeastReadEntries = 64;   // a run's read buffer holds at least this many

// Up to eight bytes as a big-endian number, missing bytes as zero.
uint64_t load_be(const char* p, size_t n) {
  if (n >= 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
  }
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  uint64_t v = 0;
  for (size_t b = 0; b < 8; ++b) v = v << 8 | (b < n ? u[b] : 0);
  return v;
}

uint32_t recno_at(const char* p) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | u[3];
}

}  // namespace

EntrySorter::EntrySorter(uint16_t key_length, bool unique, std::string spill_beside, size_t budget)
    : key_length_(key_length),
      width_(key_length + kRecnoBytes),
      unique_(unique),
      spill_beside_(std::move(spill_beside)),
      spilling_(!spill_beside_.empty()),
      run_capacity_(std::max<size_t>(2, budget / (width_ + sizeof(Item)))) {}

EntrySorter::~EntrySorter() {
  spill_.close();
  // Normally gone already (removed as soon as it was made).
  if (!spill_path_.empty()) {
    try {
      disk::remove_file(spill_path_);
    } catch (...) {
    }
  }
}

void EntrySorter::add(std::string_view key, uint32_t recno) {
  if (key.size() != key_length_) throw std::logic_error("key of the wrong length");
  if (spilling_) {
    if (entries_.size() >= run_capacity_ * width_ && open_spill()) spill_run();
    if (entries_.empty()) entries_.reserve(run_capacity_ * width_);
  }
  entries_.append(key);
  const char be[kRecnoBytes] = {char(recno >> 24), char(recno >> 16), char(recno >> 8), char(recno)};
  entries_.append(be, kRecnoBytes);
}

// Sorted by the first sixteen bytes as two numbers, the rest compared only on a tie.
void EntrySorter::sort_run() {
  const size_t n = entries_.size() / width_;
  const char* base = entries_.data();
  items_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const char* e = base + i * width_;
    items_[i] = {load_be(e, width_), width_ > 8 ? load_be(e + 8, width_ - 8) : 0, uint32_t(i)};
  }
  const size_t tail = width_ > 16 ? width_ - 16 : 0;
  std::sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
    if (a.hi != b.hi) return a.hi < b.hi;
    if (a.lo != b.lo) return a.lo < b.lo;
    if (tail) {
      int c = std::memcmp(base + size_t(a.at) * width_ + 16, base + size_t(b.at) * width_ + 16, tail);
      if (c) return c < 0;
    }
    return a.at < b.at;
  });
}

const char* EntrySorter::sorted_entry(size_t i) const {
  return entries_.data() + size_t(items_[i].at) * width_;
}

// A directory where no file may be made (a share where the index itself is only written in
// place) keeps the whole sort in memory, as it is where the table is small.
bool EntrySorter::open_spill() {
  if (spill_.is_open()) return true;
  try {
    disk::TemporaryFile t = disk::create_temporary_beside(spill_beside_);
    spill_path_ = t.path;
    spill_ = std::move(t.file);
  } catch (const RuntimeError&) {
    spilling_ = false;
    return false;
  }
  // Nobody needs the name: without it nothing is left behind, whatever ends the build.
  disk::remove_file(spill_path_);
  spill_path_.clear();
  return true;
}

void EntrySorter::spill_run() {
  sort_run();
  Run r;
  r.begin = spill_end_;
  std::string chunk;
  chunk.reserve(kSpillChunk + width_);
  for (size_t i = 0; i < items_.size(); ++i) {
    chunk.append(sorted_entry(i), width_);
    if (chunk.size() >= kSpillChunk || i + 1 == items_.size()) {
      spill_.write_at(chunk.data(), chunk.size(), spill_end_);
      spill_end_ += chunk.size();
      chunk.clear();
    }
  }
  r.end = spill_end_;
  runs_.push_back(std::move(r));
  entries_.clear();
}

void EntrySorter::finish() {
  if (runs_.empty()) {
    sort_run();
    return;
  }
  if (!entries_.empty()) spill_run();
  std::string().swap(entries_);
  std::vector<Item>().swap(items_);
  // The budget shared by the runs' read buffers.
  const size_t budget = run_capacity_ * (width_ + sizeof(Item));
  const size_t share = std::clamp(budget / runs_.size(), kLeastReadEntries * width_, kSpillChunk);
  for (size_t k = 0; k < runs_.size(); ++k) {
    runs_[k].buffer.reserve(share / width_ * width_);
    if (!refill(runs_[k])) continue;
    note_head(runs_[k]);
    heap_.push_back(uint32_t(k));
  }
  for (size_t i = heap_.size() / 2; i-- > 0;) sift_down(i);
}

void EntrySorter::note_head(Run& r) {
  const char* e = r.buffer.data() + r.at;
  r.hi = load_be(e, width_);
  r.lo = width_ > 8 ? load_be(e + 8, width_ - 8) : 0;
}

bool EntrySorter::head_before(uint32_t a, uint32_t b) const {
  const Run& x = runs_[a];
  const Run& y = runs_[b];
  if (x.hi != y.hi) return x.hi < y.hi;
  if (x.lo != y.lo) return x.lo < y.lo;
  return width_ > 16 && std::memcmp(head(a) + 16, head(b) + 16, width_ - 16) < 0;
}

void EntrySorter::sift_down(size_t i) {
  const size_t n = heap_.size();
  for (;;) {
    size_t least = i, l = 2 * i + 1, r = l + 1;
    if (l < n && head_before(heap_[l], heap_[least])) least = l;
    if (r < n && head_before(heap_[r], heap_[least])) least = r;
    if (least == i) return;
    std::swap(heap_[i], heap_[least]);
    i = least;
  }
}

bool EntrySorter::refill(Run& r) {
  const uint64_t left = r.end - r.begin - r.read;
  if (left == 0) return false;
  const size_t n = size_t(std::min<uint64_t>(left, r.buffer.capacity() / width_ * width_));
  r.buffer.resize(n);
  if (spill_.read_at(r.buffer.data(), n, r.begin + r.read) != n)
    throw RuntimeError(error::kReadError, spill_beside_ + " (the sort file beside it cut short)");
  r.read += n;
  r.at = 0;
  return true;
}

// Entries of the last step stay where they are until this is called again.
const char* EntrySorter::next_in_order() {
  if (runs_.empty()) return next_item_ < items_.size() ? sorted_entry(next_item_++) : nullptr;
  if (any_step_ && !heap_.empty()) {
    Run& r = runs_[heap_.front()];
    r.at += width_;
    if (r.at < r.buffer.size() || refill(r)) {
      note_head(r);
    } else {
      heap_.front() = heap_.back();
      heap_.pop_back();
    }
    if (!heap_.empty()) sift_down(0);
  }
  if (heap_.empty()) return nullptr;
  any_step_ = true;
  return head(heap_.front());
}

std::optional<std::pair<std::string_view, uint32_t>> EntrySorter::next() {
  for (;;) {
    const char* e = next_in_order();
    if (!e) return std::nullopt;
    if (unique_) {
      if (any_ && std::memcmp(e, last_key_.data(), key_length_) == 0) continue;
      last_key_.assign(e, key_length_);
      any_ = true;
    }
    return std::pair<std::string_view, uint32_t>(std::string_view(e, key_length_),
                                                  recno_at(e + key_length_));
  }
}

}  // namespace runtime::index
