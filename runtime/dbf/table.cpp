// Locks on the table file, open file description locks at the xBase family's offsets for tables with a
// compound index (beyond any data; the locked bytes are never read or written):
//
//   0x7FFFFFFE - recno        record lock, 1 byte (recno 1 .. 0x07FFFFFF)
//   0x77FFFFFF .. 0x7FFFFFFD  file lock: covers every record lock, so file and record locks
//                             of two processes exclude each other
//   0x7FFFFFFE                append lock: held while a shared appender raises the count
//   0x7FFFFFFF                open lock: a shared open holds it shared, an exclusive open
//                             exclusively, so the two exclude each other between processes

#include "runtime/dbf/table.h"

#include <bit>
#include <chrono>
#include <exception>
#include <functional>
#include <thread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/dbf/codepage.h"
#include "runtime/dbf/memo.h"
#include "runtime/dbf/table_layout.h"
#include "runtime/disk/host_path.h"
#include "runtime/error/runtime_error.h"

namespace runtime::dbf {

using namespace layout;

std::shared_ptr<disk::FileClaim> layout::claim_table_file(const disk::File& file, bool exclusive,
                                                          disk::FileClaim::Sharing sharing) {
  return disk::FileClaim::take(file, kOpenLock, exclusive, sharing);
}

namespace {

IndexUpkeepMaker index_upkeep_maker = nullptr;

std::function<void(const char*)>& block_hook() {
  static std::function<void(const char*)> hook;
  return hook;
}

}  // namespace

void set_index_upkeep_maker(IndexUpkeepMaker maker) { index_upkeep_maker = maker; }

void Table::set_block_hook_for_testing(std::function<void(const char*)> hook) {
  block_hook() = std::move(hook);
}

std::unique_ptr<Table> Table::open(const std::string& path, const OpenOptions& options) {
  finish_interrupted_pack(path);
  std::unique_ptr<Table> t = attach(
      path, disk::File::open(path, options.read_only ? disk::OpenMode::kReadOnly : disk::OpenMode::kReadWrite),
      options);
  if (!options.read_only && options.index_upkeep) t->attach_index_upkeep();
  return t;
}

// A writer that left the structural index behind would make every later seek miss; without
// the index layer in the program such a table is not opened for writing at all.
void Table::attach_index_upkeep() {
  if (index_upkeep_maker) {
    set_index_upkeep(index_upkeep_maker(*this));
    return;
  }
  for (const char* ext : {".CDX", ".cdx"}) {
    std::string cdx = disk::replace_extension(path_, ext);
    if (disk::path_exists(cdx))
      throw RuntimeError(error::kInvalidArgument,
                         path_ + ": its structural index " + cdx +
                             " cannot be kept in step by this program; open it without index upkeep");
  }
}

void Table::set_index_upkeep(std::unique_ptr<TableObserver> upkeep) {
  if (upkeep_) remove_observer(upkeep_.get());
  upkeep_ = std::move(upkeep);
  if (upkeep_ && std::find(observers_.begin(), observers_.end(), upkeep_.get()) == observers_.end())
    add_observer(upkeep_.get());
}

std::unique_ptr<Table> Table::attach(const std::string& path, disk::File file, const OpenOptions& options,
                                     std::shared_ptr<disk::FileClaim> claim) {
  std::unique_ptr<Table> t(new Table);
  t->path_ = path;
  t->read_only_ = options.read_only;
  t->file_ = std::move(file);
  t->id_ = t->file_.id();
  t->claim_ = claim ? std::move(claim)
                    : claim_table_file(t->file_, options.exclusive, disk::FileClaim::kJoin);
  // A handle joining this process's exclusive claim is exclusive too: no other process has it.
  t->exclusive_ = t->claim_->exclusive();
  t->see_gathered();  // what another handle of this process still gathers counts
  t->load_header(true);
  t->mark_raw_fields(options);
  bool has_memo_field = std::any_of(t->fields_.begin(), t->fields_.end(),
                                    [](const Field& f) { return f.is_memo(); });
  if (has_memo_field) t->open_memo(false);
  t->record_.assign(t->record_length_, ' ');
  t->go_top();
  return t;
}

Table::~Table() {
  try {
    close();
  } catch (const RuntimeError&) {
    // the gathered records could not be written; close() would have said so to a caller
  }
}

void Table::close() {
  if (!file_.is_open()) return;
  std::exception_ptr failed;
  try {
    write_gathered();
  } catch (...) {
    failed = std::current_exception();
  }
  block_writer_.reset();
  upkeep_.reset();
  memo_.reset();
  header_map_ = disk::Mapping();
  file_.close();  // every lock of this handle goes with its file description
  claim_.reset();  // the open lock goes with the process's last handle
  file_locked_ = false;
  record_locks_.clear();
  if (failed) std::rethrow_exception(failed);
}

void Table::open_memo(bool create) {
  std::string memo_path = memo_path_for(path_);
  if (create) {
    memo_ = MemoFile::create(memo_path);
    return;
  }
  if (!disk::path_exists(memo_path)) {
    // An older table keeps its memos in a DBT file.
    for (const char* ext : {".DBT", ".dbt"}) {
      std::string dbt = disk::replace_extension(path_, ext);
      if (disk::path_exists(dbt)) {
        memo_ = MemoFile::open(dbt, read_only_, MemoFile::Format::kDbt);
        return;
      }
    }
  }
  memo_ = MemoFile::open(memo_path, read_only_);
}

uint32_t Table::stored_count() const {
  see_gathered();
  unsigned char c[4];
  if (file_.read_at(c, 4, 4) != 4) corrupted(path_, "header is cut short");
  uint32_t count = get_le32(c);
  if (count > kMaxRecords) corrupted(path_, "record count " + std::to_string(count) + " at offset 4");
  return count;
}

bool Table::sole_handle() const { return exclusive_ && claim_ && claim_->handles() == 1; }

uint32_t Table::record_count() {
  // While this handle gathers appends nobody else can add to the table.
  if (gathered_first_ == 0 && !sole_handle()) {
    uint32_t count = stored_count();
    if (count != count_) {
      count_ = count;
      invalidate_cache();
      if (eof_) recno_ = count_ + 1;
    }
  }
  return count_;
}

int Table::field_index(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    const std::string& n = fields_[i].name;
    if (n.size() != name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < n.size() && same; ++k) {
      char a = n[k], b = name[k];
      if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
      if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
      same = a == b;
    }
    if (same) return static_cast<int>(i);
  }
  return -1;
}

const Field& Table::field(int index) const {
  if (index < 0 || index >= static_cast<int>(fields_.size()))
    throw RuntimeError(error::kVariableNotFound, "field number " + std::to_string(index + 1));
  return fields_[index];
}

// ---- navigation -----------------------------------------------------------------------------

void Table::position(uint32_t recno) {
  if (recno >= 1 && recno <= count_) {
    recno_ = recno;
    bof_ = eof_ = false;
  } else {
    recno_ = count_ + 1;
    eof_ = true;
    bof_ = count_ == 0;
  }
  record_valid_ = false;
}

void Table::go_to(uint32_t recno) {
  if (!sole_handle()) invalidate_cache();
  read_ahead_ = false;  // a jump is not a walk: reading a whole piece ahead would be wasted
  if (recno > count_) record_count();
  if (recno < 1 || recno > count_)
    throw RuntimeError(error::kRecordOutOfRange,
                       path_ + ": record " + std::to_string(recno) + " of " + std::to_string(count_));
  position(recno);
}

void Table::go_top() {
  if (!sole_handle()) {
    invalidate_cache();
    record_count();
  }
  position(1);
}

void Table::go_bottom() {
  if (!sole_handle()) invalidate_cache();
  record_count();
  position(count_);
  if (count_ == 0) bof_ = true;
}

void Table::skip(int64_t count) {
  if (count > 0 && eof_) {
    record_count();
    if (recno_ > count_) throw RuntimeError(error::kEndOfFile, path_);
  }
  if (count < 0 && bof_) throw RuntimeError(error::kBeginningOfFile, path_);
  int64_t target = static_cast<int64_t>(recno_) + count;
  read_ahead_ = true;
  backwards_ = count < 0;
  if (target > static_cast<int64_t>(count_)) record_count();
  if (target < 1) {
    position(1);
    bof_ = true;
    return;
  }
  if (target > static_cast<int64_t>(count_)) {
    position(count_ + 1);
    bof_ = false;
    return;
  }
  position(static_cast<uint32_t>(target));
}

// ---- reading --------------------------------------------------------------------------------

void Table::read_current() const {
  if (record_valid_) return;
  record_.resize(record_length_);
  current_ = record_.data();
  if (eof_ || recno_ < 1 || recno_ > count_) {
    blank_record(record_.data());
    record_valid_ = true;
    return;
  }
  // Gathered appends reach the file before anything else is read from it, so that a run of
  // appends is all that ever waits in memory (readers that ignore our locks see the rest).
  see_gathered();
  // Tables walked by skip read a piece ahead. A jump (go to, as index orders and seeks make)
  // reads the one record, unless an exclusive table already holds it from a piece; a shared
  // table positioned any way but skip reads afresh, so it sees other processes' writes.
  const bool cached =
      cache_count_ != 0 && recno_ >= cache_first_ && recno_ < cache_first_ + cache_count_;
  if (read_ahead_ || (sole_handle() && cached)) {
    if (!cached) {
      uint32_t per_chunk = std::max<uint32_t>(1, kReadAhead / record_length_);
      // Backwards the piece ends at the record, forwards it starts there.
      uint32_t first = backwards_ && recno_ > per_chunk ? recno_ - per_chunk + 1 : (backwards_ ? 1 : recno_);
      uint32_t n = std::min<uint32_t>(per_chunk, count_ - first + 1);
      cache_.resize(size_t{n} * record_length_);
      size_t got = file_.read_at(cache_.data(), cache_.size(),
                                 header_length_ + uint64_t{first - 1} * record_length_);
      if (got < size_t{recno_ - first + 1} * record_length_)
        corrupted(path_, "record " + std::to_string(recno_) + " is beyond the end of the file");
      cache_first_ = first;
      cache_count_ = static_cast<uint32_t>(got / record_length_);
    }
    current_ = cache_.data() + size_t{recno_ - cache_first_} * record_length_;
  } else {
    size_t got = file_.read_at(record_.data(), record_length_,
                               header_length_ + uint64_t{recno_ - 1} * record_length_);
    if (got != record_length_)
      corrupted(path_, "record " + std::to_string(recno_) + " is beyond the end of the file");
  }
  record_valid_ = true;
}

bool Table::deleted() const {
  read_current();
  return current_[0] == '*';
}

std::string_view Table::bytes(int index) const {
  const Field& f = field(index);
  read_current();
  return std::string_view(current_ + f.offset, f.width);
}

// ---- writing --------------------------------------------------------------------------------

void Table::require_writable() const {
  if (read_only_) throw RuntimeError(error::kReadOnly, path_);
  if (!file_.is_open()) throw RuntimeError(error::kInvalidArgument, "table is closed");
}

void Table::require_positioned() const {
  if (eof_ || recno_ < 1 || recno_ > count_)
    throw RuntimeError(error::kEndOfFile, path_ + ": no current record to change");
}

void Table::write_count(uint32_t count) {
  unsigned char b[7];
  today(b);
  put_le32(b + 3, count);
  // An exclusive table is read by no one else: its count goes through a mapping of the header,
  // which reaches the page cache like a write (safe against a kill) at a fraction of the cost
  // of a second write per append. Shared tables, possibly on a network share, are written.
  if (exclusive_ && !read_only_ && !header_map_) {
    try {
      header_map_ = file_.map_start(32);
    } catch (const RuntimeError&) {
      // some file systems cannot map; writing works everywhere
    }
  }
  if (header_map_) std::memcpy(header_map_.data() + 1, b, sizeof b);
  else file_.write_at(b, sizeof b, 1);
  date_stamped_ = true;
}

bool Table::ensure_record_lock(uint32_t recno) {
  if (exclusive_ || file_locked_ || record_locks_.count(recno)) return false;
  if (!file_.try_lock(kLockBase - recno, 1, disk::LockKind::kExclusive))
    throw RuntimeError(error::kRecordInUseByAnother,
                       path_ + ": record " + std::to_string(recno));
  record_locks_.insert(recno);
  record_valid_ = false;  // what another process wrote before we locked counts
  invalidate_cache();
  return true;
}

void Table::notify_before(uint32_t recno) {
  for (TableObserver* o : observers_) o->before_replace(*this, recno);
}
void Table::notify_after(uint32_t recno) {
  for (TableObserver* o : observers_) o->after_replace(*this, recno);
}

namespace {

// Where two records first differ (n when they are the same), eight bytes at a time: a REPLACE
// of one field compares the whole record.
uint32_t first_difference(const char* a, const char* b, uint32_t n) {
  uint32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) {
      const uint64_t d = x ^ y;
      const int zero_bits = std::endian::native == std::endian::little ? std::countr_zero(d) : std::countl_zero(d);
      return i + static_cast<uint32_t>(zero_bits / 8);
    }
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// One past the last byte where they differ (0 when they are the same).
uint32_t end_of_difference(const char* a, const char* b, uint32_t n) {
  uint32_t end = n;
  for (; end >= 8; end -= 8) {
    uint64_t x, y;
    std::memcpy(&x, a + end - 8, 8);
    std::memcpy(&y, b + end - 8, 8);
    if (x != y) {
      const uint64_t d = x ^ y;
      const int zero_bits = std::endian::native == std::endian::little ? std::countl_zero(d) : std::countr_zero(d);
      return end - static_cast<uint32_t>(zero_bits / 8);
    }
  }
  while (end > 0 && a[end - 1] == b[end - 1]) --end;
  return end;
}

}  // namespace

void Table::change_current(const std::function<void(std::string& record)>& edit) {
  require_writable();
  require_positioned();
  uint32_t recno = recno_;
  if (!gathers(recno)) see_gathered();
  bool temporary = ensure_record_lock(recno);
  try {
    read_current();
    notify_before(recno);
    std::string& updated = scratch_;
    updated.assign(current_, record_length_);
    edit(updated);
    // One write from the first to the last changed byte.
    const uint32_t first = first_difference(updated.data(), current_, record_length_);
    const uint32_t last = first + end_of_difference(updated.data() + first, current_ + first, record_length_ - first);
    if (first < last && gathers(recno)) {
      std::memcpy(gathered_.get() + size_t{recno - gathered_first_} * record_length_ + first,
                  updated.data() + first, last - first);
    } else if (first < last) {
      file_.write_at(updated.data() + first, last - first,
                     header_length_ + uint64_t{recno - 1} * record_length_ + first);
      if (!date_stamped_) write_count(count_);
    }
    record_.swap(updated);  // the scratch keeps the old record's buffer for the next change
    current_ = record_.data();
    invalidate_cache();
  } catch (...) {
    if (temporary) unlock_record(recno);
    record_valid_ = false;
    throw;
  }
  if (temporary) unlock_record(recno);
  notify_after(recno);
}

uint32_t Table::store_memo(const Field& f, const char* record, std::string data, MemoData kind) {
  if (!memo_) throw RuntimeError(error::kMemoInvalid, path_ + ": no memo file");
  if (f.type == 'M' && !f.binary() && kind == MemoData::kValue)
    from_shell_in_place(data.data(), data.size(), code_page_);
  bool binary_block = f.type != 'M' || f.marked_binary() || kind == MemoData::kRaw;
  return memo_->write(record ? memo_block(f, record) : 0, data, binary_block, !sole_handle());
}

void Table::replace(int index, const Value& value) {
  std::pair<int, Value> one{index, value};
  replace(std::span<const std::pair<int, Value>>(&one, 1));
}

void Table::replace(std::span<const std::pair<int, Value>> values) {
  for (const auto& [index, v] : values) {
    const Field& f = field(index);
    if (f.is_memo() && !v.is_null() && v.kind() != Value::Kind::kText)
      throw RuntimeError(error::kInvalidArgument, "value of the wrong type for field " + f.name);
  }
  change_current([&](std::string& record) {
    for (const auto& [index, v] : values) {
      const Field& f = fields_[index];
      if (f.is_memo())
        set_memo_block(f, record.data(), store_memo(f, record.data(), v.is_null() ? "" : v.as_text(), MemoData::kValue));
      else
        encode(f, v, record.data());
    }
  });
}

void Table::replace_raw(int index, std::string_view bytes) {
  const Field& f = field(index);
  if (!f.is_memo() && bytes.size() != static_cast<size_t>(f.width))
    throw RuntimeError(error::kInvalidArgument, "raw value of " + f.name + " must have " +
                                                    std::to_string(f.width) + " bytes");
  change_current([&](std::string& record) {
    if (f.is_memo())
      set_memo_block(f, record.data(), store_memo(f, record.data(), std::string(bytes), MemoData::kRaw));
    else
      std::memcpy(record.data() + f.offset, bytes.data(), bytes.size());
  });
}

void Table::mark_deleted() {
  change_current([](std::string& record) { record[0] = '*'; });
}

void Table::recall() {
  change_current([](std::string& record) { record[0] = ' '; });
}

void Table::append_blank() { append(std::span<const Value>()); }

void Table::append(std::span<const Value> values) {
  if (values.size() > fields_.size())
    throw RuntimeError(error::kInvalidArgument, "more values than fields");
  require_writable();
  // The run's own append, the common one of a loop, is made without the fill's indirection.
  if (char* record = next_in_run()) {
    fill_record(values, record);
    add_to_run(record);
    return;
  }
  append_filled([&](char* record) { fill_record(values, record); });
}

void Table::fill_record(std::span<const Value> values, char* record) {
  const std::vector<FieldWriter>& plan = append_plan();
  for (size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    if (v.is_null()) continue;
    const FieldWriter& w = plan[i];
    if (w.write == nullptr || !w.write(*w.field, v, record)) encode_appended(*w.field, v, record);
  }
}

void Table::encode_appended(const Field& f, const Value& v, char* record) {
  if (f.is_memo()) {
    if (v.kind() != Value::Kind::kText)
      throw RuntimeError(error::kInvalidArgument, "value of the wrong type for field " + f.name);
    set_memo_block(f, record, store_memo(f, nullptr, v.as_text(), MemoData::kValue));
  } else {
    encode(f, v, record, true);
  }
}

void Table::append_filled(const std::function<void(char* record)>& fill) {
  require_writable();
  if (char* record = next_in_run()) {
    fill(record);
    add_to_run(record);
    return;
  }
  // Any other append writes the count, which must not cover a block still being written.
  finish_block();
  bool append_locked = false;
  if (!exclusive_) {
    auto deadline = std::chrono::steady_clock::now() + append_wait_;
    while (!(append_locked = file_.try_lock(kAppendLock, 1, disk::LockKind::kExclusive))) {
      if (std::chrono::steady_clock::now() >= deadline)
        throw RuntimeError(error::kFileInUseByAnother, path_ + " (another process is appending)");
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  uint32_t recno = 0;
  char* record = scratch_record();
  try {
    uint32_t count = sole_handle() ? count_ : stored_count();
    if (count >= kMaxRecords) throw RuntimeError(error::kInvalidArgument, "table is full");
    recno = count + 1;
    if (!exclusive_ && !file_locked_ && !record_locks_.count(recno)) {
      if (!file_.try_lock(kLockBase - recno, 1, disk::LockKind::kExclusive))
        throw RuntimeError(error::kFileInUseByAnother, path_ + " (locked by another process)");
      record_locks_.insert(recno);
    }
    uint64_t at = header_length_ + uint64_t{count} * record_length_;
    // A block is begun only where its space can be set aside: a full disk then stops the
    // append that meets it, never a later write of records already reported appended.
    const bool gathering = may_gather() && file_.reserve(at, append_block_bytes());
    fill(record);
    if (gathering) {
      if (!gathered_) gathered_ = std::make_unique_for_overwrite<char[]>(append_block_bytes());
      gathered_first_ = recno;
      claim_->hold_writes([this] { write_gathered(); });
      std::memcpy(gathered_end(), record, record_length_);
      gathered(recno);
    } else {
      try {
        // The record and the end-of-file byte first, then the count: a crash in between leaves
        // one record more than the header says, which the header repair recovers
        // (header_repair.h: dbftool repair and the shell's repair dialog).
        file_.write_at(record, record_length_ + 1, at);
        write_count(recno);
      } catch (...) {
        // A full disk must not leave a partial record behind: the table stays as it was.
        cut_back(at);
        throw;
      }
      count_ = recno;
    }
  } catch (...) {
    if (append_locked) file_.unlock(kAppendLock, 1);
    throw;
  }
  if (append_locked) file_.unlock(kAppendLock, 1);
  became_current(recno, record);
}

// A run this handle gathers has the table to itself (open exclusively, or under this handle's
// file lock, which keeps every other appender from its record): the record is only added to
// the run, and the count is raised with the block. The record is made where it is written
// from; a fill that fails leaves the run as it was, since only add_to_run counts it.
char* Table::next_in_run() {
  // A block whose write has ended gets its count (or its error reaches this append).
  if (block_first_ != 0 && block_writer_->done()) finish_block();
  if (gathered_first_ == 0) return nullptr;
  if (count_ >= kMaxRecords) throw RuntimeError(error::kInvalidArgument, "table is full");
  char* record = gathered_end();
  blank_record(record);
  return record;
}

void Table::add_to_run(char* record) {
  const uint32_t recno = count_ + 1;
  gathered(recno);
  became_current(recno, record, true);
}

char* Table::scratch_record() {
  scratch_.resize(record_length_ + 1);
  blank_record(scratch_.data());
  scratch_[record_length_] = kEndOfFile;
  return scratch_.data();
}

void Table::became_current(uint32_t recno, const char* record, bool in_run) {
  if (file_locked_) ++appends_under_lock_;
  if (in_run) {
    current_ = record;
  } else {
    record_.assign(record, record_length_);
    current_ = record_.data();
  }
  record_valid_ = true;
  recno_ = recno;
  bof_ = eof_ = false;
  invalidate_cache();
  for (TableObserver* o : observers_) o->after_append(*this, recno);
}

uint64_t Table::append_block_bytes() const {
  return uint64_t{std::max<uint32_t>(1, kAppendBlock / record_length_)} * record_length_ + 1;
}

void Table::cut_back(uint64_t at) noexcept {
  try {
    file_.truncate(at);
    char eof = kEndOfFile;
    file_.write_at(&eof, 1, at);
  } catch (...) {
  }
}

void Table::gathered(uint32_t recno) {
  gathered_size_ += record_length_;
  count_ = recno;
  if (gathered_size_ + record_length_ >= append_block_bytes()) write_block_in_background();
}

void Table::write_block_in_background() {
  finish_block();
  const uint32_t first = gathered_first_;
  const size_t size = gathered_size_;
  const uint64_t at = header_length_ + uint64_t{first - 1} * record_length_;
  gathered_[size] = kEndOfFile;
  // The run goes on at once where the next block's space can be set aside (as a run begins);
  // else the next append waits for this block and writes its record itself. Either way the
  // writes stay held: whatever reads or changes the file waits for the block.
  const bool going_on = file_.reserve(at + size, append_block_bytes());
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(append_block_bytes());
  std::swap(block_, gathered_);
  block_first_ = first;
  block_last_ = count_;
  gathered_size_ = 0;
  gathered_first_ = going_on ? count_ + 1 : 0;
  if (!block_writer_) block_writer_ = std::make_unique<BlockWriter>();
  block_writer_->start([this, data = block_.get(), size, at] {
    if (block_hook()) block_hook()("writing");
    file_.write_at(data, size + 1, at);
    if (block_hook()) block_hook()("written");
  });
}

void Table::finish_block() {
  if (block_first_ == 0) return;
  const uint32_t first = block_first_;
  block_first_ = 0;
  try {
    // The records and the end-of-file byte first, then the count (see write_gathered).
    block_writer_->wait();
    write_count(block_last_);
  } catch (...) {
    // As a failed write of the run: the table stays as it was before the block.
    gathered_first_ = 0;
    gathered_size_ = 0;
    claim_->release_writes();
    cut_back(header_length_ + uint64_t{first - 1} * record_length_);
    count_ = first - 1;
    if (recno_ > count_) position(count_ + 1);
    invalidate_cache();
    throw;
  }
  if (gathered_first_ == 0) claim_->release_writes();
}

void Table::write_gathered() {
  finish_block();
  if (gathered_first_ == 0) return;
  const uint32_t first = gathered_first_;
  const uint64_t at = header_length_ + uint64_t{first - 1} * record_length_;
  gathered_first_ = 0;
  claim_->release_writes();
  const size_t size = gathered_size_;
  gathered_size_ = 0;
  gathered_[size] = kEndOfFile;
  try {
    // The records and the end-of-file byte first, then the count: a crash in between leaves
    // records beyond the count, which the header repair recovers, never a count over a record
    // that is not all there.
    file_.write_at(gathered_.get(), size + 1, at);
    if (block_hook()) block_hook()("written");
    write_count(count_);
  } catch (...) {
    // The space was set aside, so this is no full disk; the table stays as it was before
    // the block, and what was gathered is lost with the error.
    cut_back(at);
    count_ = first - 1;
    if (recno_ > count_) position(count_ + 1);
    invalidate_cache();
    throw;
  }
}

void Table::require_sole_handle() const {
  if (!exclusive_) throw RuntimeError(error::kExclusiveRequired, path_);
  if (!sole_handle()) throw RuntimeError(error::kFileInUse, path_ + " (open again in this process)");
}

void Table::zap() {
  require_writable();
  require_sole_handle();
  see_gathered();
  file_.truncate(header_length_);
  char eof = kEndOfFile;
  file_.write_at(&eof, 1, header_length_);
  write_count(0);
  count_ = 0;
  if (memo_) memo_->reset();
  invalidate_cache();
  go_top();
  for (TableObserver* o : observers_) o->after_zap(*this);
}

// ---- locks ----------------------------------------------------------------------------------

bool Table::lock_file() {
  if (exclusive_) {
    file_locked_ = true;
    return true;
  }
  if (file_locked_) return true;
  if (!file_.try_lock(kFileLockStart, kFileLockSize, disk::LockKind::kExclusive)) return false;
  file_locked_ = true;
  appends_under_lock_ = 0;
  record_count();
  record_valid_ = false;
  invalidate_cache();
  return true;
}

bool Table::lock_record(uint32_t recno) {
  if (recno < 1 || recno > kMaxRecords)
    throw RuntimeError(error::kRecordOutOfRange, path_ + ": record " + std::to_string(recno));
  if (exclusive_) {
    record_locks_.insert(recno);
    return true;
  }
  if (file_locked_ || record_locks_.count(recno)) return true;
  if (!file_.try_lock(kLockBase - recno, 1, disk::LockKind::kExclusive)) return false;
  record_locks_.insert(recno);
  invalidate_cache();
  if (recno == recno_) record_valid_ = false;
  return true;
}

void Table::unlock_record(uint32_t recno) {
  if (!record_locks_.erase(recno)) return;
  write_gathered();
  // Inside a held file lock the byte stays locked by the file lock.
  if (!exclusive_ && !file_locked_) file_.unlock(kLockBase - recno, 1);
}

void Table::unlock_all() {
  // Releasing locks ends a piece of work: what was gathered is written (under a file lock
  // while the lock still keeps others out), as a journal entry must be.
  std::exception_ptr failed;
  try {
    write_gathered();
  } catch (...) {
    failed = std::current_exception();
  }
  if (!exclusive_ && (file_locked_ || !record_locks_.empty()))
    file_.unlock(kFileLockStart, kFileLockSize);
  file_locked_ = false;
  appends_under_lock_ = 0;
  record_locks_.clear();
  if (failed) std::rethrow_exception(failed);
}

bool Table::record_locked(uint32_t recno) const {
  return file_locked_ || record_locks_.count(recno) > 0;
}

void Table::add_observer(TableObserver* observer) { observers_.push_back(observer); }

void Table::remove_observer(TableObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace runtime::dbf
