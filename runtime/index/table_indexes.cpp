#include "runtime/index/table_indexes.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "runtime/dbf/codepage.h"
#include "runtime/disk/host_file.h"
#include "runtime/error/runtime_error.h"
#include "runtime/index/disk_block_file.h"
#include "runtime/index/index_error.h"

namespace runtime::index {

using zarn::expr::Type;

namespace {

bool host_file_exists(const std::string& path) {
  try {
    disk::File::open(path, disk::OpenMode::kReadOnly);
    return true;
  } catch (const RuntimeError& e) {
    if (e.number() == error::kFileNotFound) return false;
    throw;
  }
}

bool ends_with_ci(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

std::string alias_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  base = base.substr(0, base.find('.'));
  for (char& c : base) c = char(std::toupper(static_cast<unsigned char>(c)));
  return base;
}

KeyType key_type_of(Type t) {
  switch (t) {
    case Type::Character: return KeyType::Character;
    case Type::Numeric: return KeyType::Numeric;
    case Type::Date: case Type::DateTime: return KeyType::Date;
    case Type::Logical: return KeyType::Logical;
  }
  return KeyType::Character;
}

}  // namespace

TagTree& TableIndexes::Tag::tree() { return file->index->tag(name, key_pad(type)); }

TableIndexes::TableIndexes(dbf::Table& table, const zarn::expr::Context* context)
    : table_(table), source_(table), area_(source_, alias_of(table.path())) {
  if (context) context_ = *context;
  context_.areas = &area_;
  if (has_structural()) open_index(structural_path());
  table_.add_observer(this);
}

TableIndexes::~TableIndexes() { table_.remove_observer(this); }

std::string TableIndexes::structural_path() const {
  const std::string& t = table_.path();
  size_t dot = t.find_last_of('.');
  size_t slash = t.find_last_of('/');
  std::string base = (dot == std::string::npos || (slash != std::string::npos && dot < slash))
                         ? t
                         : t.substr(0, dot);
  bool upper = dot != std::string::npos && dot + 1 < t.size() &&
               std::isupper(static_cast<unsigned char>(t[dot + 1]));
  std::string first = base + (upper ? ".CDX" : ".cdx");
  std::string other = base + (upper ? ".cdx" : ".CDX");
  if (!host_file_exists(first) && host_file_exists(other)) return other;
  return first;
}

bool TableIndexes::has_structural() const { return host_file_exists(structural_path()); }

std::unique_ptr<IndexFile> TableIndexes::open_file(const std::string& path, bool create,
                                                   IndexFile::Kind kind) {
  disk::OpenMode mode = create ? disk::OpenMode::kCreateTruncate
                               : table_.read_only() ? disk::OpenMode::kReadOnly
                                                    : disk::OpenMode::kReadWrite;
  auto block = std::make_unique<DiskBlockFile>(disk::File::open(path, mode), !table_.exclusive());
  if (create) return nullptr;  // the caller writes the new file through create_*
  return IndexFile::open(std::move(block), kind);
}

TableIndexes::OpenFile* TableIndexes::file_at(const std::string& path) {
  for (auto& f : files_)
    if (f->path == path) return f.get();
  return nullptr;
}

void TableIndexes::open_index(const std::string& path) {
  if (file_at(path)) return;
  bool single = ends_with_ci(path, ".idx");
  auto f = std::make_unique<OpenFile>();
  f->path = path;
  f->index = open_file(path, false, single ? IndexFile::Kind::Single : IndexFile::Kind::Compound);
  load_tags(*f);
  files_.push_back(std::move(f));
}

void TableIndexes::load_tags(OpenFile& f) {
  std::vector<std::string> names = f.index->tag_names();
  for (const std::string& n : names) {
    TagHeader h = f.index->tag_header(n);
    TagDefinition def;
    def.name = n;
    def.key = h.key_expression;
    def.filter = h.for_expression;
    def.unique = h.options & OPTION_UNIQUE;
    def.descending = h.descending;
    f.tags.push_back(make_tag(f, n, def, &h));
  }
}

std::unique_ptr<TableIndexes::Tag> TableIndexes::make_tag(OpenFile& f, const std::string& name,
                                                          const TagDefinition& def,
                                                          const TagHeader* header) {
  auto t = std::make_unique<Tag>();
  t->file = &f;
  t->name = name;
  t->def = def;
  t->def.name = name;
  const std::string where = f.path + (name.empty() ? "" : " tag " + name);
  zarn::expr::Value v;
  try {
    t->key = zarn::expr::Expression::compile(def.key, context_.settings);
    if (!def.filter.empty())
      t->filter = zarn::expr::Expression::compile(def.filter, context_.settings);
    v = t->key.evaluate(context_);
  } catch (const zarn::expr::ExprError& e) {
    throw IndexError(error::kIndexDoesNotMatch, where + ": key \"" + def.key + "\" or FOR \"" +
                                               def.filter + "\" does not fit the table: " + e.what());
  }
  t->type = key_type_of(v.type);
  if (t->type == KeyType::Character) {
    size_t n = header ? header->key_length
                      : dbf::from_shell(v.text, table_.code_page()).size();
    if (n < 1 || n > MAX_KEY_LENGTH)
      throw IndexError(error::kInvalidKeyLength, where + ": key length " + std::to_string(n) +
                                               " (1 to " + std::to_string(MAX_KEY_LENGTH) + ")");
    t->length = uint16_t(n);
  } else {
    t->length = fixed_key_length(t->type);
    if (header && header->key_length != t->length)
      throw IndexError(error::kIndexDoesNotMatch, where + ": key length " +
                                                 std::to_string(header->key_length) +
                                                 " does not fit the key's type");
  }
  return t;
}

std::vector<TableIndexes::Tag*> TableIndexes::all_tags() const {
  std::vector<Tag*> out;
  for (auto& f : files_)
    for (auto& t : f->tags) out.push_back(t.get());
  return out;
}

void TableIndexes::close_index(const std::string& path) {
  for (auto it = files_.begin(); it != files_.end(); ++it) {
    if ((*it)->path != path) continue;
    if (order_ && order_->file == it->get()) order_ = nullptr;
    files_.erase(it);
    return;
  }
}

void TableIndexes::close_all() {
  order_ = nullptr;
  files_.clear();
}

std::vector<std::string> TableIndexes::open_files() const {
  std::vector<std::string> out;
  for (auto& f : files_) out.push_back(f->path);
  return out;
}

std::vector<TagDefinition> TableIndexes::tags() const {
  std::vector<TagDefinition> out;
  for (Tag* t : all_tags()) out.push_back(t->def);
  return out;
}

// ---- keys ------------------------------------------------------------------------------------

std::string TableIndexes::key_bytes(const Tag& tag, const zarn::expr::Value& v) const {
  std::string out;
  append_key(tag, v, out);
  return out;
}

void TableIndexes::append_key(const Tag& tag, const zarn::expr::Value& v, std::string& out) const {
  if (key_type_of(v.type) != tag.type)
    throw IndexError(error::kIndexDoesNotMatch, tag.file->path + ": key \"" + tag.def.key +
                                               "\" changed its type at record " +
                                               std::to_string(table_.recno()));
  switch (tag.type) {
    case KeyType::Character: {
      size_t at = out.size();
      std::string_view text = v.null ? std::string_view() : std::string_view(v.text);
      text = text.substr(0, tag.length);
      out.append(text);
      out.append(tag.length - text.size(), ' ');
      // Keys hold the table's own bytes, as other programs reading the file expect.
      dbf::from_shell_in_place(out.data() + at, text.size(), table_.code_page());
      return;
    }
    case KeyType::Numeric: out += numeric_key(v.null ? 0 : v.number); return;
    case KeyType::Date:
      if (v.null) out += numeric_key(0);
      else if (v.type == Type::DateTime) out += numeric_key(double(v.stamp) / zarn::expr::kMsPerDay);
      else out += numeric_key(double(v.stamp));
      return;
    case KeyType::Logical: out += logical_key(!v.null && v.logical); return;
  }
}

TableIndexes::KeyOf TableIndexes::key_of_current(Tag& tag) {
  KeyOf k;
  try {
    k.in = tag.filter.empty() || tag.filter.test(context_);
    k.key = key_bytes(tag, tag.key.evaluate_ref(context_));
  } catch (const zarn::expr::ExprError& e) {
    throw IndexError(error::kIndexDoesNotMatch, tag.file->path + ": key \"" + tag.def.key +
                                               "\" at record " + std::to_string(table_.recno()) +
                                               ": " + e.what());
  }
  return k;
}

void TableIndexes::restore_position(uint32_t recno, bool eof) {
  if (eof || recno < 1 || recno > table_.record_count()) {
    table_.go_bottom();
    if (table_.record_count() > 0) table_.skip(1);
  } else {
    table_.go_to(recno);
  }
}

// The entries a fresh build gives: every record passing the FOR condition with its key, in key
// order, for a unique tag only the first record of each key.
TableIndexes::Sorted TableIndexes::expected_entries(Tag& tag) {
  uint32_t saved = table_.recno();
  bool saved_eof = table_.eof();
  uint32_t n = table_.record_count();
  const uint16_t klen = tag.length;
  std::string keys;
  std::vector<uint32_t> recnos;
  keys.reserve(size_t(n) * klen);
  recnos.reserve(n);
  try {
    for (uint32_t r = 1; r <= n; ++r) {
      table_.go_to(r);
      try {
        if (!tag.filter.empty() && !tag.filter.test(context_)) continue;
        append_key(tag, tag.key.evaluate_ref(context_), keys);
      } catch (const zarn::expr::ExprError& e) {
        throw IndexError(error::kIndexDoesNotMatch, tag.file->path + ": key \"" + tag.def.key +
                                                   "\" at record " + std::to_string(r) + ": " +
                                                   e.what());
      }
      recnos.push_back(r);
    }
  } catch (...) {
    restore_position(saved, saved_eof);
    throw;
  }
  restore_position(saved, saved_eof);
  // Sorted by the first sixteen key bytes as two numbers, the rest compared only on a tie; equal
  // keys stay in record order.
  struct Item {
    uint64_t hi, lo;
    uint32_t at;
  };
  const char* base = keys.data();
  std::vector<Item> items(recnos.size());
  for (uint32_t i = 0; i < items.size(); ++i) {
    const unsigned char* k = reinterpret_cast<const unsigned char*>(base + size_t(i) * klen);
    uint64_t hi = 0, lo = 0;
    for (int b = 0; b < 8; ++b) hi = hi << 8 | (b < klen ? k[b] : 0);
    for (int b = 8; b < 16; ++b) lo = lo << 8 | (b < klen ? k[b] : 0);
    items[i] = {hi, lo, i};
  }
  const size_t tail = klen > 16 ? klen - 16u : 0;
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.hi != b.hi) return a.hi < b.hi;
    if (a.lo != b.lo) return a.lo < b.lo;
    if (tail) {
      int c = std::memcmp(base + size_t(a.at) * klen + 16, base + size_t(b.at) * klen + 16, tail);
      if (c) return c < 0;
    }
    return a.at < b.at;
  });
  Sorted out;
  out.order.reserve(items.size());
  for (const Item& it : items) {
    if (tag.def.unique && !out.order.empty() &&
        std::memcmp(base + size_t(out.order.back()) * klen, base + size_t(it.at) * klen, klen) == 0)
      continue;
    out.order.push_back(it.at);
  }
  std::vector<Item>().swap(items);
  out.keys = std::move(keys);
  out.recnos = std::move(recnos);
  return out;
}

void TableIndexes::build(Tag& tag) {
  Sorted s = expected_entries(tag);
  tag.tree().build(s.order.size(), [&](size_t i) {
    return std::pair<std::string_view, uint32_t>(s.key(i, tag.length), s.recno(i));
  });
}

void TableIndexes::insert(Tag& tag, const std::string& key, uint32_t recno) {
  TagTree& tree = tag.tree();
  if (tag.def.unique) {
    // Only the first record of a key value is indexed, as a rebuild would have it.
    auto e = tree.first_with_prefix(key);
    if (e) {
      if (e->recno < recno) return;
      tree.remove(e->key, e->recno);
    }
  }
  tree.insert(key, recno);
}

void TableIndexes::remove(Tag& tag, const std::string& key, uint32_t recno) {
  TagTree& tree = tag.tree();
  if (!tree.remove(key, recno) || !tag.def.unique) return;
  // The record stood for its key value: the next record with that value takes its place.
  if (uint32_t other = first_other_with_key(tag, key, recno)) tree.insert(key, other);
}

uint32_t TableIndexes::first_other_with_key(Tag& tag, const std::string& key, uint32_t except) {
  uint32_t saved = table_.recno();
  bool saved_eof = table_.eof();
  uint32_t found = 0;
  uint32_t n = table_.record_count();
  try {
    for (uint32_t r = 1; r <= n && !found; ++r) {
      if (r == except) continue;
      table_.go_to(r);
      KeyOf k = key_of_current(tag);
      if (k.in && k.key == key) found = r;
    }
  } catch (...) {
    restore_position(saved, saved_eof);
    throw;
  }
  restore_position(saved, saved_eof);
  return found;
}

template <class F>
void TableIndexes::change_all(F&& f) {
  size_t begun = 0;
  try {
    for (auto& file : files_) {
      file->index->begin_change();
      ++begun;
    }
    f();
  } catch (...) {
    for (size_t i = 0; i < begun; ++i) {
      try {
        files_[i]->index->end_change();
      } catch (...) {
      }
    }
    throw;
  }
  for (auto& file : files_) file->index->end_change();
}

// ---- making tags -----------------------------------------------------------------------------

namespace {

TagHeader header_of(const TagDefinition& def, uint16_t length) {
  if (def.key.size() + def.filter.size() + 2 > EXPRESSION_POOL_SIZE)
    throw RuntimeError(error::kInvalidArgument,
                       "key and FOR expressions longer than " +
                           std::to_string(EXPRESSION_POOL_SIZE - 2) + " characters");
  TagHeader h;
  h.key_length = length;
  h.key_expression = def.key;
  h.for_expression = def.filter;
  h.descending = def.descending;
  h.options = OPTION_COMPACT;
  if (def.unique) h.options |= OPTION_UNIQUE;
  if (!def.filter.empty()) h.options |= OPTION_FOR;
  return h;
}

}  // namespace

void TableIndexes::create_tag(const TagDefinition& def, const std::string& cdx_path) {
  std::string path = cdx_path.empty() ? structural_path() : cdx_path;
  std::string name = IndexFile::normalize_tag_name(def.name);
  OpenFile* f = file_at(path);
  if (!f) {
    auto nf = std::make_unique<OpenFile>();
    nf->path = path;
    if (host_file_exists(path)) {
      nf->index = open_file(path, false, IndexFile::Kind::Compound);
      load_tags(*nf);
    } else {
      open_file(path, true, IndexFile::Kind::Compound);
      disk::File file = disk::File::open(path, disk::OpenMode::kReadWrite);
      nf->index = IndexFile::create_compound(
          std::make_unique<DiskBlockFile>(std::move(file), !table_.exclusive()));
    }
    files_.push_back(std::move(nf));
    f = files_.back().get();
  }
  std::unique_ptr<Tag> t = make_tag(*f, name, def, nullptr);
  f->index->begin_change();
  try {
    f->index->add_tag(name, header_of(t->def, t->length), key_pad(t->type));
    build(*t);
  } catch (...) {
    f->index->end_change();
    throw;
  }
  f->index->end_change();
  for (auto& old : f->tags) {
    if (old->name != name) continue;
    if (order_ == old.get()) order_ = t.get();
    old = std::move(t);
    return;
  }
  f->tags.push_back(std::move(t));
}

void TableIndexes::create_idx(const std::string& path, const TagDefinition& def) {
  close_index(path);
  auto f = std::make_unique<OpenFile>();
  f->path = path;
  std::unique_ptr<Tag> t = make_tag(*f, "", def, nullptr);
  open_file(path, true, IndexFile::Kind::Single);
  disk::File file = disk::File::open(path, disk::OpenMode::kReadWrite);
  f->index = IndexFile::create_single(
      std::make_unique<DiskBlockFile>(std::move(file), !table_.exclusive()),
      header_of(t->def, t->length), key_pad(t->type));
  f->index->begin_change();
  try {
    build(*t);
  } catch (...) {
    f->index->end_change();
    throw;
  }
  f->index->end_change();
  f->tags.push_back(std::move(t));
  files_.push_back(std::move(f));
}

void TableIndexes::remove_tag(std::string_view name) {
  Tag& t = find_tag(name);
  if (t.file->index->kind() != IndexFile::Kind::Compound)
    throw IndexError(error::kTagNotFound, "a single index file has no tag " + std::string(name));
  OpenFile& f = *t.file;
  f.index->begin_change();
  try {
    f.index->remove_tag(t.name);
  } catch (...) {
    f.index->end_change();
    throw;
  }
  f.index->end_change();
  if (order_ == &t) order_ = nullptr;
  f.tags.erase(std::find_if(f.tags.begin(), f.tags.end(), [&](auto& p) { return p.get() == &t; }));
}

void TableIndexes::reindex() {
  cur_.reset();
  change_all([&] {
    for (Tag* t : all_tags()) {
      t->file->index->add_tag(t->name, header_of(t->def, t->length), key_pad(t->type));
      build(*t);
    }
  });
}

// ---- orders ----------------------------------------------------------------------------------

TableIndexes::Tag& TableIndexes::find_tag(std::string_view name) {
  std::string n = IndexFile::normalize_tag_name(name);
  for (Tag* t : all_tags())
    if (t->name == n) return *t;
  throw IndexError(error::kTagNotFound, table_.path() + ": no tag " + std::string(name));
}

void TableIndexes::set_order(std::string_view tag) {
  order_ = &find_tag(tag);
  cur_.reset();
  reversed_ = false;
  set_found(false);
  bof_ = table_.bof();
  eof_ = table_.eof();
}

void TableIndexes::set_order_file(const std::string& idx_path) {
  OpenFile* f = file_at(idx_path);
  if (!f || f->index->kind() != IndexFile::Kind::Single || f->tags.empty())
    throw IndexError(error::kTagNotFound, idx_path + ": no such index file open");
  order_ = f->tags[0].get();
  cur_.reset();
  reversed_ = false;
  set_found(false);
  bof_ = table_.bof();
  eof_ = table_.eof();
}

void TableIndexes::set_natural_order() {
  order_ = nullptr;
  cur_.reset();
  reversed_ = false;
}

void TableIndexes::set_descending(bool descending) {
  if (order_) reversed_ = descending != order_->def.descending;
}

std::string TableIndexes::order_name() const {
  if (!order_) return {};
  return order_->name.empty() ? order_->file->path : order_->name;
}

const TagDefinition* TableIndexes::order_definition() const {
  return order_ ? &order_->def : nullptr;
}

bool TableIndexes::order_descending() const {
  return order_ && (order_->def.descending != reversed_);
}

KeyType TableIndexes::order_key_type() const {
  return order_ ? order_->type : KeyType::Character;
}

void TableIndexes::set_found(bool found) {
  found_ = found;
  source_.set_found(found);
}

bool TableIndexes::bof() const { return order_ ? bof_ : table_.bof(); }
bool TableIndexes::eof() const { return order_ ? eof_ : table_.eof(); }

// ---- navigation ------------------------------------------------------------------------------

void TableIndexes::refresh(Tag& tag) {
  if (!table_.sole_handle()) tag.file->index->refresh();
}

IndexEntry TableIndexes::current_entry(Tag& tag) {
  if (cur_ && cur_->recno == table_.recno() && !table_.eof()) return *cur_;
  return {key_of_current(tag).key, table_.recno()};
}

std::optional<IndexEntry> TableIndexes::step(Tag& tag, const IndexEntry& from, bool forward) {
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

std::optional<IndexEntry> TableIndexes::edge(Tag& tag, bool top) {
  bool first = top != order_descending();
  return first ? tag.tree().first() : tag.tree().last();
}

void TableIndexes::position(const std::optional<IndexEntry>& e) {
  if (!e) {
    position_eof();
    return;
  }
  uint32_t n = table_.record_count();
  if (e->recno < 1 || e->recno > n)
    throw IndexError(error::kRecordOutOfRange,
                     order_->file->path + ": index entry for record " + std::to_string(e->recno) +
                         " of a table of " + std::to_string(n) + " records");
  table_.go_to(e->recno);
  bof_ = eof_ = false;
  cur_ = e;
}

void TableIndexes::position_eof() {
  cur_.reset();
  restore_position(0, true);
  eof_ = true;
  bof_ = table_.record_count() == 0;
}

void TableIndexes::go_top() { go_edge(true); }
void TableIndexes::go_bottom() { go_edge(false); }

// An order without keys leaves the pointer at the end, at the beginning as well.
void TableIndexes::go_edge(bool top) {
  set_found(false);
  if (!order_) return top ? table_.go_top() : table_.go_bottom();
  refresh(*order_);
  position(edge(*order_, top));
  if (eof_) bof_ = true;
}

void TableIndexes::go_to(uint32_t recno) {
  set_found(false);
  cur_.reset();
  table_.go_to(recno);
  bof_ = eof_ = false;
}

void TableIndexes::skip(int64_t count) {
  set_found(false);
  if (!order_) return table_.skip(count);
  Tag& tag = *order_;
  refresh(tag);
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

std::optional<IndexEntry> TableIndexes::first_above(Tag& tag, const std::string& prefix) {
  std::string k = prefix;
  k.resize(tag.length, '\xFF');
  auto e = tag.tree().lower_bound(k, 0xFFFFFFFFu);
  if (e && e->key.compare(0, prefix.size(), prefix) == 0) e = tag.tree().next(*e);
  return e;
}

std::optional<IndexEntry> TableIndexes::last_below(Tag& tag, const std::string& prefix) {
  std::string k = prefix;
  k.resize(tag.length, '\0');
  return tag.tree().floor(k, 0);
}

std::optional<IndexEntry> TableIndexes::last_not_above(Tag& tag, const std::string& prefix) {
  std::string k = prefix;
  k.resize(tag.length, '\xFF');
  return tag.tree().floor(k, 0xFFFFFFFFu);
}

bool TableIndexes::seek(const zarn::expr::Value& key, SeekOptions opts) {
  if (!order_) throw IndexError(error::kNoOrder, table_.path() + ": no order set for a seek");
  Tag& tag = *order_;
  refresh(tag);
  set_found(false);
  if (key_type_of(key.type) != tag.type)
    throw IndexError(error::kDataTypeMismatch, table_.path() + ": seek key of another type than the "
                                                         "order's key \"" + tag.def.key + "\"");
  std::string search;
  bool too_long = false;  // a text longer than the key: equal to no key, above the keys it begins
  if (tag.type == KeyType::Character) {
    search = dbf::from_shell(key.text, table_.code_page());
    if (search.size() > tag.length) {
      too_long = search.find_first_not_of(' ', tag.length) != std::string::npos;
      search.resize(tag.length);
    }
    if (opts.exact) search.resize(tag.length, ' ');
  } else {
    search = key_bytes(tag, key);
  }
  bool descending = order_descending();
  if (!too_long) {
    auto e = descending ? tag.tree().last_with_prefix(search)
                        : tag.tree().first_with_prefix(search);
    if (e) {
      position(e);
      set_found(true);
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

std::vector<IndexEntry> TableIndexes::tag_entries(std::string_view name) {
  Tag& t = find_tag(name);
  refresh(t);
  std::vector<IndexEntry> v = t.tree().entries();
  if (t.def.descending) std::reverse(v.begin(), v.end());
  return v;
}

std::vector<IndexEntry> TableIndexes::order_entries() {
  if (!order_) throw IndexError(error::kNoOrder, table_.path() + ": no order set");
  refresh(*order_);
  std::vector<IndexEntry> v = order_->tree().entries();
  if (order_descending()) std::reverse(v.begin(), v.end());
  return v;
}

uint32_t TableIndexes::position_in_order() {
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

size_t TableIndexes::check() {
  size_t checked = 0;
  for (auto& f : files_) {
    std::map<std::string, char> pads;
    for (auto& t : f->tags) pads[t->name] = key_pad(t->type);
    f->index->check(pads);
    for (auto& t : f->tags) {
      Sorted sorted = expected_entries(*t);
      std::vector<IndexEntry> want;
      for (size_t i = 0; i < sorted.order.size(); ++i)
        want.push_back({std::string(sorted.key(i, t->length)), sorted.recno(i)});
      std::vector<IndexEntry> have = t->tree().entries();
      if (want != have) {
        size_t i = 0;
        while (i < want.size() && i < have.size() && want[i] == have[i]) ++i;
        std::string at = i < have.size() ? "record " + std::to_string(have[i].recno)
                                         : "the end";
        throw IndexError(error::kIndexDamaged,
                         f->path + (t->name.empty() ? "" : " tag " + t->name) + ": holds " +
                             std::to_string(have.size()) + " keys where the table gives " +
                             std::to_string(want.size()) + "; first difference at entry " +
                             std::to_string(i + 1) + " (" + at + ")");
      }
      ++checked;
    }
  }
  return checked;
}

// ---- upkeep ----------------------------------------------------------------------------------

void TableIndexes::after_append(dbf::Table&, uint32_t recno) {
  if (files_.empty()) return;
  change_all([&] {
    for (Tag* t : all_tags()) {
      KeyOf k = key_of_current(*t);
      if (k.in) insert(*t, k.key, recno);
    }
  });
}

void TableIndexes::before_replace(dbf::Table&, uint32_t recno) {
  before_.clear();
  before_recno_ = recno;
  for (Tag* t : all_tags()) before_.push_back(key_of_current(*t));
}

void TableIndexes::after_replace(dbf::Table&, uint32_t recno) {
  if (files_.empty()) return;
  std::vector<Tag*> tags = all_tags();
  if (before_recno_ != recno || before_.size() != tags.size())
    throw std::logic_error("index upkeep: a replace without its before_replace");
  change_all([&] {
    for (size_t i = 0; i < tags.size(); ++i) {
      KeyOf now = key_of_current(*tags[i]);
      const KeyOf& was = before_[i];
      if (tags[i] == order_ && cur_ && cur_->recno == recno) cur_->key = now.key;
      if (now == was) continue;
      if (was.in) remove(*tags[i], was.key, recno);
      if (now.in) insert(*tags[i], now.key, recno);
    }
  });
  before_.clear();
  before_recno_ = 0;
}

void TableIndexes::after_pack(dbf::Table&) {
  cur_.reset();
  if (files_.empty()) return;
  change_all([&] {
    for (Tag* t : all_tags()) build(*t);
  });
}

void TableIndexes::after_zap(dbf::Table&) {
  cur_.reset();
  if (files_.empty()) return;
  change_all([&] {
    for (Tag* t : all_tags()) t->tree().build(std::vector<IndexEntry>());
  });
}

}  // namespace runtime::index
