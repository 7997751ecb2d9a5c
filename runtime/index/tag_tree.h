// The B-tree of one tag over the nodes of an index file: entries of a fixed-length byte key and
// a record number, ordered by key and then record number (a descending tag stores its keys in
// the same ascending order and is read backwards).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/index/block_file.h"
#include "runtime/index/compact_format.h"

namespace runtime::index {

struct IndexEntry {
  std::string key;
  uint32_t recno = 0;
  bool operator==(const IndexEntry&) const = default;
};

// The nodes of one file, decoded once and kept; allocation of new nodes. Every tag of a
// compound file shares its file's store.
class NodeStore {
 public:
  explicit NodeStore(BlockFile& file) : file_(file) {}
  BlockFile& file() { return file_; }
  const Node& get(uint32_t offset, KeyShape shape);
  // The node as get gives it, not kept when it was not cached (a walk over a whole tree).
  Node peek(uint32_t offset, KeyShape shape);
  void put(const Node& node, KeyShape shape);
  uint32_t allocate();
  // Zeroed room for a tag header at the end of the file (headers need two adjacent nodes).
  uint32_t allocate_header();
  void release(uint32_t offset);
  // Between begin_batch and end_batch, put() collects the nodes and end_batch writes them in
  // runs of adjacent nodes (a bulk build writes tens of thousands).
  void begin_batch() { batching_ = true; }
  void end_batch();
  // Drops the cache when it has grown large; only between operations, while no node is held.
  void trim();
  // Forgets every cached node (another process changed the file).
  void forget();

 private:
  struct Cached {
    Node node;
    uint16_t key_length;
  };
  Node read(uint32_t offset, KeyShape shape);
  uint32_t allocate_at_end();
  void write_batch();
  BlockFile& file_;
  std::unordered_map<uint32_t, Cached> cache_;
  std::vector<uint32_t> free_;
  uint64_t end_ = 0;  // end of the file as allocated; 0: not known yet
  bool batching_ = false;
  std::vector<std::pair<uint32_t, std::string>> batch_;
};

class TagTree {
 public:
  // header_offset: where the tag's 1024-byte header lies.
  TagTree(NodeStore& store, uint32_t header_offset, TagHeader header, char pad);

  const TagHeader& header() const { return header_; }
  uint32_t header_offset() const { return header_offset_; }
  KeyShape shape() const { return {header_.key_length, pad_}; }
  // Rereads the header from the file (another process may have moved the root).
  void reload_header();

  // Writes an empty tag: its header and one empty root leaf at a freshly allocated node.
  static void write_empty(NodeStore& store, uint32_t header_offset, TagHeader& header, char pad);

  void insert(std::string_view key, uint32_t recno);
  bool remove(std::string_view key, uint32_t recno);
  bool contains(std::string_view key, uint32_t recno);

  // First entry >= (key, recno); last entry <= (key, recno).
  std::optional<IndexEntry> lower_bound(std::string_view key, uint32_t recno);
  std::optional<IndexEntry> floor(std::string_view key, uint32_t recno);
  std::optional<IndexEntry> first();
  std::optional<IndexEntry> last();
  std::optional<IndexEntry> next(const IndexEntry& e);
  std::optional<IndexEntry> prev(const IndexEntry& e);
  // First entry whose key begins with prefix (for an empty prefix, the first entry).
  std::optional<IndexEntry> first_with_prefix(std::string_view prefix);
  std::optional<IndexEntry> last_with_prefix(std::string_view prefix);

  // Replaces the whole tree by the given entries, sorted; the old nodes are released.
  void build(const std::vector<IndexEntry>& sorted);
  // The same from entries handed out one by one in order until next gives nothing (a bulk
  // build merges them from its sort as it goes).
  using BulkSource = std::function<std::optional<std::pair<std::string_view, uint32_t>>()>;
  void build(const BulkSource& next);
  // Every entry in order.
  std::vector<IndexEntry> entries();
  // Walks the whole tree and checks what a reader relies on: key order within and across
  // nodes, interior keys equal to the last key below them, sibling links, equal leaf depth, no
  // node reached twice. Throws IndexError 114 on the first fault; returns the number of keys.
  size_t check();
  // Every node of the tree (for releasing them).
  std::vector<uint32_t> nodes();

 private:
  struct Step {
    uint32_t node;
    size_t index;
  };
  const Node& node(uint32_t offset) { return store_.get(offset, shape()); }
  int compare(std::string_view key, uint32_t recno, const Node& n, size_t i) const;
  // Descends to the leaf that holds (key, recno) or would hold it; path gets the interior steps.
  uint32_t descend(std::string_view key, uint32_t recno, std::vector<Step>* path);
  void update(std::vector<Step>& path, size_t depth, Node n);
  void build_levels(const BulkSource& next);
  std::vector<Node> split(Node n);
  void set_root(uint32_t offset);
  void write_header();
  IndexEntry entry(const Node& n, size_t i) const {
    return {std::string(n.key(i, header_.key_length)), n.recnos[i]};
  }

  NodeStore& store_;
  uint32_t header_offset_;
  TagHeader header_;
  char pad_;
};

}  // namespace runtime::index
