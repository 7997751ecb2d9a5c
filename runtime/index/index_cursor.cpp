#include "runtime/index/index_cursor.h"

#include <algorithm>

#include "runtime/dbf/codepage.h"
#include "runtime/error/runtime_error.h"
#include "runtime/index/index_error.h"

namespace runtime::index {

IndexCursor::IndexCursor(TagSet& tags) : tags_(tags), table_(tags.table()) { tags_.add_listener(this); }

IndexCursor::~IndexCursor() {
  if (!closed_) tags_.remove_listener(this);
}

void IndexCursor::tag_replaced(const TagSet::Tag* old_tag, TagSet::Tag* new_tag) {
  if (order_ != old_tag) return;
  order_ = new_tag;
  cur_.reset();
  if (!new_tag) reversed_ = false;
}

void IndexCursor::key_changed(const TagSet::Tag* tag, uint32_t recno, const std::string& key) {
  if (tag == order_ && cur_ && cur_->recno == recno) cur_->key = key;
}

void IndexCursor::start_order(Tag* tag) {
  order_ = tag;
  cur_.reset();
  reversed_ = false;
  found_ = false;
  bof_ = table_.bof();
  eof_ = table_.eof();
}

void IndexCursor::set_order(std::string_view tag) { start_order(&tags_.find_tag(tag)); }

void IndexCursor::set_order_file(const std::string& idx_path) {
  TagSet::OpenFile* f = tags_.file_at(idx_path);
  if (!f || f->index->kind() != IndexFile::Kind::kSingle || f->tags.empty())
    throw IndexError(error::kTagNotFound, idx_path + ": no such index file open");
  start_order(f->tags[0].get());
}

void IndexCursor::set_natural_order() {
  order_ = nullptr;
  cur_.reset();
  reversed_ = false;
}

void IndexCursor::set_descending(bool descending) {
  if (order_) reversed_ = descending != order_->def.descending;
}

std::string IndexCursor::order_name() const {
  if (!order_) return {};
  return order_->name.empty() ? order_->file->path : order_->name;
}

const TagDefinition* IndexCursor::order_definition() const {
  return order_ ? &order_->def : nullptr;
}

bool IndexCursor::order_descending() const {
  return order_ && (order_->def.descending != reversed_);
}

KeyType IndexCursor::order_key_type() const {
  return order_ ? order_->type : KeyType::kCharacter;
}

bool IndexCursor::bof() const { return order_ ? bof_ : table_.bof(); }
bool IndexCursor::eof() const { return order_ ? eof_ : table_.eof(); }

// ---- navigation ------------------------------------------------------------------------------

IndexEntry IndexCursor::current_entry(Tag& tag) {
  if (cur_ && cur_->recno == table_.recno() && !table_.eof()) return *cur_;
  return {tags_.key_of_current(tag).key, table_.recno()};
}

std::optional<IndexEntry> IndexCursor::step(Tag& tag, const IndexEntry& from, bool forward) {
  bool ascending = forward != order_descending();
  auto e = ascending ? tag.tree().next(from) : tag.tree().prev(from);
  // Each step must move on in key order; a file whose keys are out of order could send a
  // search back to where it came from.
  if (e) {
    bool after = from.key < e->key || (from.key == e->key && from.recno < e->recno);
    if (after != ascending)
      throw_damaged(tag.file->path, 0, (tag.name.empty() ? "" : "tag " + tag.name + ": ") +
                                           std::string("keys out of order near record ") +
                                           std::to_string(e->recno));
  }
  return e;
}

std::optional<IndexEntry> IndexCursor::edge(Tag& tag, bool top) {
  bool first = top != order_descending();
  return first ? tag.tree().first() : tag.tree().last();
}

void IndexCursor::position(const std::optional<IndexEntry>& e) {
  if (!e) {
    position_eof();
    return;
  }
  check_recno(*order_, e->recno);
  table_.go_to(e->recno);
  bof_ = eof_ = false;
  cur_ = e;
}

void IndexCursor::position_eof() {
  cur_.reset();
  tags_.restore_position(0, true);
  eof_ = true;
  bof_ = table_.record_count() == 0;
}

void IndexCursor::go_top() { go_edge(true); }
void IndexCursor::go_bottom() { go_edge(false); }

// An order without keys leaves the pointer at the end, at the beginning as well.
void IndexCursor::go_edge(bool top) {
  found_ = false;
  if (!order_) return top ? table_.go_top() : table_.go_bottom();
  tags_.refresh(*order_);
  position(edge(*order_, top));
  if (eof_) bof_ = true;
}

void IndexCursor::go_to(uint32_t recno) {
  found_ = false;
  cur_.reset();
  table_.go_to(recno);
  bof_ = eof_ = false;
}

void IndexCursor::skip(int64_t count) {
  found_ = false;
  if (!order_) return table_.skip(count);
  Tag& tag = *order_;
  tags_.refresh(tag);
  if (count == 0) return;
  if (count > 0) {
    if (eof_) throw RuntimeError(error::kEndOfFile, table_.path());
    IndexEntry cur = current_entry(tag);
    for (int64_t i = 0; i < count; ++i) {
      auto nx = step(tag, cur, true);
      if (!nx) {
        position_eof();
        return;
      }
      cur = std::move(*nx);
    }
    position(cur);
    return;
  }
  if (bof_) throw RuntimeError(error::kBeginningOfFile, table_.path());
  int64_t remaining = -count;
  std::optional<IndexEntry> cur;
  if (eof_) {
    // From the end the first step back lands on the last record of the order.
    cur = edge(tag, false);
    if (!cur) {
      bof_ = true;
      return;
    }
    --remaining;
  } else {
    cur = current_entry(tag);
  }
  for (int64_t i = 0; i < remaining; ++i) {
    auto pv = step(tag, *cur, false);
    if (!pv) {
      position(edge(tag, true));
      bof_ = true;
      return;
    }
    cur = std::move(pv);
  }
  position(cur);
}

std::optional<IndexEntry> IndexCursor::first_above(Tag& tag, const std::string& prefix) {
  std::string k = prefix;
  k.resize(tag.length, '\xFF');
  auto e = tag.tree().lower_bound(k, 0xFFFFFFFFu);
  if (e && e->key.compare(0, prefix.size(), prefix) == 0) e = tag.tree().next(*e);
  return e;
}

std::optional<IndexEntry> IndexCursor::last_below(Tag& tag, const std::string& prefix) {
  std::string k = prefix;
  k.resize(tag.length, '\0');
  return tag.tree().floor(k, 0);
}

std::optional<IndexEntry> IndexCursor::last_not_above(Tag& tag, const std::string& prefix) {
  std::string k = prefix;
  k.resize(tag.length, '\xFF');
  return tag.tree().floor(k, 0xFFFFFFFFu);
}

bool IndexCursor::seek(const zarn::expr::Value& key, SeekOptions opts) {
  if (!order_) throw IndexError(error::kNoOrder, table_.path() + ": no order set for a seek");
  Tag& tag = *order_;
  tags_.refresh(tag);
  found_ = false;
  if (key_type_of(key.type) != tag.type)
    throw IndexError(error::kDataTypeMismatch, table_.path() + ": seek key of another type than the "
                                                         "order's key \"" + tag.def.key + "\"");
  std::string search;
  bool too_long = false;  // a text longer than the key: equal to no key, above the keys it begins
  if (tag.type == KeyType::kCharacter) {
    search = dbf::from_shell(key.text, table_.code_page());
    if (search.size() > tag.length) {
      too_long = search.find_first_not_of(' ', tag.length) != std::string::npos;
      search.resize(tag.length);
    }
    if (opts.exact) search.resize(tag.length, ' ');
  } else {
    search = tags_.key_bytes(tag, key);
  }
  bool descending = order_descending();
  if (!too_long) {
    auto e = descending ? tag.tree().last_with_prefix(search)
                        : tag.tree().first_with_prefix(search);
    if (e) {
      position(e);
      found_ = true;
      return true;
    }
  }
  if (!opts.near) {
    position_eof();
    return false;
  }
  std::optional<IndexEntry> next;
  if (descending) next = too_long ? last_not_above(tag, search) : last_below(tag, search);
  else next = first_above(tag, search);
  position(next);
  return false;
}

// An entry naming a record the table does not have is damage of the index, never a row.
void IndexCursor::check_recno(Tag& tag, uint32_t recno) {
  uint32_t n = table_.record_count();
  if (recno < 1 || recno > n)
    throw IndexError(error::kIndexDamaged, tag.where() + ": index entry for record " +
                                               std::to_string(recno) + " of a table of " +
                                               std::to_string(n) + " records");
}

std::vector<IndexEntry> IndexCursor::entries_of(Tag& tag) {
  tags_.refresh(tag);
  std::vector<IndexEntry> v = tag.tree().entries();
  for (const IndexEntry& e : v) check_recno(tag, e.recno);
  return v;
}

std::vector<IndexEntry> IndexCursor::tag_entries(std::string_view name) {
  Tag& t = tags_.find_tag(name);
  std::vector<IndexEntry> v = entries_of(t);
  if (t.def.descending) std::reverse(v.begin(), v.end());
  return v;
}

std::vector<IndexEntry> IndexCursor::order_entries() {
  if (!order_) throw IndexError(error::kNoOrder, table_.path() + ": no order set");
  std::vector<IndexEntry> v = entries_of(*order_);
  if (order_descending()) std::reverse(v.begin(), v.end());
  return v;
}

uint32_t IndexCursor::position_in_order() {
  if (eof()) return 0;
  if (!order_) return table_.recno();
  IndexEntry cur = current_entry(*order_);
  bool descending = order_descending();
  uint32_t before = 0;
  for (const IndexEntry& e : order_->tree().entries()) {
    bool below = e.key < cur.key || (e.key == cur.key && e.recno < cur.recno);
    if (below != descending && !(e == cur)) ++before;
  }
  return before + 1;
}

}  // namespace runtime::index
