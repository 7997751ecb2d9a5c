#include "tests/qrtool/codec/test_documents.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "qrtool/base/error_state.h"
#include "qrtool/codec/base32hex.h"
#include "qrtool/codec/decode.h"
#include "qrtool/codec/encode.h"
#include "qrtool/codec/serialize.h"
#include "qrtool/document/xml_reader.h"
#include "qrtool/document/xml_writer.h"
#include "tests/qrtool/codec/lzma_oracle.h"

namespace {

std::string last_error() {
  char* line = error_line();
  std::string text = line ? line : "";
  std::free(line);
  return text;
}

}  // namespace

std::vector<std::string> corpus_paths() {
  std::vector<std::string> paths;
  for (const char* dir : {"/tests/qrtool/codec/corpus", "/samples"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZARN_SOURCE_DIR) + dir)) {
      if (entry.path().extension() == ".xml") paths.push_back(entry.path().string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string encoded_xml(const std::string& xml) {
  char* text = nullptr;
  size_t length = 0;
  const int status = encode_xml(xml.data(), xml.size(), &text, &length);
  if (status) {
    ADD_FAILURE() << "encode_xml: " << last_error();
    return "";
  }
  std::string result(text, length);
  std::free(text);
  return result;
}

std::string decoded_xml(const std::string& text) {
  Document* document = nullptr;
  if (decode_document(text.data(), text.size(), &document)) {
    ADD_FAILURE() << "decode_document: " << last_error();
    return "";
  }
  char* xml = nullptr;
  size_t length = 0;
  const int status = write_xml_document(document, &xml, &length);
  destroy_document(document);
  if (status) {
    ADD_FAILURE() << "write_xml_document: " << last_error();
    return "";
  }
  std::string result(xml, length);
  std::free(xml);
  return result;
}

std::string serialized_xml(const std::string& xml) {
  Document* document = nullptr;
  if (read_xml_document(xml.data(), xml.size(), &document) || !document) {
    ADD_FAILURE() << "read_xml_document: " << last_error();
    return "";
  }
  FieldSequence sequence;
  serialize_document(&sequence, document);
  destroy_document(document);
  std::string text(sequence_joined_length(sequence) + 1, '\0');
  sequence_join(sequence, text.data());
  text.pop_back();
  return text;
}

void expect_frame_of(const std::string& text, const std::string& xml) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUV"), std::string::npos);
  unsigned char* bytes = nullptr;
  size_t count = 0;
  ASSERT_EQ(base32hex_decode(text.data(), text.size(), &bytes, &count), 0);
  const std::vector<unsigned char> frame(bytes, bytes + count);
  std::free(bytes);
  ASSERT_GT(frame.size(), 4u);

  Document* document = nullptr;
  ASSERT_EQ(read_xml_document(xml.data(), xml.size(), &document), 0);
  EXPECT_EQ(frame[0], document->header.bytes[0]);
  EXPECT_EQ(frame[1], document->header.bytes[1]);
  destroy_document(document);

  const std::string fields = serialized_xml(xml);
  const size_t payload_length = frame[2] | (frame[3] << 8);
  EXPECT_EQ(payload_length, fields.size() + 4);  // checksum and text, not the compressed size
  const std::vector<unsigned char> payload = liblzma_raw_decode(frame.data() + 4, frame.size() - 4, payload_length);
  ASSERT_EQ(payload.size(), payload_length);
  EXPECT_EQ(std::string(payload.begin() + 4, payload.end()), fields);
  const uLong crc = ::crc32(0L, payload.data() + 4, static_cast<uInt>(payload.size() - 4));
  EXPECT_EQ(payload[0] | (payload[1] << 8) | (payload[2] << 16) | (static_cast<uLong>(payload[3]) << 24), crc);
}
