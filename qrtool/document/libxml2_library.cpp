#include "qrtool/document/libxml2_library.h"

#include "qrtool/base/error_state.h"
#include "qrtool/base/shared_library.h"

namespace {

constexpr const char* kSoname = "libxml2.so.2";

bool bind_all(void* library, Libxml2Library* x) {
  auto bind = [library](const char* name, auto* slot) { return bind_function(library, name, slot); };
  return bind("xmlReadMemory", &x->read_memory) &&
         bind("xmlDocGetRootElement", &x->doc_get_root_element) &&
         bind("xmlFreeDoc", &x->free_doc) && bind("xmlGetDocEntity", &x->get_doc_entity) &&
         bind("xmlSetGenericErrorFunc", &x->set_generic_error_func) &&
         bind("xmlSetStructuredErrorFunc", &x->set_structured_error_func);
}

}  // namespace

const Libxml2Library* load_libxml2() {
  const Libxml2Library* library = load_function_table(kSoname, bind_all);
  if (!library) set_error_message(ERROR_XML, "Cannot load the XML library libxml2.so.2.");
  return library;
}
