// The compact index format of one tag (a single .idx file, or one tag of a compound .cdx file):
// a 1024-byte header with the key and FOR expressions, and a B-tree of 512-byte nodes. The
// byte layout is described where it is parsed, in compact_format.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::index {

constexpr uint32_t NODE_SIZE = 512;
constexpr uint32_t HEADER_SIZE = 1024;
constexpr uint32_t NO_NODE = 0xFFFFFFFFu;
constexpr uint16_t MAX_KEY_LENGTH = 240;
// Key and FOR expression together, each with its terminating zero byte.
constexpr size_t EXPRESSION_POOL_SIZE = 512;

enum IndexOption : uint8_t {
  kOptionUnique = 0x01,
  kOptionFor = 0x08,
  kOptionCompact = 0x20,
  kOptionCompound = 0x40,
  kOptionStructure = 0x80,  // the tag directory of a compound file
};

struct TagHeader {
  uint32_t root = NO_NODE;
  uint32_t version = 0;  // bumped on every change, so that other processes drop cached nodes
  uint16_t key_length = 0;
  uint8_t options = kOptionCompact;
  bool descending = false;
  std::string key_expression;
  std::string for_expression;
};

// 1024 bytes. The expressions must fit the pool (checked by the caller).
std::string encode_header(const TagHeader& header);
// Checks every field; damage throws IndexError 114 naming file and offset.
TagHeader decode_header(const uint8_t* bytes, const std::string& file, uint64_t offset);

// One node, decoded. Keys are stored full length, one after another; an interior node's key and
// record number are those of the last entry below its child.
struct Node {
  uint32_t offset = NO_NODE;
  bool leaf = true;
  bool root = false;
  uint32_t left = NO_NODE;
  uint32_t right = NO_NODE;
  std::string keys;
  std::vector<uint32_t> recnos;
  std::vector<uint32_t> children;  // interior nodes only, one per entry

  size_t count() const { return recnos.size(); }
  std::string_view key(size_t i, uint16_t key_length) const {
    return std::string_view(keys).substr(i * key_length, key_length);
  }
};

// pad is the byte a key is filled with (blank for character keys, zero for the others); leaf
// compression leaves trailing pad bytes out.
struct KeyShape {
  uint16_t length;
  char pad;
};

// Bytes a leaf with these entries takes of the 488 its node offers.
size_t leaf_bytes(const Node& node, KeyShape shape);
bool leaf_fits(const Node& node, KeyShape shape);
// Parts of leaf_bytes, for filling a leaf key by key: the bytes of one entry when the widest
// record number is widest_recno, and the key bytes stored for key after prev (empty: first).
size_t leaf_entry_bytes(uint32_t widest_recno, uint16_t key_length);
size_t leaf_stored_bytes(std::string_view prev, std::string_view key, KeyShape shape);
size_t interior_capacity(uint16_t key_length);

// Writes the node into out (512 bytes). A leaf that does not fit is a logic error.
void encode_node(const Node& node, KeyShape shape, uint8_t* out);
// Checks every field and every count against the node's bounds; damage throws IndexError 114.
Node decode_node(const uint8_t* bytes, uint32_t offset, KeyShape shape, const std::string& file);

// Little-endian and big-endian fields of the format.
inline uint16_t get_le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t get_le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint32_t get_be32(const uint8_t* p) {
  return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}
inline void put_le16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void put_le32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void put_be32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[3 - i] = uint8_t(v >> (8 * i));
}

}  // namespace runtime::index
