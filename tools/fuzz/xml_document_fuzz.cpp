// libFuzzer target: any bytes through the XML reader, the rules, the derived amounts and the
// release of the document, as a run of quorvexqr would take them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "qrtool/base/error_state.h"
#include "qrtool/document/document.h"
#include "qrtool/document/xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Document* document = nullptr;
  const int status = read_xml_document(reinterpret_cast<const char*>(data), size, &document);
  if (document) {
    document->validate(document);
    if (document->compute_totals) document->compute_totals(document);
    document->validate(document);
    destroy_document(document);
  }
  if (status) std::free(error_line());
  return 0;
}
