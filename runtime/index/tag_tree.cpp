#include "runtime/index/tag_tree.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "runtime/index/index_error.h"

namespace runtime::index {

const Node& NodeStore::get(uint32_t offset, KeyShape shape) {
  auto it = cache_.find(offset);
  if (it != cache_.end()) {
    if (it->second.key_length != shape.length)
      throw_damaged(file_.name(), offset, "node shared by two tags");
    return it->second.node;
  }
  return cache_.emplace(offset, Cached{read(offset, shape), shape.length}).first->second.node;
}

Node NodeStore::peek(uint32_t offset, KeyShape shape) {
  auto it = cache_.find(offset);
  if (it == cache_.end()) return read(offset, shape);
  if (it->second.key_length != shape.length) throw_damaged(file_.name(), offset, "node shared by two tags");
  return it->second.node;
}

Node NodeStore::read(uint32_t offset, KeyShape shape) {
  if (offset == NO_NODE || offset % NODE_SIZE != 0 || offset < NODE_SIZE)
    throw_damaged(file_.name(), offset, "node offset");
  uint8_t bytes[NODE_SIZE];
  if (!file_.read_at(offset, bytes, NODE_SIZE))
    throw_damaged(file_.name(), offset, "node beyond the end of the file");
  return decode_node(bytes, offset, shape, file_.name());
}

void NodeStore::put(const Node& node, KeyShape shape) {
  uint8_t bytes[NODE_SIZE];
  encode_node(node, shape, bytes);
  if (batching_) {
    // A bulk build does not read its nodes back: they are written, not kept.
    batch_.emplace_back(node.offset, std::string(reinterpret_cast<char*>(bytes), NODE_SIZE));
    cache_.erase(node.offset);
    if (batch_.size() >= 2048) write_batch();
    return;
  }
  file_.write_at(node.offset, bytes, NODE_SIZE);
  cache_[node.offset] = Cached{node, shape.length};
}

void NodeStore::end_batch() {
  batching_ = false;
  write_batch();
}

void NodeStore::write_batch() {
  std::stable_sort(batch_.begin(), batch_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string run;
  uint32_t run_start = 0;
  auto flush = [&] {
    if (!run.empty()) file_.write_at(run_start, run.data(), run.size());
    run.clear();
  };
  for (size_t i = 0; i < batch_.size(); ++i) {
    // A node put twice keeps its last bytes.
    if (i + 1 < batch_.size() && batch_[i + 1].first == batch_[i].first) continue;
    if (run.empty() || batch_[i].first != run_start + run.size() || run.size() >= (4u << 20)) {
      flush();
      run_start = batch_[i].first;
    }
    run += batch_[i].second;
  }
  flush();
  batch_.clear();
}

uint32_t NodeStore::allocate() {
  if (!free_.empty()) {
    uint32_t offset = free_.back();
    free_.pop_back();
    return offset;
  }
  return allocate_at_end();
}

uint32_t NodeStore::allocate_at_end() {
  // The end is kept here: a node handed out is written by its put() later.
  if (end_ == 0) end_ = (file_.size() + NODE_SIZE - 1) / NODE_SIZE * NODE_SIZE;
  if (end_ >= NO_NODE - NODE_SIZE) throw IndexError(error::kIndexDamaged, file_.name() + ": index file full");
  uint64_t offset = end_;
  end_ += NODE_SIZE;
  return uint32_t(offset);
}

uint32_t NodeStore::allocate_header() {
  uint32_t first = allocate_at_end();
  allocate_at_end();
  return first;
}

void NodeStore::release(uint32_t offset) {
  cache_.erase(offset);
  free_.push_back(offset);
}

void NodeStore::trim() {
  if (cache_.size() > 65536) cache_.clear();
}

void NodeStore::forget() {
  cache_.clear();
  end_ = 0;
  // Free nodes known to this process may have been taken by another one.
  free_.clear();
}

TagTree::TagTree(NodeStore& store, uint32_t header_offset, TagHeader header, char pad)
    : store_(store), header_offset_(header_offset), header_(std::move(header)), pad_(pad) {}

void TagTree::reload_header() {
  uint8_t bytes[HEADER_SIZE];
  BlockFile& f = store_.file();
  if (!f.read_at(header_offset_, bytes, HEADER_SIZE))
    throw_damaged(f.name(), header_offset_, "tag header beyond the end of the file");
  header_ = decode_header(bytes, f.name(), header_offset_);
}

void TagTree::write_empty(NodeStore& store, uint32_t header_offset, TagHeader& header, char pad) {
  // The header's place is taken before the root node is allocated behind it.
  std::string placeholder(HEADER_SIZE, '\0');
  if (store.file().size() < header_offset + HEADER_SIZE)
    store.file().write_at(header_offset, placeholder.data(), placeholder.size());
  Node root;
  root.offset = store.allocate();
  root.leaf = root.root = true;
  header.root = root.offset;
  store.put(root, {header.key_length, pad});
  std::string bytes = encode_header(header);
  store.file().write_at(header_offset, bytes.data(), bytes.size());
}

void TagTree::write_header() {
  std::string bytes = encode_header(header_);
  store_.file().write_at(header_offset_, bytes.data(), bytes.size());
}

void TagTree::set_root(uint32_t offset) {
  header_.root = offset;
  write_header();
}

int TagTree::compare(std::string_view key, uint32_t recno, const Node& n, size_t i) const {
  int c = key.compare(n.key(i, header_.key_length));
  if (c != 0) return c < 0 ? -1 : 1;
  uint32_t r = n.recnos[i];
  return recno < r ? -1 : recno > r ? 1 : 0;
}

uint32_t TagTree::descend(std::string_view key, uint32_t recno, std::vector<Step>* path) {
  store_.trim();
  uint32_t offset = header_.root;
  for (int depth = 0;; ++depth) {
    if (depth > 64) throw_damaged(store_.file().name(), offset, "tree deeper than 64 levels");
    const Node& n = node(offset);
    if (n.leaf) return offset;
    // The first child whose last entry is not below the target; the last child otherwise.
    size_t lo = 0, hi = n.count();
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if (compare(key, recno, n, mid) > 0) lo = mid + 1;
      else hi = mid;
    }
    if (lo == n.count()) lo = n.count() - 1;
    if (path) path->push_back({offset, lo});
    offset = n.children[lo];
  }
}

namespace {

size_t leaf_lower(const Node& n, std::string_view key, uint32_t recno, uint16_t klen) {
  size_t lo = 0, hi = n.count();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    int c = key.compare(n.key(mid, klen));
    bool below = c > 0 || (c == 0 && recno > n.recnos[mid]);
    if (below) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

}  // namespace

std::optional<IndexEntry> TagTree::lower_bound(std::string_view key, uint32_t recno) {
  uint32_t offset = descend(key, recno, nullptr);
  for (int hops = 0; offset != NO_NODE && hops < 2; ++hops) {
    const Node& n = node(offset);
    size_t i = hops == 0 ? leaf_lower(n, key, recno, header_.key_length) : 0;
    if (i < n.count()) return entry(n, i);
    offset = n.right;
  }
  return std::nullopt;
}

std::optional<IndexEntry> TagTree::floor(std::string_view key, uint32_t recno) {
  uint32_t offset = descend(key, recno, nullptr);
  const Node* n = &node(offset);
  size_t i = leaf_lower(*n, key, recno, header_.key_length);
  if (i < n->count() && compare(key, recno, *n, i) == 0) return entry(*n, i);
  if (i > 0) return entry(*n, i - 1);
  // Everything in this leaf is above the target: the answer is the left neighbour's last.
  for (int hops = 0; n->left != NO_NODE && hops < 2; ++hops) {
    n = &node(n->left);
    if (n->count() > 0) return entry(*n, n->count() - 1);
  }
  return std::nullopt;
}

std::optional<IndexEntry> TagTree::first() { return lower_bound(std::string_view(), 0); }

std::optional<IndexEntry> TagTree::last() {
  return floor(std::string(header_.key_length, '\xFF'), 0xFFFFFFFFu);
}

// After the last record number of a key comes the next key of the same length: the last
// byte that can grow grows, the bytes after it start again from zero.
std::optional<IndexEntry> TagTree::next(const IndexEntry& e) {
  if (e.recno != 0xFFFFFFFFu) return lower_bound(e.key, e.recno + 1);
  std::string k = e.key;
  size_t i = k.size();
  while (i > 0 && uint8_t(k[i - 1]) == 0xFF) k[--i] = '\0';
  if (i == 0) return std::nullopt;
  k[i - 1] = char(uint8_t(k[i - 1]) + 1);
  return lower_bound(k, 0);
}

std::optional<IndexEntry> TagTree::prev(const IndexEntry& e) {
  if (e.recno != 0) return floor(e.key, e.recno - 1);
  std::string k = e.key;
  size_t i = k.size();
  while (i > 0 && k[i - 1] == '\0') k[--i] = '\xFF';
  if (i == 0) return std::nullopt;
  k[i - 1] = char(uint8_t(k[i - 1]) - 1);
  return floor(k, 0xFFFFFFFFu);
}

std::optional<IndexEntry> TagTree::first_with_prefix(std::string_view prefix) {
  std::string k(prefix.substr(0, header_.key_length));
  size_t n = k.size();
  k.resize(header_.key_length, '\0');
  auto e = lower_bound(k, 0);
  if (e && e->key.compare(0, n, k, 0, n) == 0) return e;
  return std::nullopt;
}

std::optional<IndexEntry> TagTree::last_with_prefix(std::string_view prefix) {
  std::string k(prefix.substr(0, header_.key_length));
  size_t n = k.size();
  k.resize(header_.key_length, '\xFF');
  auto e = floor(k, 0xFFFFFFFFu);
  if (e && e->key.compare(0, n, k, 0, n) == 0) return e;
  return std::nullopt;
}

bool TagTree::contains(std::string_view key, uint32_t recno) {
  auto e = lower_bound(key, recno);
  return e && e->recno == recno && e->key == key;
}

void TagTree::insert(std::string_view key, uint32_t recno) {
  if (key.size() != header_.key_length) throw std::logic_error("key of the wrong length");
  std::vector<Step> path;
  Node n = node(descend(key, recno, &path));
  size_t i = leaf_lower(n, key, recno, header_.key_length);
  if (i < n.count() && compare(key, recno, n, i) == 0) return;
  n.keys.insert(i * header_.key_length, key);
  n.recnos.insert(n.recnos.begin() + i, recno);
  update(path, path.size(), std::move(n));
}

bool TagTree::remove(std::string_view key, uint32_t recno) {
  if (key.size() != header_.key_length) return false;
  std::vector<Step> path;
  Node n = node(descend(key, recno, &path));
  size_t i = leaf_lower(n, key, recno, header_.key_length);
  if (i >= n.count() || compare(key, recno, n, i) != 0) return false;
  n.keys.erase(i * header_.key_length, header_.key_length);
  n.recnos.erase(n.recnos.begin() + i);
  update(path, path.size(), std::move(n));
  return true;
}

std::vector<Node> TagTree::split(Node n) {
  const uint16_t klen = header_.key_length;
  auto piece = [&](size_t from, size_t to) {
    Node p;
    p.leaf = n.leaf;
    p.keys = n.keys.substr(from * klen, (to - from) * klen);
    p.recnos.assign(n.recnos.begin() + from, n.recnos.begin() + to);
    if (!n.leaf) p.children.assign(n.children.begin() + from, n.children.begin() + to);
    return p;
  };
  auto fits = [&](const Node& p) {
    return p.leaf ? leaf_fits(p, shape()) : p.count() <= interior_capacity(klen);
  };
  std::vector<Node> pieces;
  if (fits(n)) {
    pieces.push_back(std::move(n));
  } else {
    // Two halves as even as they can be; when no two-way split fits (long keys that lose their
    // shared prefixes), as many nodes as needed, each filled in turn.
    size_t count = n.count();
    for (size_t d = 0; d < count && pieces.empty(); ++d) {
      for (size_t mid : {count / 2 + d, count / 2 - std::min(d, count / 2)}) {
        if (mid == 0 || mid >= count) continue;
        Node a = piece(0, mid), b = piece(mid, count);
        if (fits(a) && fits(b)) {
          pieces.push_back(std::move(a));
          pieces.push_back(std::move(b));
          break;
        }
      }
    }
    if (pieces.empty()) {
      size_t from = 0;
      while (from < count) {
        size_t to = from + 1;
        while (to < count && fits(piece(from, to + 1))) ++to;
        pieces.push_back(piece(from, to));
        from = to;
      }
    }
    pieces[0].offset = n.offset;
    pieces[0].left = n.left;
    pieces.back().right = n.right;
    for (size_t k = 1; k < pieces.size(); ++k) pieces[k].offset = store_.allocate();
    for (size_t k = 0; k + 1 < pieces.size(); ++k) {
      pieces[k].right = pieces[k + 1].offset;
      pieces[k + 1].left = pieces[k].offset;
    }
    if (n.right != NO_NODE) {
      Node r = node(n.right);
      r.left = pieces.back().offset;
      store_.put(r, shape());
    }
  }
  return pieces;
}

// Stores node n found at depth (0 = root) of path after a change, and carries the change up:
// an emptied node leaves its parent, an overfull one splits into new siblings, and a changed
// last entry becomes the parent's key for it.
void TagTree::update(std::vector<Step>& path, size_t depth, Node n) {
  const uint16_t klen = header_.key_length;
  if (depth > 0 && n.count() == 0) {
    if (n.left != NO_NODE) {
      Node l = node(n.left);
      l.right = n.right;
      store_.put(l, shape());
    }
    if (n.right != NO_NODE) {
      Node r = node(n.right);
      r.left = n.left;
      store_.put(r, shape());
    }
    store_.release(n.offset);
    Node parent = node(path[depth - 1].node);
    size_t i = path[depth - 1].index;
    parent.keys.erase(i * klen, klen);
    parent.recnos.erase(parent.recnos.begin() + i);
    parent.children.erase(parent.children.begin() + i);
    update(path, depth - 1, std::move(parent));
    return;
  }
  n.root = false;
  std::vector<Node> pieces = split(std::move(n));
  if (depth == 0) {
    if (pieces.size() == 1) {
      Node& r = pieces[0];
      if (!r.leaf && r.count() == 0) r.leaf = true;
      if (!r.leaf && r.count() == 1) {
        // A root with one child hands the root over to it.
        Node child = node(r.children[0]);
        child.root = true;
        store_.put(child, shape());
        store_.release(r.offset);
        set_root(child.offset);
        return;
      }
      r.root = true;
      store_.put(r, shape());
      return;
    }
    Node root;
    root.leaf = false;
    root.root = true;
    root.offset = store_.allocate();
    for (Node& p : pieces) {
      store_.put(p, shape());
      root.keys.append(p.key(p.count() - 1, klen));
      root.recnos.push_back(p.recnos.back());
      root.children.push_back(p.offset);
    }
    store_.put(root, shape());
    set_root(root.offset);
    return;
  }
  for (Node& p : pieces) store_.put(p, shape());
  Node parent = node(path[depth - 1].node);
  size_t i = path[depth - 1].index;
  bool changed = pieces.size() > 1;
  const Node& first = pieces[0];
  std::string_view last_key = first.key(first.count() - 1, klen);
  if (parent.key(i, klen) != last_key || parent.recnos[i] != first.recnos.back()) {
    parent.keys.replace(i * klen, klen, last_key);
    parent.recnos[i] = first.recnos.back();
    changed = true;
  }
  for (size_t k = 1; k < pieces.size(); ++k) {
    const Node& p = pieces[k];
    parent.keys.insert((i + k) * klen, p.key(p.count() - 1, klen));
    parent.recnos.insert(parent.recnos.begin() + i + k, p.recnos.back());
    parent.children.insert(parent.children.begin() + i + k, p.offset);
  }
  if (changed) update(path, depth - 1, std::move(parent));
}

std::vector<uint32_t> TagTree::nodes() {
  store_.trim();
  std::vector<uint32_t> out;
  std::vector<uint32_t> level{header_.root};
  std::set<uint32_t> seen;
  while (!level.empty()) {
    std::vector<uint32_t> below;
    for (uint32_t off : level) {
      if (!seen.insert(off).second) throw_damaged(store_.file().name(), off, "node reached twice");
      out.push_back(off);
      // Not kept: the nodes of a large tree would fill the cache only to be released.
      const Node n = store_.peek(off, shape());
      if (!n.leaf) below.insert(below.end(), n.children.begin(), n.children.end());
    }
    level = std::move(below);
  }
  return out;
}

void TagTree::build(const std::vector<IndexEntry>& sorted) {
  size_t i = 0;
  build([&]() -> std::optional<std::pair<std::string_view, uint32_t>> {
    if (i == sorted.size()) return std::nullopt;
    const IndexEntry& e = sorted[i++];
    return std::pair<std::string_view, uint32_t>(e.key, e.recno);
  });
}

void TagTree::build(const BulkSource& next) {
  store_.begin_batch();
  try {
    build_levels(next);
  } catch (...) {
    store_.end_batch();
    throw;
  }
  store_.end_batch();
}

namespace {

// The nodes of one level of a bulk build, allocated one after another as they are begun and
// written as soon as the next one is begun (which gives the right sibling), so that no level is
// held whole; what the level above needs of each node (its last entry and offset) is kept.
class LevelWriter {
 public:
  LevelWriter(NodeStore& store, KeyShape shape, bool leaf) : store_(store), shape_(shape), leaf_(leaf) {}
  Node& begin() {
    uint32_t offset = store_.allocate();
    if (open_) put(offset);
    node_ = Node();
    node_.leaf = leaf_;
    node_.offset = offset;
    node_.left = previous_;
    open_ = true;
    return node_;
  }
  Node& current() { return node_; }
  // Writes the last node, as the root when it is the level's only one.
  void end() {
    if (written_ == 0) node_.root = true;
    put(NO_NODE);
  }
  size_t written() const { return written_; }
  uint32_t last_offset() const { return previous_; }
  // Of node i: its last key and record number, and its offset.
  std::string_view last_key(size_t i) const {
    return std::string_view(last_keys_).substr(i * shape_.length, shape_.length);
  }
  uint32_t last_recno(size_t i) const { return last_recnos_[i]; }
  uint32_t offset(size_t i) const { return offsets_[i]; }

 private:
  void put(uint32_t right) {
    node_.right = right;
    store_.put(node_, shape_);
    if (node_.count()) last_keys_.append(node_.key(node_.count() - 1, shape_.length));
    else last_keys_.append(shape_.length, shape_.pad);  // the empty tree's one leaf
    last_recnos_.push_back(node_.count() ? node_.recnos.back() : 0);
    offsets_.push_back(node_.offset);
    previous_ = node_.offset;
    ++written_;
    open_ = false;
  }
  NodeStore& store_;
  KeyShape shape_;
  bool leaf_;
  Node node_;
  bool open_ = false;
  uint32_t previous_ = NO_NODE;
  size_t written_ = 0;
  std::string last_keys_;
  std::vector<uint32_t> last_recnos_;
  std::vector<uint32_t> offsets_;
};

}  // namespace

void TagTree::build_levels(const BulkSource& next) {
  const uint16_t klen = header_.key_length;
  for (uint32_t off : nodes()) store_.release(off);
  // Leaves filled in turn, then each interior level over the one below, left to right; every
  // level's nodes are linked as siblings.
  auto below = std::make_unique<LevelWriter>(store_, shape(), true);
  size_t stored = 0;  // key bytes the leaf being filled stores
  uint32_t widest = 0;
  below->begin();
  while (auto e = next()) {
    auto [key, recno] = *e;
    if (key.size() != klen) throw std::logic_error("key of the wrong length");
    Node* cur = &below->current();
    std::string_view prev = cur->count() ? cur->key(cur->count() - 1, klen) : std::string_view();
    size_t s = leaf_stored_bytes(prev, key, shape());
    uint32_t w = std::max(widest, recno);
    if (cur->count() > 0 &&
        (cur->count() + 1) * leaf_entry_bytes(w, klen) + stored + s > NODE_SIZE - 24) {
      cur = &below->begin();
      stored = 0;
      s = leaf_stored_bytes(std::string_view(), key, shape());
      w = recno;
    }
    cur->keys.append(key);
    cur->recnos.push_back(recno);
    stored += s;
    widest = w;
  }
  below->end();
  const size_t cap = interior_capacity(klen);
  while (below->written() > 1) {
    auto above = std::make_unique<LevelWriter>(store_, shape(), false);
    for (size_t k = 0; k < below->written(); k += cap) {
      Node& p = above->begin();
      for (size_t j = k; j < std::min(below->written(), k + cap); ++j) {
        p.keys.append(below->last_key(j));
        p.recnos.push_back(below->last_recno(j));
        p.children.push_back(below->offset(j));
      }
    }
    above->end();
    below = std::move(above);
  }
  set_root(below->last_offset());
}

std::vector<IndexEntry> TagTree::entries() {
  store_.trim();
  std::vector<IndexEntry> out;
  uint32_t offset = header_.root;
  for (int depth = 0; !node(offset).leaf; ++depth) {
    if (depth > 64) throw_damaged(store_.file().name(), offset, "tree deeper than 64 levels");
    offset = node(offset).children[0];
  }
  std::set<uint32_t> seen;
  while (offset != NO_NODE) {
    if (!seen.insert(offset).second)
      throw_damaged(store_.file().name(), offset, "leaf chain loops");
    const Node& n = node(offset);
    if (!n.leaf) throw_damaged(store_.file().name(), offset, "interior node in the leaf chain");
    for (size_t i = 0; i < n.count(); ++i) out.push_back(entry(n, i));
    offset = n.right;
  }
  return out;
}

size_t TagTree::check() {
  store_.trim();
  const std::string& file = store_.file().name();
  const uint16_t klen = header_.key_length;
  std::vector<uint32_t> level{header_.root};
  std::set<uint32_t> seen;
  size_t keys = 0;
  bool first_level = true;
  while (!level.empty()) {
    std::vector<uint32_t> below;
    std::optional<IndexEntry> previous;
    bool leaves = node(level[0]).leaf;
    for (size_t k = 0; k < level.size(); ++k) {
      uint32_t off = level[k];
      if (!seen.insert(off).second) throw_damaged(file, off, "node reached twice");
      const Node& n = node(off);
      if (n.leaf != leaves) throw_damaged(file, off, "leaves at different depths");
      if (n.root != first_level) throw_damaged(file, off, "root flag");
      uint32_t want_left = k ? level[k - 1] : NO_NODE;
      uint32_t want_right = k + 1 < level.size() ? level[k + 1] : NO_NODE;
      if (n.left != want_left || n.right != want_right)
        throw_damaged(file, off, "sibling links");
      if (n.count() == 0 && !first_level) throw_damaged(file, off, "empty node");
      for (size_t i = 0; i < n.count(); ++i) {
        IndexEntry e = entry(n, i);
        if (previous && !(previous->key < e.key ||
                          (previous->key == e.key && previous->recno < e.recno)))
          throw_damaged(file, off, "keys out of order");
        previous = e;
        if (!n.leaf) {
          const Node& c = node(n.children[i]);
          if (c.count() == 0 || c.key(c.count() - 1, klen) != e.key || c.recnos.back() != e.recno)
            throw_damaged(file, off, "interior key differs from the last key below it");
          below.push_back(n.children[i]);
        }
      }
      if (n.leaf) keys += n.count();
    }
    level = std::move(below);
    first_level = false;
  }
  return keys;
}

}  // namespace runtime::index
