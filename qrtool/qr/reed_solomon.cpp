#include "qrtool/qr/reed_solomon.h"

#include <cstring>

namespace qr {

void compute_ec_codewords(const uint8_t* data, int d, int n, uint8_t* ec) {
  // The division register of the block: each step consumes the leading cell and folds the
  // generator into the next n cells, so the register slides forward instead of being shifted.
  uint8_t reg[kMaxBlockCodewords + kMaxEcCodewords] = {};
  std::memcpy(reg, data, d);
  const GeneratorExponents& g = kGenerators[n];
  for (int step = 0; step < d; ++step) {
    const uint8_t lead = reg[step];
    if (lead == 0) continue;
    const int e = kField.log[lead];
    uint8_t* next = reg + step + 1;
    for (int j = 0; j < n; ++j) next[j] ^= kField.exp[(g[j] + e) % 255];
  }
  std::memcpy(ec, reg + d, n);
}

void add_ec_and_interleave(const uint8_t* data, int version, int level, uint8_t* out) {
  const BlockStructure& blocks = version_info(version).blocks[level];
  const int block_count = blocks.first.count + blocks.second.count;
  const int ec_count = blocks.first.total - blocks.first.data;
  const int short_data = blocks.first.data;

  const uint8_t* block_data[kMaxBlocks];
  uint8_t ec[kMaxBlocks][kMaxEcCodewords];
  const uint8_t* p = data;
  for (int b = 0; b < block_count; ++b) {
    const int d = b < blocks.first.count ? short_data : blocks.second.data;
    block_data[b] = p;
    compute_ec_codewords(p, d, ec_count, ec[b]);
    p += d;
  }

  int k = 0;
  for (int i = 0; i < short_data; ++i) {
    for (int b = 0; b < block_count; ++b) out[k++] = block_data[b][i];
  }
  // The second group's blocks hold one data codeword more; those come after the common rounds.
  for (int b = blocks.first.count; b < block_count; ++b) out[k++] = block_data[b][short_data];
  for (int i = 0; i < ec_count; ++i) {
    for (int b = 0; b < block_count; ++b) out[k++] = ec[b][i];
  }
}

}  // namespace qr
