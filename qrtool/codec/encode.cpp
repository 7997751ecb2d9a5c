#include "qrtool/codec/encode.h"

#include "qrtool/base/error_state.h"
#include "qrtool/document/xml_reader.h"

int encode_xml(const char* xml, size_t length, char** out_text, size_t*) {
  if (!out_text) return set_error_message(ERROR_NULL_POINTER, "Base32hex cannot be NULL. ");
  Document* document = nullptr;
  if (int status = read_xml_document(xml, length, &document)) return status;
  if (!document) return set_error_message(ERROR_NULL_POINTER, "Document cannot be null. ");
  const int status = document->validate(document);
  destroy_document(document);
  if (status) return status;
  return set_error_message(ERROR_UNKNOWN_DOCUMENT, "Serialization is not available in this build. ");
}
