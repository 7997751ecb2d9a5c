#include "qrtool/document/document.h"

#include <cstdlib>
#include <cstring>

#include "qrtool/base/error_state.h"

namespace {

int out_of_memory() { return set_error_message(ERROR_IO, "Not enough memory. "); }

template <typename T>
int store_number(T** leaf, T value) {
  if (!*leaf) {
    *leaf = static_cast<T*>(std::malloc(sizeof(T)));
    if (!*leaf) return out_of_memory();
  }
  **leaf = value;
  return 0;
}

}  // namespace

double decimal_value(const double* leaf) { return leaf ? *leaf : 0.0; }
int32_t integer_value(const int32_t* leaf) { return leaf ? *leaf : 0; }

int store_decimal(double** leaf, double value) { return store_number(leaf, value); }
int store_integer(int32_t** leaf, int32_t value) { return store_number(leaf, value); }

int store_text_n(char** leaf, const char* text, size_t length) {
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (!copy) return out_of_memory();
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  std::free(*leaf);
  *leaf = copy;
  return 0;
}

int store_text(char** leaf, const char* text) { return store_text_n(leaf, text, std::strlen(text)); }

void clear_leaf(void* leaf_pointer) {
  void** leaf = static_cast<void**>(leaf_pointer);
  std::free(*leaf);
  *leaf = nullptr;
}
