// Pack: the table and its memo file without the deleted records, replacing both files so that
// a reader sees the old pair or the new pair, whatever moment the process dies at.
//
//   step (test hook)   files beside T.DBF (memo T.FPT)          a crash there leaves, on the next open
//   "started"          T.DBF.pack, T.FPT.pack being written     the old pair; both files are removed
//   "synced"           both written and synced                  the same
//   "committed"        T.DBF.pack-commit written and synced     the new pair: the renames are made
//   "memo replaced"    T.FPT.pack renamed over T.FPT            the new pair: the rest is renamed
//   "table replaced"   T.DBF.pack renamed over T.DBF            the new pair: the marker is removed
//   "done"             T.DBF.pack-commit removed                the new pair
//
// The names are fixed: a pack holds the table exclusively, so no two run at once. Every open
// finishes or undoes an interrupted pack first (under an exclusive claim of the table: while
// the packing process still has the table, nothing is touched).

#include <algorithm>
#include <cstring>
#include <functional>

#include "runtime/dbf/memo.h"
#include "runtime/dbf/table.h"
#include "runtime/dbf/table_layout.h"
#include "runtime/disk/exclusive_claim.h"
#include "runtime/disk/host_path.h"
#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"

namespace runtime::dbf {

using namespace layout;

namespace {

constexpr const char* kPackedSuffix = ".pack";
constexpr const char* kCommitSuffix = ".pack-commit";
constexpr std::string_view kCommitText = "pack committed: rename the .pack files over the table and its memo\n";

std::function<void(const char*)>& pack_hook() {
  static std::function<void(const char*)> hook;
  return hook;
}

void reached(const char* step) {
  if (pack_hook()) pack_hook()(step);
}

// The replacements of a pack of table_path: (new file, the name it replaces).
std::vector<std::pair<std::string, std::string>> pack_files(const std::string& table_path) {
  std::string memo = memo_path_for(table_path);
  return {{memo + kPackedSuffix, memo}, {table_path + kPackedSuffix, table_path}};
}

}  // namespace

void Table::set_pack_hook_for_testing(std::function<void(const char* step)> hook) {
  pack_hook() = std::move(hook);
}

void layout::finish_interrupted_pack(const std::string& table_path) {
  const std::string commit = table_path + kCommitSuffix;
  auto files = pack_files(table_path);
  bool committed = disk::path_exists(commit);
  bool leftovers = std::any_of(files.begin(), files.end(), [](const auto& f) { return disk::path_exists(f.first); });
  if (!committed && !leftovers) return;
  std::shared_ptr<disk::FileClaim> claim;
  try {
    claim = disk::claim_exclusively(table_path);
  } catch (const RuntimeError& e) {
    // The packing process still has the table (or this one has): nothing is ours to finish.
    if (e.number() == error::kAccessDenied || e.number() == error::kFileInUse) return;
    throw;
  }
  if (committed) {
    std::string text(kCommitText.size() + 1, '\0');
    disk::File marker = disk::File::open(commit, disk::OpenMode::kReadOnly);
    text.resize(marker.read_at(text.data(), text.size(), 0));
    if (text != kCommitText) corrupted(commit, "not a pack's commit marker; the pack's files are left as they are");
    for (const auto& [packed, target] : files)
      if (disk::path_exists(packed)) disk::rename_file(packed, target);
    disk::sync_directory_of(table_path);
    disk::remove_file(commit);
  } else {
    for (const auto& file : files) disk::remove_file(file.first);
    // A marker whose writing the crash interrupted.
    for (const std::string& partial : disk::temporaries_beside(commit)) disk::remove_file(partial);
  }
  disk::sync_directory_of(table_path);
}

void Table::pack() {
  require_writable();
  require_sole_handle();
  see_gathered();
  const std::string temp_path = path_ + kPackedSuffix;
  const std::string memo_path = memo_ ? memo_->path() : std::string();
  const std::string temp_memo_path = memo_path + kPackedSuffix;
  const std::string commit = path_ + kCommitSuffix;
  disk::File out = disk::File::open(temp_path, disk::OpenMode::kCreateTruncate);
  std::unique_ptr<MemoFile> new_memo;
  uint32_t kept = 0;
  try {
    if (!out.try_lock(kOpenLock, 1, disk::LockKind::kExclusive))
      throw RuntimeError(error::kAccessDenied, temp_path);
    std::vector<char> header(header_length_);
    if (file_.read_at(header.data(), header_length_, 0) != header_length_)
      corrupted(path_, "header is cut short");
    out.write_at(header.data(), header.size(), 0);
    if (memo_ && memo_->format() == MemoFile::Format::kFpt)
      new_memo = MemoFile::create(temp_memo_path, memo_->block_size());
    reached("started");

    uint32_t per_chunk = std::max<uint32_t>(1, kReadAhead / record_length_);
    std::vector<char> in(size_t{per_chunk} * record_length_);
    std::vector<char> kept_bytes;
    for (uint32_t first = 1; first <= count_; first += per_chunk) {
      uint32_t n = std::min(per_chunk, count_ - first + 1);
      size_t want = size_t{n} * record_length_;
      if (file_.read_at(in.data(), want, header_length_ + uint64_t{first - 1} * record_length_) != want)
        corrupted(path_, "records from " + std::to_string(first) + " are cut short");
      kept_bytes.clear();
      for (uint32_t i = 0; i < n; ++i) {
        char* rec = in.data() + size_t{i} * record_length_;
        if (rec[0] == '*') continue;
        if (new_memo) {
          for (const Field& f : fields_) {
            if (!f.is_memo()) continue;
            uint32_t block = memo_block(f, rec, first + i);
            uint32_t moved = 0;
            if (block != 0) {
              std::string data = memo_->read(block);
              moved = new_memo->write(0, data, f.type != 'M' || f.marked_binary(), false);
            }
            set_memo_block(f, rec, moved);
          }
        }
        kept_bytes.insert(kept_bytes.end(), rec, rec + record_length_);
        ++kept;
      }
      out.write_at(kept_bytes.data(), kept_bytes.size(),
                   header_length_ + uint64_t{kept - kept_bytes.size() / record_length_} * record_length_);
    }
    char eof = kEndOfFile;
    out.write_at(&eof, 1, header_length_ + uint64_t{kept} * record_length_);
    unsigned char b[7];
    today(b);
    put_le32(b + 3, kept);
    out.write_at(b, sizeof b, 1);
    out.sync();
    if (new_memo) new_memo->sync();
    new_memo.reset();
    reached("synced");
    // The commit: from here on the new pair is the table, whoever finishes the renames.
    disk::replace_file(commit, [](disk::File& f) { f.write_at(kCommitText.data(), kCommitText.size(), 0); });
  } catch (...) {
    out.close();
    new_memo.reset();
    try {
      disk::remove_file(temp_path);
      if (memo_) disk::remove_file(temp_memo_path);
    } catch (...) {
    }
    throw;
  }
  reached("committed");
  if (memo_ && memo_->format() == MemoFile::Format::kFpt) {
    disk::rename_file(temp_memo_path, memo_path);
    reached("memo replaced");
  }
  disk::rename_file(temp_path, path_);
  reached("table replaced");
  disk::sync_directory_of(path_);
  disk::remove_file(commit);
  reached("done");
  // This handle moves to the new table file, whose descriptor already carrying our exclusive
  // open lock becomes the claim's.
  header_map_ = disk::Mapping();
  file_ = out.reopen(true);
  claim_->rebind(std::move(out));
  id_ = file_.id();
  if (memo_) memo_ = MemoFile::open(memo_path, false, memo_->format());
  count_ = kept;
  invalidate_cache();
  go_top();
  for (TableObserver* o : observers_) o->after_pack(*this);
}

}  // namespace runtime::dbf
