#include "runtime/index/tag_set.h"

#include <algorithm>
#include <cstring>

#include "runtime/dbf/codepage.h"
#include "runtime/disk/host_file.h"
#include "runtime/error/runtime_error.h"
#include "runtime/index/disk_block_file.h"
#include "runtime/index/index_error.h"

namespace runtime::index {

using zarn::expr::Type;

namespace {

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

}  // namespace

KeyType key_type_of(Type t) {
  switch (t) {
    case Type::kCharacter: return KeyType::kCharacter;
    case Type::kNumeric: return KeyType::kNumeric;
    case Type::kDate: case Type::kDateTime: return KeyType::kDate;
    case Type::kLogical: return KeyType::kLogical;
  }
  return KeyType::kCharacter;
}

bool TagSet::file_exists(const std::string& path) {
  try {
    disk::File::open(path, disk::OpenMode::kReadOnly);
    return true;
  } catch (const RuntimeError& e) {
    if (e.number() == error::kFileNotFound) return false;
    throw;
  }
}

TagTree& TagSet::Tag::tree() { return file->index->tag(name, key_pad(type)); }

std::string TagSet::Tag::where() const { return file->path + (name.empty() ? "" : " tag " + name); }

namespace {

const zarn::expr::Context* default_context = nullptr;

// Also without a structural index yet: one that another handle makes later is kept from this
// handle's next write on (TagSet::adopt_structural).
std::unique_ptr<dbf::TableObserver> make_upkeep(dbf::Table& table) {
  return std::make_unique<TagSet>(table, default_context);
}

// Tables opened for writing keep their structural index from the moment this library is in
// the program.
const bool kUpkeepRegistered = (dbf::set_index_upkeep_maker(make_upkeep), true);

}  // namespace

void TagSet::set_default_context(const zarn::expr::Context* context) {
  (void)kUpkeepRegistered;
  default_context = context;
}

TagSet& TagSet::of(dbf::Table& table, const zarn::expr::Context* context) {
  if (auto* kept = dynamic_cast<TagSet*>(table.index_upkeep())) return *kept;
  auto made = std::make_unique<TagSet>(table, context ? context : default_context);
  TagSet& set = *made;
  table.set_index_upkeep(std::move(made));
  return set;
}

TagSet::TagSet(dbf::Table& table, const zarn::expr::Context* context)
    : table_(table), source_(table), area_(source_, alias_of(table.path())) {
  if (context) context_ = *context;
  context_.areas = &area_;
  open_structural();
  table_.add_observer(this);
}

TagSet::~TagSet() {
  for (TagSetListener* l : std::vector<TagSetListener*>(listeners_)) l->tag_set_closed();
  table_.remove_observer(this);
}

std::string TagSet::structural_path() const {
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
  if (!file_exists(first) && file_exists(other)) return other;
  return first;
}

bool TagSet::has_structural() const { return file_exists(structural_path()); }

std::unique_ptr<IndexFile> TagSet::open_file(const std::string& path, IndexFile::Kind kind) {
  disk::OpenMode mode = table_.read_only() ? disk::OpenMode::kReadOnly : disk::OpenMode::kReadWrite;
  auto block = std::make_unique<DiskBlockFile>(disk::File::open(path, mode), !table_.exclusive());
  return IndexFile::open(std::move(block), kind);
}

TagSet::OpenFile* TagSet::file_at(const std::string& path) {
  for (auto& f : files_)
    if (f->path == path) return f.get();
  return nullptr;
}

void TagSet::open_structural() {
  structural_closed_ = false;
  if (has_structural()) open_index(structural_path());
}

// A structural index that another handle or process made after this one opened the table is
// kept from the next write on; its tags are new here (see follow_tags). Not when this handle
// closed it on purpose.
void TagSet::adopt_structural() {
  if (structural_closed_) return;
  std::string path = structural_path();
  if (file_at(path) || !file_exists(path)) return;
  open_index(path);
  for (auto& t : file_at(path)->tags) fresh_.insert(t.get());
}

void TagSet::open_index(const std::string& path) {
  if (path == structural_path()) structural_closed_ = false;
  if (file_at(path)) return;
  add_open_file(path, ends_with_ci(path, ".idx") ? IndexFile::Kind::kSingle : IndexFile::Kind::kCompound);
}

void TagSet::load_tags(OpenFile& f) {
  std::vector<std::string> names = f.index->tag_names();
  for (const std::string& n : names) {
    TagHeader h = f.index->tag_header(n);
    TagDefinition def;
    def.name = n;
    def.key = h.key_expression;
    def.filter = h.for_expression;
    def.unique = h.options & kOptionUnique;
    def.descending = h.descending;
    f.tags.push_back(make_tag(f, n, def, &h));
  }
}

std::unique_ptr<TagSet::Tag> TagSet::make_tag(OpenFile& f, const std::string& name,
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
    std::string why = where + ": key \"" + def.key + "\" or FOR \"" + def.filter +
                      "\" does not fit the table: " + e.what();
    // A program that only reads the table may lack a function that another tag of the file
    // is built on (the shell's collation key): the file's other tags stay usable, and this one
    // gives the error when it is asked for. Nothing is written, so nothing falls out of step.
    if (header == nullptr || !table_.read_only() || e.number() != error::kFileNotFound)
      throw IndexError(error::kIndexDoesNotMatch, why);
    t->unusable = std::move(why);
    t->length = header->key_length;
    return t;
  }
  t->type = key_type_of(v.type);
  if (t->type == KeyType::kCharacter) {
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

std::vector<TagSet::Tag*> TagSet::all_tags() const {
  std::vector<Tag*> out;
  for (auto& f : files_)
    for (auto& t : f->tags) out.push_back(t.get());
  return out;
}

void TagSet::close_index(const std::string& path) {
  if (path == structural_path()) structural_closed_ = true;
  for (auto it = files_.begin(); it != files_.end(); ++it) {
    if ((*it)->path != path) continue;
    for (auto& t : (*it)->tags) tell_replaced(t.get(), nullptr);
    files_.erase(it);
    return;
  }
}

void TagSet::close_all() {
  structural_closed_ = true;
  for (Tag* t : all_tags()) tell_replaced(t, nullptr);
  files_.clear();
}

std::vector<std::string> TagSet::open_files() const {
  std::vector<std::string> out;
  for (auto& f : files_) out.push_back(f->path);
  return out;
}

std::vector<TagDefinition> TagSet::tags() const {
  std::vector<TagDefinition> out;
  for (Tag* t : all_tags()) out.push_back(t->def);
  return out;
}

// ---- keys ------------------------------------------------------------------------------------

std::string TagSet::key_bytes(const Tag& tag, const zarn::expr::Value& v) const {
  std::string out;
  append_key(tag, v, out);
  return out;
}

void TagSet::append_key(const Tag& tag, const zarn::expr::Value& v, std::string& out) const {
  if (key_type_of(v.type) != tag.type)
    throw IndexError(error::kIndexDoesNotMatch, tag.file->path + ": key \"" + tag.def.key +
                                               "\" changed its type at record " +
                                               std::to_string(table_.recno()));
  switch (tag.type) {
    case KeyType::kCharacter: {
      size_t at = out.size();
      std::string_view text = v.null ? std::string_view() : std::string_view(v.text);
      text = text.substr(0, tag.length);
      out.append(text);
      out.append(tag.length - text.size(), ' ');
      // Keys hold the table's own bytes, as other programs reading the file expect.
      dbf::from_shell_in_place(out.data() + at, text.size(), table_.code_page());
      return;
    }
    case KeyType::kNumeric: out += numeric_key(v.null ? 0 : v.number); return;
    case KeyType::kDate:
      if (v.null) out += numeric_key(0);
      else if (v.type == Type::kDateTime) out += numeric_key(double(v.stamp) / zarn::expr::kMsPerDay);
      else out += numeric_key(double(v.stamp));
      return;
    case KeyType::kLogical: out += logical_key(!v.null && v.logical); return;
  }
}

TagSet::KeyOf TagSet::key_of_current(Tag& tag) {
  if (!tag.unusable.empty()) throw IndexError(error::kIndexDoesNotMatch, tag.unusable);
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

void TagSet::restore_position(uint32_t recno, bool eof) {
  if (eof || recno < 1 || recno > table_.record_count()) {
    table_.go_bottom();
    if (table_.record_count() > 0) table_.skip(1);
  } else {
    table_.go_to(recno);
  }
}

void TagSet::sort_entries(Tag& tag, EntrySorter& sorter) {
  if (!tag.unusable.empty()) throw IndexError(error::kIndexDoesNotMatch, tag.unusable);
  uint32_t saved = table_.recno();
  bool saved_eof = table_.eof();
  uint32_t n = table_.record_count();
  std::string key;
  key.reserve(tag.length);
  try {
    // In record order by skip, which reads the records ahead in large pieces.
    for (uint32_t r = 1; r <= n; ++r) {
      if (r == 1) table_.go_to(1);
      else table_.skip(1);
      try {
        if (!tag.filter.empty() && !tag.filter.test(context_)) continue;
        key.clear();
        append_key(tag, tag.key.evaluate_ref(context_), key);
      } catch (const zarn::expr::ExprError& e) {
        throw IndexError(error::kIndexDoesNotMatch, tag.file->path + ": key \"" + tag.def.key +
                                                   "\" at record " + std::to_string(r) + ": " +
                                                   e.what());
      }
      sorter.add(key, r);
    }
    sorter.finish();
  } catch (...) {
    restore_position(saved, saved_eof);
    throw;
  }
  restore_position(saved, saved_eof);
}

void TagSet::build(Tag& tag) {
  // The sort spills beside the index file being written.
  EntrySorter sorter(tag.length, tag.def.unique, tag.file->path, sort_budget_);
  sort_entries(tag, sorter);
  tag.tree().build([&] { return sorter.next(); });
}

void TagSet::insert(Tag& tag, const std::string& key, uint32_t recno) {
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

void TagSet::remove(Tag& tag, const std::string& key, uint32_t recno) {
  TagTree& tree = tag.tree();
  if (!tree.remove(key, recno) || !tag.def.unique) return;
  // The record stood for its key value: the next record with that value takes its place.
  if (uint32_t other = first_other_with_key(tag, key, recno)) tree.insert(key, other);
}

uint32_t TagSet::first_other_with_key(Tag& tag, const std::string& key, uint32_t except) {
  uint32_t saved = table_.recno();
  bool saved_eof = table_.eof();
  uint32_t found = 0;
  uint32_t n = table_.record_count();
  try {
    for (uint32_t r = 1; r <= n && !found; ++r) {
      if (r == 1) table_.go_to(1);
      else table_.skip(1);
      if (r == except) continue;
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
void TagSet::change_all(F&& f) {
  size_t begun = 0;
  fresh_.clear();
  const bool shared = !table_.sole_handle();
  if (shared) adopt_structural();
  try {
    for (auto& file : files_) {
      file->index->begin_change();
      ++begun;
    }
    if (shared)
      for (auto& file : files_) follow_tags(*file);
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

TagSet::Tag& TagSet::find_tag(std::string_view name) {
  std::string n = IndexFile::normalize_tag_name(name);
  for (Tag* t : all_tags()) {
    if (t->name != n) continue;
    if (!t->unusable.empty()) throw IndexError(error::kIndexDoesNotMatch, t->unusable);
    return *t;
  }
  throw IndexError(error::kTagNotFound, table_.path() + ": no tag " + std::string(name));
}

void TagSet::refresh(Tag& tag) {
  if (!table_.sole_handle()) tag.file->index->refresh();
}

void TagSet::add_listener(TagSetListener* listener) { listeners_.push_back(listener); }

void TagSet::remove_listener(TagSetListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TagSet::tell_replaced(const Tag* old_tag, Tag* new_tag) {
  for (TagSetListener* l : listeners_) l->tag_replaced(old_tag, new_tag);
}

void TagSet::tell_rebuilt() {
  for (TagSetListener* l : listeners_) l->entries_rebuilt();
}

// ---- upkeep ----------------------------------------------------------------------------------

// Another handle (or process) sharing the file may have added or removed tags since this one
// read it; the file was refreshed by begin_change. The tags are read again, and those that are
// new here are noted: a write cannot know what they held for its record before.
void TagSet::follow_tags(OpenFile& f) {
  std::vector<std::string> names = f.index->tag_names();
  bool same = names.size() == f.tags.size();
  for (size_t i = 0; same && i < names.size(); ++i) same = names[i] == f.tags[i]->name;
  if (same) return;
  std::vector<std::unique_ptr<Tag>> old = std::move(f.tags);
  f.tags.clear();
  load_tags(f);
  for (auto& t : f.tags) {
    auto was = std::find_if(old.begin(), old.end(), [&](auto& o) { return o->name == t->name; });
    if (was == old.end()) fresh_.insert(t.get());
  }
  for (auto& o : old) {
    Tag* now = nullptr;
    for (auto& t : f.tags)
      if (t->name == o->name) now = t.get();
    tell_replaced(o.get(), now);
  }
}

// A tag new to this handle gets the record's current key whatever it held for the record.
void TagSet::set_entry(Tag& tag, uint32_t recno, const KeyOf& now) {
  for (const IndexEntry& e : tag.tree().entries())
    if (e.recno == recno) remove(tag, e.key, recno);
  if (now.in) insert(tag, now.key, recno);
}

void TagSet::after_append(dbf::Table&, uint32_t recno) {
  if (files_.empty() && table_.sole_handle()) return;
  change_all([&] {
    for (Tag* t : all_tags()) {
      KeyOf k = key_of_current(*t);
      if (fresh_.count(t)) set_entry(*t, recno, k);
      else if (k.in) insert(*t, k.key, recno);
    }
  });
}

void TagSet::before_replace(dbf::Table&, uint32_t recno) {
  before_.clear();
  before_recno_ = recno;
  for (Tag* t : all_tags()) before_.push_back({t->file->path, t->name, key_of_current(*t)});
}

void TagSet::after_replace(dbf::Table&, uint32_t recno) {
  if (files_.empty() && table_.sole_handle()) return;
  if (before_recno_ != recno)
    throw std::logic_error("index upkeep: a replace without its before_replace");
  change_all([&] {
    for (Tag* t : all_tags()) {
      KeyOf now = key_of_current(*t);
      for (TagSetListener* l : listeners_) l->key_changed(t, recno, now.key);
      auto was = std::find_if(before_.begin(), before_.end(), [&](const Before& b) {
        return b.name == t->name && b.file == t->file->path;
      });
      if (was == before_.end() || fresh_.count(t)) {
        set_entry(*t, recno, now);
        continue;
      }
      if (now == was->key) continue;
      if (was->key.in) remove(*t, was->key.key, recno);
      if (now.in) insert(*t, now.key, recno);
    }
  });
  before_.clear();
  before_recno_ = 0;
}

void TagSet::after_pack(dbf::Table&) {
  tell_rebuilt();
  if (files_.empty()) return;
  change_all([&] {
    for (Tag* t : all_tags()) build(*t);
  });
}

void TagSet::after_zap(dbf::Table&) {
  tell_rebuilt();
  if (files_.empty()) return;
  change_all([&] {
    for (Tag* t : all_tags()) t->tree().build(std::vector<IndexEntry>());
  });
}

}  // namespace runtime::index
