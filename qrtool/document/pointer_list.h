// A growable array of pointers. The list does not own its entries: the record that owns the list
// releases the entries first, then the list.
#pragma once

struct PointerList {
  unsigned count;
  unsigned capacity;
  void** items;
};

// A new empty list of capacity 1, or null when memory runs out.
PointerList* pointer_list_new();
// Appends item (null allowed); grows a full list to capacity * 3 / 2 + 1. Returns 0, or ERROR_IO
// with "Not enough memory. " recorded.
int pointer_list_append(PointerList* list, void* item);
// The entry at index, or null when index is negative or not below count.
void* pointer_list_get(const PointerList* list, long index);
// Releases the list's array and the list, not the entries; null is ignored.
void pointer_list_free(PointerList* list);
