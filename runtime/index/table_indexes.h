// The indexes of one open table as one object: its tag set (the open index files and their
// upkeep, shared by every user of the table handle) and a cursor of its own in one order.
//
//   dbf::Table& t = ...;
//   TableIndexes ix(t);                 // the table's tag set: T.CDX when it exists
//   ix.create_tag({"_kod", "upper(kod)"});
//   ix.set_order("_kod");
//   if (ix.seek(zarn::expr::Value::character("NOV"), {.near = true})) ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/expr/context.h"
#include "runtime/index/index_check.h"
#include "runtime/index/index_cursor.h"
#include "runtime/index/tag_set.h"

namespace runtime::index {

class TableIndexes {
 public:
  // context supplies variables, added functions and settings to key and FOR expressions when
  // the table has no tag set yet (see TagSet::of). The structural index file is opened when
  // present.
  explicit TableIndexes(dbf::Table& table, const zarn::expr::Context* context = nullptr)
      : tags_(TagSet::of(table, context)), cursor_(tags_) {
    tags_.open_structural();
  }

  dbf::Table& table() { return tags_.table(); }
  TagSet& tag_set() { return tags_; }
  IndexCursor& cursor() { return cursor_; }

  std::string structural_path() const { return tags_.structural_path(); }
  bool has_structural() const { return tags_.has_structural(); }
  void open_index(const std::string& path) { tags_.open_index(path); }
  void close_index(const std::string& path) { tags_.close_index(path); }
  void close_all() { tags_.close_all(); }
  std::vector<std::string> open_files() const { return tags_.open_files(); }
  void create_tag(const TagDefinition& def, const std::string& cdx_path = {}) {
    tags_.create_tag(def, cdx_path);
  }
  void create_idx(const std::string& path, const TagDefinition& def) { tags_.create_idx(path, def); }
  void remove_tag(std::string_view name) { tags_.remove_tag(name); }
  void reindex() { tags_.reindex(); }
  std::vector<TagDefinition> tags() const { return tags_.tags(); }

  void set_order(std::string_view tag) { cursor_.set_order(tag); }
  void set_order_file(const std::string& idx_path) { cursor_.set_order_file(idx_path); }
  void set_natural_order() { cursor_.set_natural_order(); }
  void set_descending(bool descending) { cursor_.set_descending(descending); }
  bool has_order() const { return cursor_.has_order(); }
  std::string order_name() const { return cursor_.order_name(); }
  const TagDefinition* order_definition() const { return cursor_.order_definition(); }
  bool order_descending() const { return cursor_.order_descending(); }
  KeyType order_key_type() const { return cursor_.order_key_type(); }

  void go_top() { cursor_.go_top(); }
  void go_bottom() { cursor_.go_bottom(); }
  void skip(int64_t count = 1) { cursor_.skip(count); }
  void go_to(uint32_t recno) { cursor_.go_to(recno); }
  bool seek(const zarn::expr::Value& key, SeekOptions opts = {}) { return cursor_.seek(key, opts); }
  uint32_t recno() const { return cursor_.recno(); }
  bool bof() const { return cursor_.bof(); }
  bool eof() const { return cursor_.eof(); }
  bool found() const { return cursor_.found(); }
  uint32_t position_in_order() { return cursor_.position_in_order(); }
  std::vector<IndexEntry> order_entries() { return cursor_.order_entries(); }
  std::vector<IndexEntry> tag_entries(std::string_view tag) { return cursor_.tag_entries(tag); }

  // The integrity walk of every open file (index_check.h).
  size_t check() { return check_tags(tags_); }

 private:
  TagSet& tags_;
  IndexCursor cursor_;
};

}  // namespace runtime::index
