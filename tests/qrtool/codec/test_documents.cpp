#include "tests/qrtool/codec/test_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "qrtool/base/error_state.h"
#include "qrtool/codec/decode.h"
#include "qrtool/codec/encode.h"
#include "qrtool/codec/serialize.h"
#include "qrtool/document/xml_reader.h"
#include "qrtool/document/xml_writer.h"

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
