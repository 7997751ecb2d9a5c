// Allocation helpers shared by the kinds' constructors and free functions (not part of the
// library's surface).
#pragma once

#include <cstdlib>

#include "qrtool/document/pointer_list.h"

template <typename T>
T* new_record() {
  return static_cast<T*>(std::calloc(1, sizeof(T)));
}

// Releases the entries (null ones tolerated) with free_entry, then the list.
template <typename T>
void free_record_list(PointerList* list, void (*free_entry)(T*)) {
  if (!list) return;
  for (unsigned i = 0; i < list->count; ++i) free_entry(static_cast<T*>(list->items[i]));
  pointer_list_free(list);
}

// A new document record of kind T with byte 0 of its header and its operations set.
template <typename T>
T* new_document(unsigned char kind_byte, void (*destroy)(Document*),
                int (*compute_totals)(Document*), int (*validate)(const Document*)) {
  T* document = new_record<T>();
  if (!document) return nullptr;
  document->document.header.bytes[0] = kind_byte;
  document->document.destroy = destroy;
  document->document.compute_totals = compute_totals;
  document->document.validate = validate;
  return document;
}
