#include "qrtool/codec/encode.h"

#include <cstdlib>
#include <vector>

#include "qrtool/base/error_state.h"
#include "qrtool/codec/base32hex.h"
#include "qrtool/codec/compression.h"
#include "qrtool/codec/crc32.h"
#include "qrtool/codec/field_sequence.h"
#include "qrtool/codec/serialize.h"
#include "qrtool/document/xml_reader.h"

int encode_document(const Document* document, char** out_text, size_t* out_length) {
  if (!out_text) return set_error_message(ERROR_NULL_POINTER, "Base32hex pointer cannot be NULL.");
  if (!document || !document->validate) {
    return set_error_message(ERROR_NULL_POINTER, "Document cannot be null. ");
  }
  if (int status = document->validate(document)) return status;

  FieldSequence sequence;
  if (int status = serialize_document(&sequence, document)) return status;
  const size_t length = sequence_joined_length(sequence);
  if (length > static_cast<size_t>(sequence_limit())) {
    return set_error_message(ERROR_SEQUENCE_LIMIT_EXCEEDED, "Sequence limit exceeded.");
  }
  std::vector<unsigned char> payload(4 + length + 1);
  sequence_join(sequence, reinterpret_cast<char*>(payload.data() + 4));
  payload.pop_back();  // the join's terminating zero is not part of the payload
  const uint32_t crc = crc32(payload.data() + 4, length);
  for (int i = 0; i < 4; ++i) payload[i] = static_cast<unsigned char>(crc >> (8 * i));

  const size_t bound = frame_bound(length);
  std::vector<unsigned char> frame(2 + bound);
  frame[0] = document->header.bytes[0];
  frame[1] = document->header.bytes[1];
  size_t tail = bound;
  if (int status = compress_payload(payload.data(), payload.size(), frame.data() + 2, &tail)) return status;
  return base32hex_encode(frame.data(), 2 + tail, out_text, out_length);
}

int encode_xml_keep_document(const char* xml, size_t length, char** out_text, size_t* out_length,
                             Document** out_document, bool discard) {
  if (!out_text) return set_error_message(ERROR_NULL_POINTER, "Base32hex cannot be NULL. ");
  Document* document = nullptr;
  int status = read_xml_document(xml, length, &document);
  if (!status) status = encode_document(document, out_text, out_length);
  if (status || discard || !out_document) {
    destroy_document(document);
    document = nullptr;
  }
  if (out_document && !status) *out_document = document;
  return status;
}

int encode_xml(const char* xml, size_t length, char** out_text, size_t* out_length) {
  return encode_xml_keep_document(xml, length, out_text, out_length, nullptr, true);
}
