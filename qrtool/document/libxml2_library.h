// The system's libxml2, loaded when a run first reads XML: with ICU behind it, it costs a run that
// starts from a base32hex text more than the rest of its work. It stays Debian's shared library,
// kept up to date with the system, since it parses untrusted input.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

struct Libxml2Library {
  decltype(&xmlReadMemory) read_memory;
  decltype(&xmlDocGetRootElement) doc_get_root_element;
  decltype(&xmlFreeDoc) free_doc;
  decltype(&xmlGetDocEntity) get_doc_entity;
  decltype(&xmlSetGenericErrorFunc) set_generic_error_func;
  decltype(&xmlSetStructuredErrorFunc) set_structured_error_func;
};

// Loads the library on the first call. Null when it cannot be loaded, with 9 "Cannot load the
// XML library libxml2.so.2." recorded.
const Libxml2Library* load_libxml2();
