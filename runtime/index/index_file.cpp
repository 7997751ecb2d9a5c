// Index files: the layout above the nodes.
//
// Compound file (.cdx):
//
//   OFFSET SIZE DESCRIPTION
//        0 1024 header of the tag directory (key length 10, options 0xE0, no expressions);
//             4 of it: free node list, 0xFFFFFFFF; 8: the file's change counter
//     1024  512 root leaf of the tag directory (a tree of its own when there are many tags):
//               keys the tag names, upper case, blank padded to 10 bytes; "record numbers" the
//               offsets of the tags' headers
//        n 1024 header of a tag, at a multiple of 512 that the directory names
//        m  512 nodes of the tags, in any order
//
// Single file (.idx): the tag's header at offset 0 (its change counter at 8), nodes after it.
// The node and header layouts are in compact_format.cpp.
#include "runtime/index/index_file.h"

#include <algorithm>
#include <cctype>

#include "runtime/index/index_error.h"

namespace runtime::index {

namespace {

constexpr uint16_t DIRECTORY_KEY_LENGTH = MAX_TAG_NAME;
const std::string SINGLE_TAG;  // the one tag of a single index file

std::string directory_key(const std::string& name) {
  std::string k = name;
  k.resize(DIRECTORY_KEY_LENGTH, ' ');
  return k;
}

}  // namespace

std::string IndexFile::normalize_tag_name(std::string_view name) {
  std::string n;
  for (char c : name) n += char(std::toupper(static_cast<unsigned char>(c)));
  while (!n.empty() && n.back() == ' ') n.pop_back();
  bool ok = !n.empty() && n.size() <= MAX_TAG_NAME &&
            (std::isalpha(static_cast<unsigned char>(n[0])) || n[0] == '_');
  for (char c : n) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  if (!ok) throw_index_error(error::kTagNotFound, "invalid tag name \"" + std::string(name) + "\"");
  return n;
}

IndexFile::IndexFile(std::unique_ptr<BlockFile> file, Kind kind)
    : file_(std::move(file)), kind_(kind), store_(*file_) {}

uint32_t IndexFile::read_version() {
  uint8_t b[4];
  if (!file_->read_at(8, b, 4)) throw_damaged(name(), 0, "file shorter than its header");
  return get_le32(b);
}

std::unique_ptr<IndexFile> IndexFile::open(std::unique_ptr<BlockFile> file, Kind kind) {
  std::unique_ptr<IndexFile> f(new IndexFile(std::move(file), kind));
  f->load();
  return f;
}

void IndexFile::load() {
  store_.forget();
  offsets_.clear();
  directory_.reset();
  uint64_t size = file_->size();
  if (size < HEADER_SIZE + NODE_SIZE) throw_damaged(name(), size, "file too short");
  if (size % NODE_SIZE != 0) throw_damaged(name(), size, "file size not a multiple of 512");
  uint8_t bytes[HEADER_SIZE];
  file_->read_at(0, bytes, HEADER_SIZE);
  TagHeader h = decode_header(bytes, name(), 0);
  version_ = h.version;
  bool compound = h.options & kOptionCompound;
  if (compound != (kind_ == Kind::kCompound))
    throw_index_error(error::kIndexDoesNotMatch,
                      name() + (compound ? ": a compound index file, not a single one"
                                         : ": a single index file, not a compound one"));
  if (kind_ == Kind::kSingle) {
    offsets_[SINGLE_TAG] = 0;
    keep_loaded_tags();
    return;
  }
  if (h.key_length != DIRECTORY_KEY_LENGTH || !(h.options & kOptionStructure))
    throw_damaged(name(), 12, "tag directory header");
  directory_ = std::make_unique<TagTree>(store_, 0, h, ' ');
  directory_->check();
  for (const IndexEntry& e : directory_->entries()) {
    std::string tag = e.key;
    while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\0')) tag.pop_back();
    if (e.recno % NODE_SIZE != 0 || e.recno < HEADER_SIZE || uint64_t(e.recno) + HEADER_SIZE > size)
      throw_damaged(name(), 0, "tag " + tag + " header offset " + std::to_string(e.recno));
    if (tag.empty() || !offsets_.emplace(tag, e.recno).second)
      throw_damaged(name(), 0, "tag directory names \"" + tag + "\" twice or empty");
  }
  keep_loaded_tags();
}

// Trees handed out before stay valid while their tag is where it was; they reread the header.
void IndexFile::keep_loaded_tags() {
  for (auto it = tags_.begin(); it != tags_.end();) {
    auto off = offsets_.find(it->first);
    if (off == offsets_.end() || off->second != it->second->header_offset()) {
      it = tags_.erase(it);
    } else {
      it->second->reload_header();
      ++it;
    }
  }
}

std::unique_ptr<IndexFile> IndexFile::create_compound(std::unique_ptr<BlockFile> file) {
  file->truncate(0);
  std::unique_ptr<IndexFile> f(new IndexFile(std::move(file), Kind::kCompound));
  TagHeader h;
  h.key_length = DIRECTORY_KEY_LENGTH;
  h.options = kOptionCompact | kOptionCompound | kOptionStructure;
  TagTree::write_empty(f->store_, 0, h, ' ');
  f->directory_ = std::make_unique<TagTree>(f->store_, 0, h, ' ');
  return f;
}

std::unique_ptr<IndexFile> IndexFile::create_single(std::unique_ptr<BlockFile> file,
                                                    TagHeader header, char pad) {
  file->truncate(0);
  std::unique_ptr<IndexFile> f(new IndexFile(std::move(file), Kind::kSingle));
  header.options &= ~(kOptionCompound | kOptionStructure);
  header.options |= kOptionCompact;
  TagTree::write_empty(f->store_, 0, header, pad);
  f->offsets_[SINGLE_TAG] = 0;
  f->tags_[SINGLE_TAG] = std::make_unique<TagTree>(f->store_, 0, header, pad);
  return f;
}

std::vector<std::string> IndexFile::tag_names() const {
  std::vector<std::pair<uint32_t, std::string>> v;
  for (auto& [n, off] : offsets_) v.push_back({off, n});
  std::sort(v.begin(), v.end());
  std::vector<std::string> out;
  for (auto& p : v) out.push_back(p.second);
  return out;
}

bool IndexFile::has_tag(std::string_view name) const {
  if (kind_ == Kind::kSingle) return true;
  return offsets_.count(normalize_tag_name(name)) > 0;
}

uint32_t IndexFile::header_offset(std::string_view tag) const {
  std::string n = kind_ == Kind::kSingle ? SINGLE_TAG : normalize_tag_name(tag);
  auto it = offsets_.find(n);
  if (it == offsets_.end())
    throw_index_error(error::kTagNotFound, name() + ": no tag " + std::string(tag));
  return it->second;
}

TagHeader IndexFile::tag_header(std::string_view tag) {
  uint32_t off = header_offset(tag);
  uint8_t bytes[HEADER_SIZE];
  if (!file_->read_at(off, bytes, HEADER_SIZE))
    throw_damaged(name(), off, "tag header beyond the end of the file");
  TagHeader h = decode_header(bytes, name(), off);
  if ((h.options & kOptionStructure) || (kind_ == Kind::kCompound && !(h.options & kOptionCompound)))
    throw_damaged(name(), off + 14, "tag header options");
  return h;
}

TagTree& IndexFile::tag(std::string_view tag, char pad) {
  std::string n = kind_ == Kind::kSingle ? SINGLE_TAG : normalize_tag_name(tag);
  auto it = tags_.find(n);
  if (it != tags_.end() && it->second->shape().pad == pad) return *it->second;
  TagHeader h = tag_header(n);
  auto& slot = tags_[n];
  slot = std::make_unique<TagTree>(store_, header_offset(n), h, pad);
  return *slot;
}

TagTree& IndexFile::add_tag(std::string_view tag, TagHeader header, char pad) {
  if (kind_ == Kind::kSingle) {
    release_tree(0, pad);
    header.options = (header.options & ~(kOptionCompound | kOptionStructure)) | kOptionCompact;
    TagTree::write_empty(store_, 0, header, pad);
    tags_[SINGLE_TAG] = std::make_unique<TagTree>(store_, 0, header, pad);
    return *tags_[SINGLE_TAG];
  }
  std::string n = normalize_tag_name(tag);
  header.options = (header.options & ~kOptionStructure) | kOptionCompact | kOptionCompound;
  auto it = offsets_.find(n);
  uint32_t off;
  if (it != offsets_.end()) {
    // Rebuilt in place: the tag keeps its header and its place in the order of tags.
    off = it->second;
    release_tree(off, pad);
  } else {
    off = store_.allocate_header();
    directory_->insert(directory_key(n), off);
    offsets_[n] = off;
  }
  TagTree::write_empty(store_, off, header, pad);
  tags_[n] = std::make_unique<TagTree>(store_, off, header, pad);
  return *tags_[n];
}

// The nodes of the tree whose header is at offset go back to the free list. A damaged tree is
// left where it lies: rebuilding a tag is how it is repaired, so damage must not stop it.
void IndexFile::release_tree(uint32_t header_offset, char pad) {
  try {
    uint8_t bytes[HEADER_SIZE];
    if (!file_->read_at(header_offset, bytes, HEADER_SIZE)) return;
    TagTree t(store_, header_offset, decode_header(bytes, name(), header_offset), pad);
    for (uint32_t node : t.nodes()) store_.release(node);
  } catch (const IndexError&) {
  }
}

void IndexFile::remove_tag(std::string_view tag) {
  if (kind_ == Kind::kSingle) throw std::logic_error("a single index file has no tags to remove");
  std::string n = normalize_tag_name(tag);
  uint32_t off = header_offset(n);
  TagTree t(store_, off, tag_header(n), ' ');
  // Only the nodes' offsets are needed, which the pad byte does not change.
  for (uint32_t node : t.nodes()) store_.release(node);
  store_.release(off);
  store_.release(off + NODE_SIZE);
  directory_->remove(directory_key(n), off);
  offsets_.erase(n);
  tags_.erase(n);
}

void IndexFile::begin_change() {
  file_->begin_update();
  try {
    refresh();
  } catch (...) {
    file_->end_update();
    throw;
  }
}

void IndexFile::end_change() {
  ++version_;
  uint8_t b[4];
  put_le32(b, version_);
  file_->write_at(8, b, 4);
  file_->flush();
  file_->end_update();
}

void IndexFile::refresh() {
  if (read_version() == version_) return;
  load();
}

std::map<std::string, size_t> IndexFile::check(const std::map<std::string, char>& pads) {
  refresh();
  if (directory_) directory_->check();
  std::map<std::string, size_t> counts;
  for (auto& [n, off] : offsets_) {
    auto p = pads.find(n);
    counts[n] = tag(n, p == pads.end() ? ' ' : p->second).check();
  }
  return counts;
}

}  // namespace runtime::index
