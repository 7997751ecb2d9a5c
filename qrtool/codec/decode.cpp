#include "qrtool/codec/decode.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "qrtool/base/error_state.h"
#include "qrtool/codec/base32hex.h"
#include "qrtool/codec/compression.h"
#include "qrtool/codec/crc32.h"
#include "qrtool/codec/field_sequence.h"
#include "qrtool/codec/header.h"
#include "qrtool/codec/payload_characters.h"
#include "qrtool/codec/serialize.h"

namespace {

struct FreeBlock {
  void operator()(void* block) const { std::free(block); }
};
using Block = std::unique_ptr<unsigned char, FreeBlock>;

constexpr size_t kHeaderSize = 2;
constexpr size_t kChecksumSize = 4;

uint32_t little_endian32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

int decode_document(const char* text, size_t length, Document** out_document) {
  if (!out_document) return set_error_message(ERROR_NULL_POINTER, "Document cannot be NULL.");
  unsigned char* raw = nullptr;
  size_t count = 0;
  if (int status = base32hex_decode(text, length, &raw, &count)) return status;
  Block frame(raw);
  if (count < kHeaderSize) return set_error_message(ERROR_UNKNOWN_DOCUMENT, "Header not found. ");
  const uint16_t header = static_cast<uint16_t>(raw[0] | (raw[1] << 8));
  if (!header_known(header)) {
    return set_error_message(ERROR_UNKNOWN_DOCUMENT, "Unknown document type or version. ");
  }

  unsigned char* decoded = nullptr;
  size_t payload_length = 0;
  if (int status = decompress_payload(raw + kHeaderSize, count - kHeaderSize, &decoded, &payload_length)) {
    return status;
  }
  Block payload(decoded);
  if (payload_length < kChecksumSize) {
    return set_error_message(ERROR_BAD_FORMAT, "Payload length does not match the frame. ");
  }
  const char* fields = reinterpret_cast<const char*>(decoded + kChecksumSize);
  const size_t fields_length = payload_length - kChecksumSize;
  if (crc32(fields, fields_length) != little_endian32(decoded)) {
    return set_error_message(ERROR_CHECKSUM, "Checksum does not match the payload. ");
  }

  if (int status = check_payload_characters(fields, fields_length)) return status;

  FieldSequence sequence;
  parse_sequence(fields, fields_length, header, &sequence);
  Document* document = nullptr;
  if (int status = deserialize_document(&sequence, &document)) return status;
  if (document->compute_totals) document->compute_totals(document);
  *out_document = document;
  return 0;
}
