// The indexes of one open table: its structural .cdx (opened with the table), further .cdx and
// .idx files opened on request, the current order, navigation and seeking in that order, and
// the upkeep of every open tag on each append, replace, pack and zap of the table.
//
//   dbf::Table& t = ...;
//   TableIndexes ix(t);                 // opens T.CDX when it exists
//   ix.create_tag({"_kod", "upper(kod)"});
//   ix.set_order("_kod");
//   if (ix.seek(zarn::expr::Value::character("NOV"), {.near = true})) ...
//
// Navigation state follows the run time's: after each command the record number, BOF, EOF and
// FOUND. Without an order the table's natural order is used.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/expr/context.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/value.h"
#include "runtime/index/index_file.h"
#include "runtime/index/key_forms.h"
#include "runtime/expr/table_source.h"

namespace runtime::index {

struct TagDefinition {
  TagDefinition() = default;
  TagDefinition(std::string name, std::string key, std::string filter = {}, bool unique = false,
                bool descending = false)
      : name(std::move(name)), key(std::move(key)), filter(std::move(filter)), unique(unique),
        descending(descending) {}
  std::string name;    // tag name; ignored for a single .idx file
  std::string key;     // key expression
  std::string filter;  // FOR condition; empty for none
  bool unique = false;
  bool descending = false;
};

struct SeekOptions {
  bool near = false;   // not found: stop at the next key in the order instead of the end
  bool exact = false;  // whole keys; off: a shorter search text matches keys it begins
};

class TableIndexes : public dbf::TableObserver {
 public:
  // context supplies variables, added functions and settings to key and FOR expressions (its
  // work areas are replaced by the table itself). Opens the structural index file when present.
  explicit TableIndexes(dbf::Table& table, const zarn::expr::Context* context = nullptr);
  ~TableIndexes() override;
  TableIndexes(const TableIndexes&) = delete;
  TableIndexes& operator=(const TableIndexes&) = delete;

  dbf::Table& table() { return table_; }
  // The structural index file's host path: the table's name with .cdx (or .CDX).
  std::string structural_path() const;
  bool has_structural() const;

  // .idx files open as single index files, everything else as compound files.
  void open_index(const std::string& path);
  void close_index(const std::string& path);
  void close_all();
  std::vector<std::string> open_files() const;

  // Makes a tag in a compound file (the structural one for an empty path; created when it is
  // missing) or rebuilds the tag of that name; builds it from every record.
  void create_tag(const TagDefinition& def, const std::string& cdx_path = {});
  // Writes a single index file at path (replacing one there) and opens it.
  void create_idx(const std::string& path, const TagDefinition& def);
  void remove_tag(std::string_view name);
  // Rebuilds every tag of every open file from its definition.
  void reindex();
  // The tags of the open files, each with its definition.
  std::vector<TagDefinition> tags() const;

  // Orders. set_order fails with 1683 when no open file has the tag.
  void set_order(std::string_view tag);
  void set_order_file(const std::string& idx_path);
  void set_natural_order();
  // The direction of the current order: the tag's own, or reversed as a caller asks.
  void set_descending(bool descending);
  bool has_order() const { return order_ != nullptr; }
  std::string order_name() const;  // tag name, the .idx path, or "" for natural order
  const TagDefinition* order_definition() const;
  bool order_descending() const;
  KeyType order_key_type() const;  // Character without an order

  // Navigation in the current order.
  void go_top();
  void go_bottom();
  void skip(int64_t count = 1);
  void go_to(uint32_t recno);
  // Seeks key in the current order (26 without one); sets FOUND. A character key is compared
  // exactly or as a beginning (opts.exact); numeric, date and logical keys by value.
  bool seek(const zarn::expr::Value& key, SeekOptions opts = {});
  uint32_t recno() const { return table_.recno(); }
  bool bof() const;
  bool eof() const;
  bool found() const { return found_; }

  // The current record's place in the current order (records before it + 1), its record
  // number without an order; 0 at the end of the file.
  uint32_t position_in_order();
  // Entries of the current order, in its direction.
  std::vector<IndexEntry> order_entries();
  // The record numbers of the tag's entries in the tag's direction.
  std::vector<IndexEntry> tag_entries(std::string_view tag);
  // Checks every open file: tree structure, and that each tag holds exactly the records that
  // pass its FOR condition (unique: the first of each key) with their current keys. Throws
  // IndexError 114 naming the tag; returns the number of tags checked.
  size_t check();

  // Upkeep, called by the table.
  void after_append(dbf::Table& table, uint32_t recno) override;
  void before_replace(dbf::Table& table, uint32_t recno) override;
  void after_replace(dbf::Table& table, uint32_t recno) override;
  void after_pack(dbf::Table& table) override;
  void after_zap(dbf::Table& table) override;

 private:
  struct OpenFile;
  struct Tag {
    OpenFile* file;
    std::string name;  // upper case; "" for a single file
    TagDefinition def;
    KeyType type = KeyType::Character;
    uint16_t length = 0;
    zarn::expr::Expression key;
    zarn::expr::Expression filter;
    TagTree& tree();
  };
  struct OpenFile {
    std::string path;
    std::unique_ptr<IndexFile> index;
    std::vector<std::unique_ptr<Tag>> tags;
  };
  struct KeyOf {
    bool in = false;  // passes the FOR condition
    std::string key;
    bool operator==(const KeyOf&) const = default;
  };

  std::unique_ptr<IndexFile> open_file(const std::string& path, bool create, IndexFile::Kind kind);
  void load_tags(OpenFile& f);
  std::unique_ptr<Tag> make_tag(OpenFile& f, const std::string& name, const TagDefinition& def,
                                const TagHeader* header);
  Tag& find_tag(std::string_view name);
  std::vector<Tag*> all_tags() const;
  OpenFile* file_at(const std::string& path);
  void refresh(Tag& tag);

  KeyOf key_of_current(Tag& tag);
  std::string key_bytes(const Tag& tag, const zarn::expr::Value& v) const;
  void append_key(const Tag& tag, const zarn::expr::Value& v, std::string& out) const;
  // Keys of a whole table in key order: entry i is the key at order[i] * length in keys and
  // the record number recnos[order[i]].
  struct Sorted {
    std::string keys;
    std::vector<uint32_t> recnos;
    std::vector<uint32_t> order;
    std::string_view key(size_t i, uint16_t length) const {
      return std::string_view(keys).substr(size_t(order[i]) * length, length);
    }
    uint32_t recno(size_t i) const { return recnos[order[i]]; }
  };
  Sorted expected_entries(Tag& tag);
  void build(Tag& tag);
  void insert(Tag& tag, const std::string& key, uint32_t recno);
  void remove(Tag& tag, const std::string& key, uint32_t recno);
  uint32_t first_other_with_key(Tag& tag, const std::string& key, uint32_t except);
  template <class F>
  void change_all(F&& f);

  // Navigation helpers.
  IndexEntry current_entry(Tag& tag);
  std::optional<IndexEntry> step(Tag& tag, const IndexEntry& from, bool forward);
  std::optional<IndexEntry> edge(Tag& tag, bool top);
  void position(const std::optional<IndexEntry>& e);
  void position_eof();
  void go_edge(bool top);
  void set_found(bool found);
  void restore_position(uint32_t recno, bool eof);
  // Entries by the first plen bytes of their keys, against prefix (plen = prefix size).
  std::optional<IndexEntry> first_above(Tag& tag, const std::string& prefix);
  std::optional<IndexEntry> last_below(Tag& tag, const std::string& prefix);
  std::optional<IndexEntry> last_not_above(Tag& tag, const std::string& prefix);

  dbf::Table& table_;
  zarn::expr::TableSource source_;
  zarn::expr::SingleArea area_;
  zarn::expr::Context context_;
  std::vector<std::unique_ptr<OpenFile>> files_;
  // The index entry the record pointer stands on, as the order found it: skipping goes on from
  // the entry, not from the record's key, so that an index out of step with its table still
  // moves on (and reports the fault) instead of circling.
  std::optional<IndexEntry> cur_;
  Tag* order_ = nullptr;
  bool reversed_ = false;  // the order is read against its tag's direction
  bool bof_ = false, eof_ = false, found_ = false;  // of ordered movements
  std::vector<KeyOf> before_;
  uint32_t before_recno_ = 0;
};

}  // namespace runtime::index
