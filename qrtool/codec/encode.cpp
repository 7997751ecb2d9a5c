#include "qrtool/codec/encode.h"

#include "qrtool/base/error_state.h"

int encode_xml(const char*, size_t, char** out_text, size_t*) {
  if (!out_text) return set_error_message(ERROR_NULL_POINTER, "Base32hex cannot be NULL. ");
  return set_error_message(ERROR_UNKNOWN_DOCUMENT, "XML input is not available in this build. ");
}
