// The head shared by the three quorvex document kinds, and the small helpers for optional leaves.
//
// A document is a tree of plain records. Every leaf is optional: absent is a null pointer,
// present is a separately malloc'd value owned by its record (texts are malloc'd zero-terminated
// UTF-8). Records are calloc'd and released with their kind's free function, lists are
// PointerLists of owned records. A document owns everything below it. Field names are the XML
// element names; a record field is named like its record type, hence `struct T* T;`.
#pragma once

#include <cstddef>
#include <cstdint>

// Quorvex type (high four bits of byte 0) of each kind.
enum DocumentKind {
  kDocumentPay = 0,
  kDocumentInvoice = 1,
  kDocumentInvoiceItems = 2,
};

// Byte 0: quorvex type (high four bits) and version (low four bits).
// Byte 1: document type (high four bits) and four reserved bits.
struct DocumentHeader {
  unsigned char bytes[2];
};

struct Document;

// Releases the document with everything it owns; null is ignored.
using DocumentDestroy = void (*)(Document* document);
// Fills the derived amounts; returns 0.
using DocumentComputeTotals = int (*)(Document* document);
// Checks the document's rules; 0, or the code of the first failed check with the error recorded.
using DocumentValidate = int (*)(const Document* document);

// The first member of every kind's record, so that a Document* of a kind is a pointer to that
// kind's record and generic code calls the operations without knowing the kind.
struct Document {
  DocumentHeader header;
  DocumentDestroy destroy;
  DocumentComputeTotals compute_totals;  // null for Pay, which has no derived amounts
  DocumentValidate validate;
};

inline int document_kind(const Document* document) { return document->header.bytes[0] >> 4; }
inline int document_version(const Document* document) { return document->header.bytes[0] & 0x0F; }
inline int document_type(const Document* document) { return document->header.bytes[1] >> 4; }
inline void set_document_type(Document* document, int type) {
  document->header.bytes[1] =
      static_cast<unsigned char>(((type & 0x0F) << 4) | (document->header.bytes[1] & 0x0F));
}

// Releases any document through its own operation; null is ignored.
inline void destroy_document(Document* document) {
  if (document) document->destroy(document);
}

// Reading a number leaf: its value, or 0 when absent.
double decimal_value(const double* leaf);
int32_t integer_value(const int32_t* leaf);

// Storing into a leaf: allocates it when absent, overwrites it otherwise (a text replaces the old
// one, which is released). Returns 0, or ERROR_IO with "Not enough memory. " recorded.
int store_decimal(double** leaf, double value);
int store_integer(int32_t** leaf, int32_t value);
int store_text(char** leaf, const char* text);
// As store_text, taking length bytes of text (which need not be zero-terminated).
int store_text_n(char** leaf, const char* text, size_t length);

// Releases a leaf and makes it absent.
void clear_leaf(void* leaf_pointer);
