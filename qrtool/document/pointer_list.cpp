#include "qrtool/document/pointer_list.h"

#include <cstdlib>

#include "qrtool/base/error_state.h"

PointerList* pointer_list_new() {
  auto* list = static_cast<PointerList*>(std::calloc(1, sizeof(PointerList)));
  if (!list) return nullptr;
  list->items = static_cast<void**>(std::calloc(1, sizeof(void*)));
  if (!list->items) {
    std::free(list);
    return nullptr;
  }
  list->capacity = 1;
  return list;
}

int pointer_list_append(PointerList* list, void* item) {
  if (!list) return set_error_message(ERROR_NULL_POINTER, "List cannot be NULL. ");
  if (list->count >= list->capacity) {
    unsigned capacity = list->capacity * 3 / 2 + 1;
    if (capacity < list->count + 1) capacity = list->count + 1;
    void** items = static_cast<void**>(std::realloc(list->items, capacity * sizeof(void*)));
    if (!items) return set_error_message(ERROR_IO, "Not enough memory. ");
    list->items = items;
    list->capacity = capacity;
  }
  list->items[list->count++] = item;
  return 0;
}

void* pointer_list_get(const PointerList* list, long index) {
  if (!list || index < 0 || static_cast<unsigned long>(index) >= list->count) return nullptr;
  return list->items[index];
}

void pointer_list_free(PointerList* list) {
  if (!list) return;
  std::free(list->items);
  std::free(list);
}
