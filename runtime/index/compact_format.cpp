// Compact index format: the header of a tag and its 512-byte nodes.
//
// All integers are little-endian except the record numbers and child pointers of interior
// nodes, which are big-endian. Offsets of nodes and headers are byte offsets in the file,
// multiples of 512.
//
// Tag header (1024 bytes; at offset 0 of a single .idx file, at the offset its tag directory
// entry gives in a compound .cdx file):
//
//   OFFSET SIZE DESCRIPTION
//        0    4 offset of the root node
//        4    4 offset of the free node list, 0xFFFFFFFF when none (we keep none on disk)
//        8    4 change counter, bumped by every writer, read by others to drop cached nodes
//       12    2 key length, 1..240 (10 for the tag directory)
//       14    1 options: 0x01 unique, 0x08 FOR clause, 0x20 compact, 0x40 compound,
//                 0x80 tag directory of a compound file
//       15    1 signature, 1
//       16  484 zero
//      500    2 zero
//      502    2 order: 0 ascending, 1 descending (keys are stored ascending either way)
//      504    2 position of the FOR expression in the pool
//      506    2 length of the FOR expression with its zero byte
//      508    2 position of the key expression in the pool, 0
//      510    2 length of the key expression with its zero byte
//      512  512 expression pool: key expression, zero, FOR expression, zero
//
// Interior node (512 bytes):
//
//   OFFSET SIZE DESCRIPTION
//        0    2 attributes: 0 interior, +1 root
//        2    2 number of entries, >= 1
//        4    4 left sibling on the same level, 0xFFFFFFFF when none
//        8    4 right sibling, 0xFFFFFFFF when none
//       12  500 entries of key length + 8 bytes: the key, full length; the record number
//                 (big-endian); the child node's offset (big-endian). Key and record number
//                 are those of the last entry below the child.
//
// Leaf node (512 bytes):
//
//   OFFSET SIZE DESCRIPTION
//        0    2 attributes: 2 leaf, +1 root
//        2    2 number of keys
//        4    4 left sibling, 0xFFFFFFFF when none
//        8    4 right sibling, 0xFFFFFFFF when none
//       12    2 free bytes of the 488 from offset 24
//       14    4 record number mask
//       18    1 duplicate count mask
//       19    1 trailing count mask
//       20    1 bits of the record number
//       21    1 bits of the duplicate count
//       22    1 bits of the trailing count
//       23    1 bytes of one entry (record number, duplicate and trailing count)
//       24  488 entries from offset 24 upwards; key bytes from offset 511 downwards
//
// A leaf entry is an integer of "bytes of one entry" bytes, little-endian: the record number in
// its low bits, the duplicate count above it, the trailing count above that. The duplicate
// count is the number of leading bytes the key shares with the previous key of the node (0 for
// the first), the trailing count the number of pad bytes (blanks for character keys, zero bytes
// for the others) at its end. The remaining bytes of the key are stored back to back from the
// end of the node, the first key's last byte at offset 511.
#include "runtime/index/compact_format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "runtime/index/index_error.h"

namespace runtime::index {

namespace {

constexpr size_t LEAF_AREA = NODE_SIZE - 24;
constexpr size_t INTERIOR_AREA = NODE_SIZE - 12;
constexpr uint8_t SIGNATURE = 1;

enum Attribute : uint16_t { kAttrRoot = 1, kAttrLeaf = 2 };

struct LeafBits {
  unsigned recno, dup, trail, bytes;
};

unsigned bits_for(uint32_t value) { return std::max(1u, unsigned(std::bit_width(value))); }

// The duplicate and trailing counts need the bits of the key length; the record number takes
// what the widest record number of the node needs, and then the rest of the last byte.
LeafBits leaf_bits_for(uint32_t widest, uint16_t key_length) {
  LeafBits b;
  b.dup = b.trail = bits_for(key_length);
  b.bytes = (bits_for(widest) + b.dup + b.trail + 7) / 8;
  b.recno = b.bytes * 8 - b.dup - b.trail;
  if (b.recno > 32) b.recno = 32;
  return b;
}

LeafBits leaf_bits(const Node& node, uint16_t key_length) {
  uint32_t widest = 0;
  for (uint32_t r : node.recnos) widest = std::max(widest, r);
  return leaf_bits_for(widest, key_length);
}

size_t trailing_pad(std::string_view key, char pad) {
  size_t n = 0;
  while (n < key.size() && key[key.size() - 1 - n] == pad) ++n;
  return n;
}

size_t common_prefix(std::string_view a, std::string_view b) {
  size_t n = 0;
  while (n < a.size() && a[n] == b[n]) ++n;
  return n;
}

struct Packed {
  size_t dup, trail;
};

// The trailing count first, then as many shared leading bytes as the rest of the key has.
Packed pack_key(std::string_view prev, std::string_view key, KeyShape shape) {
  size_t trail = trailing_pad(key, shape.pad);
  size_t dup = prev.empty() ? 0 : std::min(common_prefix(key, prev), key.size() - trail);
  return {dup, trail};
}

Packed pack_entry(const Node& node, size_t i, KeyShape shape) {
  return pack_key(i ? node.key(i - 1, shape.length) : std::string_view(), node.key(i, shape.length),
                  shape);
}

}  // namespace

std::string encode_header(const TagHeader& h) {
  std::string out(HEADER_SIZE, '\0');
  auto* p = reinterpret_cast<uint8_t*>(out.data());
  put_le32(p + 0, h.root);
  put_le32(p + 4, NO_NODE);
  put_le32(p + 8, h.version);
  put_le16(p + 12, h.key_length);
  p[14] = h.options;
  p[15] = SIGNATURE;
  put_le16(p + 502, h.descending ? 1 : 0);
  size_t key_len = h.key_expression.size() + 1;
  size_t for_len = h.for_expression.size() + 1;
  if (key_len + for_len > EXPRESSION_POOL_SIZE)
    throw std::logic_error("index expressions longer than the header's pool");
  put_le16(p + 504, uint16_t(key_len));
  put_le16(p + 506, uint16_t(for_len));
  put_le16(p + 508, 0);
  put_le16(p + 510, uint16_t(key_len));
  std::memcpy(p + 512, h.key_expression.data(), h.key_expression.size());
  std::memcpy(p + 512 + key_len, h.for_expression.data(), h.for_expression.size());
  return out;
}

namespace {

std::string pool_text(const uint8_t* pool, size_t pos, size_t len, const std::string& file,
                      uint64_t offset, const char* which) {
  if (len == 0) return {};
  if (pos + len > EXPRESSION_POOL_SIZE || pool[pos + len - 1] != 0)
    throw_damaged(file, offset, std::string(which) + " expression outside its pool");
  std::string text(reinterpret_cast<const char*>(pool + pos), len - 1);
  if (text.find('\0') != std::string::npos)
    throw_damaged(file, offset, std::string(which) + " expression holds a zero byte");
  return text;
}

}  // namespace

TagHeader decode_header(const uint8_t* p, const std::string& file, uint64_t offset) {
  TagHeader h;
  h.root = get_le32(p + 0);
  h.version = get_le32(p + 8);
  h.key_length = get_le16(p + 12);
  h.options = p[14];
  if (!(h.options & kOptionCompact)) throw_damaged(file, offset + 14, "not a compact index");
  if (h.key_length < 1 || h.key_length > MAX_KEY_LENGTH)
    throw_damaged(file, offset + 12, "key length " + std::to_string(h.key_length));
  if (h.root == NO_NODE || h.root % NODE_SIZE != 0)
    throw_damaged(file, offset, "root node offset " + std::to_string(h.root));
  uint16_t order = get_le16(p + 502);
  if (order > 1) throw_damaged(file, offset + 502, "order flag " + std::to_string(order));
  h.descending = order == 1;
  const uint8_t* pool = p + 512;
  h.key_expression = pool_text(pool, get_le16(p + 508), get_le16(p + 510), file, offset + 508, "key");
  h.for_expression = pool_text(pool, get_le16(p + 504), get_le16(p + 506), file, offset + 504, "FOR");
  if (!h.for_expression.empty() != bool(h.options & kOptionFor))
    throw_damaged(file, offset + 14, "FOR flag and FOR expression disagree");
  return h;
}

size_t leaf_entry_bytes(uint32_t widest_recno, uint16_t key_length) {
  return leaf_bits_for(widest_recno, key_length).bytes;
}

size_t leaf_stored_bytes(std::string_view prev, std::string_view key, KeyShape shape) {
  Packed e = pack_key(prev, key, shape);
  return shape.length - e.dup - e.trail;
}

size_t leaf_bytes(const Node& node, KeyShape shape) {
  LeafBits b = leaf_bits(node, shape.length);
  size_t total = node.count() * b.bytes;
  for (size_t i = 0; i < node.count(); ++i) {
    Packed e = pack_entry(node, i, shape);
    total += shape.length - e.dup - e.trail;
  }
  return total;
}

bool leaf_fits(const Node& node, KeyShape shape) { return leaf_bytes(node, shape) <= LEAF_AREA; }

size_t interior_capacity(uint16_t key_length) { return INTERIOR_AREA / (key_length + 8u); }

void encode_node(const Node& node, KeyShape shape, uint8_t* out) {
  std::memset(out, 0, NODE_SIZE);
  uint16_t attr = (node.leaf ? kAttrLeaf : 0) | (node.root ? kAttrRoot : 0);
  put_le16(out + 0, attr);
  put_le16(out + 2, uint16_t(node.count()));
  put_le32(out + 4, node.left);
  put_le32(out + 8, node.right);
  const uint16_t klen = shape.length;
  if (!node.leaf) {
    if (node.count() > interior_capacity(klen) || node.children.size() != node.count())
      throw std::logic_error("interior node overfull");
    uint8_t* e = out + 12;
    for (size_t i = 0; i < node.count(); ++i, e += klen + 8) {
      std::memcpy(e, node.keys.data() + i * klen, klen);
      put_be32(e + klen, node.recnos[i]);
      put_be32(e + klen + 4, node.children[i]);
    }
    return;
  }
  LeafBits b = leaf_bits(node, klen);
  size_t used = node.count() * b.bytes;
  size_t key_end = NODE_SIZE;
  for (size_t i = 0; i < node.count(); ++i) {
    Packed e = pack_entry(node, i, shape);
    uint64_t v = uint64_t(node.recnos[i]) | uint64_t(e.dup) << b.recno |
                 uint64_t(e.trail) << (b.recno + b.dup);
    uint8_t* entry = out + 24 + i * b.bytes;
    for (unsigned k = 0; k < b.bytes; ++k) entry[k] = uint8_t(v >> (8 * k));
    size_t stored = klen - e.dup - e.trail;
    used += stored;
    if (used > LEAF_AREA) throw std::logic_error("leaf node overfull");
    key_end -= stored;
    std::memcpy(out + key_end, node.keys.data() + i * klen + e.dup, stored);
  }
  put_le16(out + 12, uint16_t(LEAF_AREA - used));
  put_le32(out + 14, b.recno >= 32 ? 0xFFFFFFFFu : (1u << b.recno) - 1);
  out[18] = uint8_t((1u << b.dup) - 1);
  out[19] = uint8_t((1u << b.trail) - 1);
  out[20] = uint8_t(b.recno);
  out[21] = uint8_t(b.dup);
  out[22] = uint8_t(b.trail);
  out[23] = uint8_t(b.bytes);
}

Node decode_node(const uint8_t* p, uint32_t offset, KeyShape shape, const std::string& file) {
  Node node;
  node.offset = offset;
  uint16_t attr = get_le16(p + 0);
  if (attr > 3) throw_damaged(file, offset, "node attributes " + std::to_string(attr));
  node.leaf = attr & kAttrLeaf;
  node.root = attr & kAttrRoot;
  size_t count = get_le16(p + 2);
  node.left = get_le32(p + 4);
  node.right = get_le32(p + 8);
  for (uint32_t link : {node.left, node.right})
    if (link != NO_NODE && link % NODE_SIZE != 0)
      throw_damaged(file, offset + 4, "sibling link " + std::to_string(link));
  const uint16_t klen = shape.length;
  node.keys.resize(count * klen);
  node.recnos.resize(count);
  if (!node.leaf) {
    if (count == 0 || count > interior_capacity(klen))
      throw_damaged(file, offset + 2, "interior node with " + std::to_string(count) + " keys");
    node.children.resize(count);
    const uint8_t* e = p + 12;
    for (size_t i = 0; i < count; ++i, e += klen + 8) {
      std::memcpy(node.keys.data() + i * klen, e, klen);
      node.recnos[i] = get_be32(e + klen);
      node.children[i] = get_be32(e + klen + 4);
      if (node.children[i] % NODE_SIZE != 0 || node.children[i] == NO_NODE ||
          node.children[i] < NODE_SIZE)
        throw_damaged(file, offset + 12 + i * (klen + 8), "child pointer");
    }
    return node;
  }
  size_t free_bytes = get_le16(p + 12);
  uint32_t recno_mask = get_le32(p + 14);
  unsigned rbits = p[20], dbits = p[21], tbits = p[22], bytes = p[23];
  if (bytes < 1 || bytes > 8 || rbits < 1 || rbits > 32 || dbits < 1 || dbits > 8 || tbits < 1 ||
      tbits > 8 || rbits + dbits + tbits > bytes * 8 ||
      recno_mask != (rbits == 32 ? 0xFFFFFFFFu : (1u << rbits) - 1) ||
      p[18] != (1u << dbits) - 1 || p[19] != (1u << tbits) - 1)
    throw_damaged(file, offset + 12, "leaf bit layout");
  if (count * bytes > LEAF_AREA) throw_damaged(file, offset + 2, "leaf key count");
  size_t used = count * bytes;
  size_t key_end = NODE_SIZE;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = p + 24 + i * bytes;
    uint64_t v = 0;
    for (unsigned k = 0; k < bytes; ++k) v |= uint64_t(entry[k]) << (8 * k);
    uint32_t recno = uint32_t(v & recno_mask);
    size_t dup = size_t(v >> rbits) & ((1u << dbits) - 1);
    size_t trail = size_t(v >> (rbits + dbits)) & ((1u << tbits) - 1);
    if (dup + trail > klen || (i == 0 && dup != 0))
      throw_damaged(file, offset + 24 + i * bytes, "leaf entry counts");
    size_t stored = klen - dup - trail;
    used += stored;
    if (used > LEAF_AREA) throw_damaged(file, offset + 24 + i * bytes, "leaf keys overrun");
    key_end -= stored;
    char* key = node.keys.data() + i * klen;
    if (dup) std::memcpy(key, key - klen, dup);
    std::memcpy(key + dup, p + key_end, stored);
    std::memset(key + dup + stored, shape.pad, trail);
    node.recnos[i] = recno;
  }
  // Only the keys' bounds matter for reading; a writer recomputes the free space.
  if (free_bytes > LEAF_AREA) throw_damaged(file, offset + 12, "leaf free space");
  return node;
}

}  // namespace runtime::index
