#include "qrtool/qr/qr_symbol.h"

#include <cstring>

#include "qrtool/qr/mask.h"
#include "qrtool/qr/matrix.h"
#include "qrtool/qr/reed_solomon.h"
#include "qrtool/qr/segments.h"
#include "qrtool/qr/symbol_encoder.h"

namespace qr {

namespace {

void write_output(const ModuleMatrix& m, unsigned char* out) {
  const int n = m.size;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      if (!(m.cell[r][c] & (kFunctionDark | kMasked))) continue;
      const int k = r * n + c;
      out[k >> 3] = static_cast<unsigned char>(out[k >> 3] | (0x80 >> (k & 7)));
    }
  }
}

}  // namespace

int encode_symbol(int level, int version, const char* text, int length, unsigned char* out,
                  EncoderState* state) {
  if (out) std::memset(out, 0, QR_MATRIX_BYTES);
  state->level = level;
  state->mask = -1;
  state->version = 0;
  state->smallest_version = 0;
  state->total_codewords = 0;
  state->matrix.size = 0;
  if (!out || !text || level < 0 || level >= kLevelCount || version > kMaxVersion) return -1;
  if (length < 1) length = static_cast<int>(strnlen(text, kMaxInputLength + 1));
  if (length < 1 || length > kMaxInputLength) return -1;

  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  if (!choose_version(bytes, length, version, state)) return -1;
  const VersionInfo& info = version_info(state->version);
  add_terminator_and_padding(info.data_codewords[level], &state->bits);
  state->total_codewords = info.total_codewords;
  add_ec_and_interleave(state->bits.bytes, state->version, level, state->codewords);

  draw_function_patterns(state->version, &state->matrix);
  place_codewords(state->codewords, state->total_codewords, &state->matrix);
  state->mask = choose_mask(level, &state->matrix);
  write_output(state->matrix, out);
  return state->matrix.size;
}

}  // namespace qr

int qr_encode_symbol(int level, int version, const char* text, int length, unsigned char* out) {
  qr::EncoderState state;
  return qr::encode_symbol(level, version, text, length, out, &state);
}
