#include "qrtool/codec/compression.h"

#include <lzma/LzmaDec.h>
#include <lzma/LzmaEnc.h>

#include <cstdlib>
#include <cstring>

#include "qrtool/base/error_state.h"

namespace {

constexpr UInt32 kDictionarySize = 0x20000;
constexpr size_t kLengthField = 2;
constexpr size_t kMaxPayload = 0xFFFF;
// lc/lp/pb byte (pb * 5 + lp) * 9 + lc = 93, then the dictionary size, little-endian.
constexpr Byte kProperties[LZMA_PROPS_SIZE] = {0x5D, 0x00, 0x00, 0x02, 0x00};

void* sdk_alloc(void*, size_t size) { return size ? std::malloc(size) : nullptr; }
void sdk_free(void*, void* address) { std::free(address); }
ISzAlloc kAllocator = {sdk_alloc, sdk_free};

}  // namespace

size_t frame_bound(size_t text_length) {
  const size_t payload = text_length + 4;
  return payload + payload / 3 + 130;
}

int compress_payload(const unsigned char* payload, size_t length, unsigned char* out_tail,
                     size_t* capacity) {
  if (!payload || !out_tail || !capacity) return set_error_message(ERROR_COMPRESSION, "Compression error. ");
  if (length > kMaxPayload || *capacity < kLengthField) {
    return set_error_message(ERROR_COMPRESSION, "Compression error. ");
  }
  // The same settings as the SDK's one-call compressor at level 9 with these parameters.
  CLzmaEncProps props;
  LzmaEncProps_Init(&props);
  props.level = 9;
  props.dictSize = kDictionarySize;
  props.lc = 3;
  props.lp = 0;
  props.pb = 2;
  props.fb = 32;
  props.numThreads = 1;
  Byte encoded_props[LZMA_PROPS_SIZE];
  SizeT props_size = LZMA_PROPS_SIZE;
  SizeT stream_size = *capacity - kLengthField;
  const SRes result = LzmaEncode(out_tail + kLengthField, &stream_size, payload, length, &props,
                                 encoded_props, &props_size, 0, nullptr, &kAllocator, &kAllocator);
  // The frame carries no properties: the decoder assumes these, so the encoder must have used them.
  if (result != SZ_OK || props_size != LZMA_PROPS_SIZE ||
      std::memcmp(encoded_props, kProperties, LZMA_PROPS_SIZE) != 0) {
    return set_error_message(ERROR_COMPRESSION, "Compression error. ");
  }
  out_tail[0] = static_cast<unsigned char>(length & 0xFF);
  out_tail[1] = static_cast<unsigned char>(length >> 8);
  *capacity = kLengthField + stream_size;
  return 0;
}

int decompress_payload(const unsigned char* tail, size_t length, unsigned char** out_bytes,
                       size_t* out_length) {
  if (!tail || length < kLengthField) {
    return set_error_message(ERROR_COMPRESSION, "Invalid compressed data. ");
  }
  if (!out_bytes) return set_error_message(ERROR_NULL_POINTER, "Base32hex pointer cannot be NULL.");
  const size_t size = tail[0] | (static_cast<size_t>(tail[1]) << 8);
  auto* bytes = static_cast<unsigned char*>(std::malloc(size + 1));
  if (!bytes) return set_error_message(ERROR_IO, "Not enough memory. ");
  SizeT decoded = size;
  SizeT consumed = length - kLengthField;
  ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
  const SRes result = LzmaDecode(bytes, &decoded, tail + kLengthField, &consumed, kProperties,
                                 LZMA_PROPS_SIZE, LZMA_FINISH_ANY, &status, &kAllocator);
  int code = 0;
  if (result == SZ_ERROR_INPUT_EOF || (result == SZ_OK && decoded != size)) {
    code = set_error_message(ERROR_BAD_FORMAT, "Payload length does not match the frame. ");
  } else if (result != SZ_OK) {
    code = set_error_message(ERROR_COMPRESSION, "Decompression error. ");
  }
  if (code) {
    std::free(bytes);
    return code;
  }
  bytes[size] = 0;
  *out_bytes = bytes;
  if (out_length) *out_length = size;
  return 0;
}
