// A DBF table (type 0x30 and its family) with its memo file: navigation, typed field access, writes
// that reach the file at once, and the locks that let several processes share a table.
//
// Texts cross this API in code page 1250 (the shell's); a table in 852 or 895 is converted at
// this boundary unless a caller asks for the raw bytes. Every failure is a runtime::RuntimeError.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dbf/block_writer.h"
#include "runtime/disk/file_claim.h"
#include "runtime/disk/host_file.h"
#include "runtime/dbf/value.h"

namespace runtime::dbf {

class MemoFile;
class Table;

// Called by the table after each change of a record, so that indexes follow the table without
// the table knowing them. before_replace runs while the record still holds its old values.
class TableObserver {
 public:
  virtual ~TableObserver() = default;
  virtual void after_append(Table& table, uint32_t recno) { (void)table; (void)recno; }
  virtual void before_replace(Table& table, uint32_t recno) { (void)table; (void)recno; }
  virtual void after_replace(Table& table, uint32_t recno) { (void)table; (void)recno; }
  virtual void after_pack(Table& table) { (void)table; }
  virtual void after_zap(Table& table) { (void)table; }
};

// Read access to the current record by field; what expressions evaluate against.
class RecordView {
 public:
  virtual ~RecordView() = default;
  virtual int field_index(std::string_view name) const = 0;  // -1 when there is none
  virtual const Field& field(int index) const = 0;
  virtual int field_count() const = 0;
  virtual Value value(int index) const = 0;
  virtual bool deleted() const = 0;
  virtual uint32_t recno() const = 0;
};

struct FieldSpec {
  std::string name;
  char type = 'C';
  int width = 0;     // 0: the type's fixed width (D 8, L 1, T 8, M 4, I 4, Y 8, B 8)
  int decimals = 0;
  bool binary = false;  // C and M: stored without code page conversion
};

struct CreateOptions {
  uint8_t type_byte = 0x30;  // 0x30 (with the 263-byte area) or 0x03
  int code_page = 1250;      // 1250, 852 or 895 (or another page that has a mark)
};

struct OpenOptions {
  bool exclusive = true;
  bool read_only = false;
  // Character and memo fields read and written without code page conversion for this open,
  // beside those the file itself marks binary: texts whose bytes are not characters (scrambled
  // fields) in tables written without that mark. By name, or every C and M field.
  std::vector<std::string> raw_fields = {};
  bool all_raw = false;
  // Opened for writing, the table keeps its structural index in step (the index file of its
  // name, opened with it). false: a tool that repairs or rebuilds the index writes without.
  bool index_upkeep = true;
};

// The index layer makes the observer that keeps a table's indexes in step with it; the table
// engine cannot know indexes, so that layer registers its maker when it is loaded.
using IndexUpkeepMaker = std::unique_ptr<TableObserver> (*)(Table& table);
void set_index_upkeep_maker(IndexUpkeepMaker maker);

class Table : public RecordView {
 public:
  // Creates the table (and its memo file when a field needs one); the new table is open
  // exclusively. An existing file is replaced, unless someone has it open (3 or 1705).
  static std::unique_ptr<Table> create(const std::string& path, const std::vector<FieldSpec>& fields,
                                       const CreateOptions& options = {});
  static std::unique_ptr<Table> open(const std::string& path, const OpenOptions& options = {});
  ~Table() override;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Writes what the handle still gathers; an error doing so comes from here (the destructor
  // closes as well, but has nobody to tell).
  void close();
  const std::string& path() const { return path_; }
  // Exclusive: no other process has the table open (this process may, under other aliases).
  bool exclusive() const { return exclusive_; }
  // No other handle can change the file behind this one's back: exclusive, and the only handle
  // of this process. Only then are the count and read records kept between calls.
  bool sole_handle() const;
  bool read_only() const { return read_only_; }

  // Structure.
  uint8_t type_byte() const { return type_byte_; }
  uint8_t code_page_mark() const { return code_page_mark_; }
  int code_page() const { return code_page_; }  // 0 when the table carries no mark we know
  uint32_t header_length() const { return header_length_; }
  uint32_t record_length() const { return record_length_; }
  const std::vector<Field>& fields() const { return fields_; }
  int field_index(std::string_view name) const override;
  const Field& field(int index) const override;
  int field_count() const override { return static_cast<int>(fields_.size()); }
  bool has_memo() const { return memo_ != nullptr; }
  // Byte 28, bit 0x01: the table has a structural compound index (the .cdx of its name), which
  // the run time opens with the table. Set by whoever creates or removes that index.
  bool has_structural_index() const { return (table_flags_ & 0x01) != 0; }
  void set_structural_index(bool present);
  const MemoFile* memo_file() const { return memo_.get(); }

  // Records. A shared table reads the count again from the header, so it sees what other
  // processes appended.
  uint32_t record_count();
  uint32_t recno() const override { return recno_; }
  bool bof() const { return bof_; }
  bool eof() const { return eof_; }
  void go_to(uint32_t recno);  // error 5 outside 1..record_count
  void go_top();
  void go_bottom();
  void skip(int64_t count = 1);

  bool deleted() const override;
  Value value(int index) const override;
  Value value(std::string_view name) const;
  // Blank as stored: a field of spaces (or zeros for binary types).
  bool is_blank(int index) const;
  // The stored bytes of a field (memos: the memo's bytes), without code page conversion.
  std::string raw(int index) const;
  // Fast paths for scans: the field's bytes in the record buffer, and a numeric field's value.
  std::string_view bytes(int index) const;
  std::string_view record_bytes() const {  // the whole record, deletion flag first
    if (!record_valid_) read_current();
    return std::string_view(current_, record_length_);
  }
  double number(int index) const;
  // The memo block the current record's memo field points at (0: no memo); a damaged pointer
  // is error 2091 naming the file and the offset.
  uint32_t memo_pointer(int index) const;
  // A currency (Y) field exactly, in units of 1/10000.
  int64_t currency(int index) const;

  // Writes to the current record (each reaches the file at once). A shared table must have
  // the record or the file locked by this handle, else the record is locked for the write
  // (error 109 when another holds it).
  void replace(int index, const Value& value);
  void replace(std::span<const std::pair<int, Value>> values);
  void replace_raw(int index, std::string_view bytes);
  void mark_deleted();
  void recall();
  // Appends a blank record (or one with the given values, in field order, Null for blank) and
  // makes it current. Shared: serialised against other appenders; the new record stays locked.
  // While no other process can see the table (open exclusively, or under this handle's file
  // lock) a run of appends is gathered and written in blocks, each written by a thread of the
  // handle's own while the next fills, the count raised when its write has ended; the run is
  // written (and the block being written waited for) when any handle of this process reads or
  // changes the file otherwise (a replace of a record of the run changes it where it waits),
  // when locks are released, and on close. A failed block write is thrown by the append that
  // waits for it next, or by close.
  void append_blank();
  void append(std::span<const Value> values);
  void append(std::initializer_list<Value> values) {
    append(std::span<const Value>(values.begin(), values.size()));
  }
  // Appends every record of source, field by field of the same name (fields only here stay
  // blank, fields only there are left out), each with its deletion flag; gives the number
  // appended. Texts and memos pass as bytes where neither table converts them differently;
  // a value that does not fit its new field is an error (39 for numbers), a text is cut.
  uint32_t append_from(Table& source);
  // The structure to create this table anew with (system fields left out).
  std::vector<FieldSpec> structure() const;

  // Both need the table open exclusively (error 110) and by this handle alone (error 3).
  void pack();
  void zap();

  // Locks (no-ops that succeed on an exclusive table). Try semantics: false when another
  // process or handle holds a conflicting lock. A file lock and any record lock of another
  // handle exclude each other.
  bool lock_file();
  bool lock_record(uint32_t recno);
  void unlock_record(uint32_t recno);
  void unlock_all();
  bool file_locked() const { return file_locked_; }
  bool record_locked(uint32_t recno) const;
  // How long an append waits for another appender before error 108.
  void set_append_wait(std::chrono::milliseconds wait) { append_wait_ = wait; }

  void add_observer(TableObserver* observer);
  void remove_observer(TableObserver* observer);
  // The observer kept with this handle that maintains its indexes, also an observer; it goes
  // before the handle closes.
  TableObserver* index_upkeep() const { return upkeep_.get(); }
  void set_index_upkeep(std::unique_ptr<TableObserver> upkeep);

  // Test seam: called after each step of a pack ("started", "synced", "committed", "memo
  // replaced", "table replaced", "done"), so a test can kill the process there.
  static void set_pack_hook_for_testing(std::function<void(const char* step)> hook);
  // Test seam: called by the thread that writes a block of gathered appends, before the write
  // ("writing") and when the block is written and its count not yet ("written").
  static void set_block_hook_for_testing(std::function<void(const char* step)> hook);
  // Test seam: the table file's writes fail as on a full disk after this many bytes.
  void set_write_budget_for_testing(int64_t bytes) { file_.set_write_budget_for_testing(bytes); }

 private:
  Table() = default;
  static std::unique_ptr<Table> attach(const std::string& path, disk::File file, const OpenOptions& options,
                                       std::shared_ptr<disk::FileClaim> claim = nullptr);
  void require_sole_handle() const;
  void attach_index_upkeep();
  void load_header(bool validate_size);
  void mark_raw_fields(const OpenOptions& options);
  uint32_t stored_count() const;
  void read_current() const;
  void position(uint32_t recno);
  void require_writable() const;
  // Appends a record that fill writes into (a blank record, the deletion flag first).
  void append_filled(const std::function<void(char* record)>& fill);
  // The blank record at the end of the run this handle gathers (nullptr: no run), and its
  // adding to the run once filled.
  char* next_in_run();
  void add_to_run(char* record);
  // The blank record (and end-of-file byte) that an append fills; the appended record made the
  // current one (in_run: read where it waits in the run of gathered records, whose buffer keeps
  // it until the next append has become current).
  char* scratch_record();
  void became_current(uint32_t recno, const char* record, bool in_run = false);
  void copy_field(Table& source, int from, const Field& to, char* record);
  void require_positioned() const;
  bool ensure_record_lock(uint32_t recno);
  void write_count(uint32_t count);
  // Appends gathered into blocks: whether this append may be gathered, the block written
  // (with the count after it), and what any handle of this process gathered written out.
  // Shared, a file lock taken for one append (a journal entry) writes it at once: gathering
  // begins with the second append under the same lock.
  bool may_gather() const { return !read_only_ && (exclusive_ || (file_locked_ && appends_under_lock_ > 0)); }
  bool gathers(uint32_t recno) const { return gathered_first_ != 0 && recno >= gathered_first_; }
  // The record appended at the end of the run (made in place there), recno counted.
  void gathered(uint32_t recno);
  // A full block is written by the block writer while the run goes on in the other buffer;
  // its count is raised when the write has ended, by finish_block (which throws its error,
  // the table then as before the block and what was gathered after it lost).
  void write_block_in_background();
  void finish_block();
  char* gathered_end() { return gathered_.get() + gathered_size_; }
  uint64_t append_block_bytes() const;  // a block's records and the end-of-file byte
  void cut_back(uint64_t at) noexcept;  // the file ends at at, as before a failed append
  void write_gathered();
  void see_gathered() const {
    if (claim_ && claim_->writes_held()) claim_->write_out_held();
  }
  // onto_blank: the field's bytes in out are still those of a blank record (an append), so
  // what a shorter value leaves over is blank already.
  void encode(const Field& field, const Value& value, char* out, bool onto_blank = false);
  // How each field of an appended value list is written, chosen once per open: the writer of
  // the field's type, which gives false for what it does not take (a value of another kind,
  // one that does not fit) and leaves that to the general encoding with its errors; nullptr
  // for the general encoding alone (memos, texts converted to another code page).
  using FieldWrite = bool (*)(const Field& field, const Value& value, char* record);
  struct FieldWriter {
    const Field* field;
    FieldWrite write;
  };
  const std::vector<FieldWriter>& append_plan();
  // The values written into a blank record, in field order; Null leaves a field blank.
  void fill_record(std::span<const Value> values, char* record);
  void encode_appended(const Field& field, const Value& value, char* record);
  // Runs a change of the current record under its lock (taken for the change when this handle
  // holds none), with the observers told before and after; edit changes a copy of the record
  // and the bytes that differ are written at once.
  void change_current(const std::function<void(std::string& record)>& edit);
  // Stores a memo's data for field f (record: the record holding its old block, or nullptr)
  // and gives its block. The data is a value in 1250, bytes already in the table's code page,
  // or raw bytes (replace_raw: no conversion, stored as binary data).
  enum class MemoData { kValue, kStored, kRaw };
  uint32_t store_memo(const Field& f, const char* record, std::string data, MemoData kind);
  void notify_before(uint32_t recno);
  void notify_after(uint32_t recno);
  void invalidate_cache() const {
    cache_count_ = 0;
    read_ahead_ = false;
  }
  void open_memo(bool create);
  void blank_record(char* out) const;
  // The block a record's memo field points at (0: none); recno names the record in the error
  // for a damaged pointer (0: the current one).
  uint32_t memo_block(const Field& field, const char* record, uint32_t recno = 0) const;
  void set_memo_block(const Field& field, char* record, uint32_t block) const;
  std::string memo_text(int index) const;

  std::string path_;
  disk::File file_;
  disk::Mapping header_map_;  // exclusive tables: the count is stored through this mapping
  std::unique_ptr<MemoFile> memo_;
  std::shared_ptr<disk::FileClaim> claim_;  // shared with this process's other handles
  bool exclusive_ = true;
  bool read_only_ = false;
  disk::FileId id_;

  uint8_t type_byte_ = 0x30;
  uint8_t code_page_mark_ = 0;
  uint8_t table_flags_ = 0;
  int code_page_ = 0;
  uint32_t header_length_ = 0;
  uint32_t record_length_ = 0;
  uint32_t count_ = 0;
  std::vector<Field> fields_;
  mutable std::string blank_;  // a blank record of these fields
  std::vector<FieldWriter> append_plan_;  // made with blank_, from these fields
  bool date_stamped_ = false;

  uint32_t recno_ = 1;
  bool bof_ = true;
  bool eof_ = true;
  mutable std::string record_;  // the current record's bytes (blank at end of file), unless
  mutable const char* current_ = nullptr;  // it is read in place from the read-ahead piece
  mutable bool record_valid_ = false;
  // Read-ahead for scans: records cache_first_.. in cache_.
  mutable std::vector<char> cache_;
  mutable uint32_t cache_first_ = 0;
  mutable uint32_t cache_count_ = 0;
  mutable bool read_ahead_ = false;  // a shared table reads ahead only while walked by skip
  mutable bool backwards_ = false;

  // Records gathered_first_.. (0: none) appended and not yet written, in file order; the
  // header's count and the file end before them. Records are made in place in the buffer,
  // which holds a block and its end-of-file byte.
  std::unique_ptr<char[]> gathered_;
  size_t gathered_size_ = 0;
  std::string scratch_;  // the record being appended or changed
  uint32_t gathered_first_ = 0;
  uint32_t appends_under_lock_ = 0;  // since this handle took its file lock
  // The block being written (records block_first_..block_last_; 0: none) from this buffer.
  std::unique_ptr<char[]> block_;
  uint32_t block_first_ = 0;
  uint32_t block_last_ = 0;

  bool file_locked_ = false;
  std::set<uint32_t> record_locks_;
  std::chrono::milliseconds append_wait_{5000};
  std::vector<TableObserver*> observers_;
  std::unique_ptr<TableObserver> upkeep_;
  std::unique_ptr<BlockWriter> block_writer_;  // last: its thread ends before the rest goes
};

// The value of an N or F field's stored text, as Table::number reads it.
double parse_number(std::string_view text);

}  // namespace runtime::dbf
