// A position in one order of a table's tag set: the current order, navigation in it and seeks
// (exact and near). Navigation state follows the run time's: after each command the record
// number, BOF, EOF and FOUND. Without an order the table's natural order is used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/value.h"
#include "runtime/index/tag_set.h"

namespace runtime::index {

struct SeekOptions {
  bool near = false;   // not found: stop at the next key in the order instead of the end
  bool exact = false;  // whole keys; off: a shorter search text matches keys it begins
};

class IndexCursor : public TagSetListener {
 public:
  explicit IndexCursor(TagSet& tags);
  ~IndexCursor() override;
  IndexCursor(const IndexCursor&) = delete;
  IndexCursor& operator=(const IndexCursor&) = delete;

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

  void tag_replaced(const TagSet::Tag* old_tag, TagSet::Tag* new_tag) override;
  void key_changed(const TagSet::Tag* tag, uint32_t recno, const std::string& key) override;
  void entries_rebuilt() override { cur_.reset(); }
  void tag_set_closed() override { closed_ = true; }

 private:
  using Tag = TagSet::Tag;
  IndexEntry current_entry(Tag& tag);
  std::optional<IndexEntry> step(Tag& tag, const IndexEntry& from, bool forward);
  std::optional<IndexEntry> edge(Tag& tag, bool top);
  void position(const std::optional<IndexEntry>& e);
  void position_eof();
  void go_edge(bool top);
  void start_order(Tag* tag);
  void check_recno(Tag& tag, uint32_t recno);
  std::vector<IndexEntry> entries_of(Tag& tag);
  // Entries by the first plen bytes of their keys, against prefix (plen = prefix size).
  std::optional<IndexEntry> first_above(Tag& tag, const std::string& prefix);
  std::optional<IndexEntry> last_below(Tag& tag, const std::string& prefix);
  std::optional<IndexEntry> last_not_above(Tag& tag, const std::string& prefix);

  TagSet& tags_;
  dbf::Table& table_;
  // The index entry the record pointer stands on, as the order found it: skipping goes on from
  // the entry, not from the record's key, so that an index out of step with its table still
  // moves on (and reports the fault) instead of circling.
  std::optional<IndexEntry> cur_;
  Tag* order_ = nullptr;
  bool reversed_ = false;  // the order is read against its tag's direction
  bool bof_ = false, eof_ = false, found_ = false;  // of ordered movements
  bool closed_ = false;  // the table closed before this cursor went
};

}  // namespace runtime::index
