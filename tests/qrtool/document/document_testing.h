// Helpers for the document tests: owned documents and the error line as a string.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "qrtool/base/error_state.h"
#include "qrtool/document/document.h"
#include "qrtool/document/xml_reader.h"

struct DestroyDocument {
  void operator()(Document* document) const { destroy_document(document); }
};
using DocumentPtr = std::unique_ptr<Document, DestroyDocument>;

// The line the command line would print for the current error.
inline std::string take_error_line() {
  char* line = error_line();
  std::string text = line ? line : "";
  std::free(line);
  return text;
}

struct ReadResult {
  int status;
  DocumentPtr document;
  std::string line;  // empty when status is 0
};

inline ReadResult read_xml(const std::string& xml) {
  Document* document = nullptr;
  const int status = read_xml_document(xml.data(), xml.size(), &document);
  return {status, DocumentPtr(document), status ? take_error_line() : ""};
}

// The outcome of reading and validating: "" when both pass, else the error line.
inline std::string read_and_validate(const std::string& xml) {
  ReadResult read = read_xml(xml);
  if (read.status) return read.line;
  if (!read.document) return "(no document)";
  if (read.document->validate(read.document.get())) return take_error_line();
  return "";
}
