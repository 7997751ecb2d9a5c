// System libraries loaded by their soname when a run first needs them, and kept to the end of
// the process: a run that does not need them does not pay for loading them at start-up.
#pragma once

// dlopen of the soname (resolved by the dynamic loader's own search path, never from any input),
// with every symbol bound at once. Null when the library cannot be loaded.
void* open_shared_library(const char* soname);

// The symbol name of the library as a function pointer; null when it has no such symbol.
void* shared_library_symbol(void* library, const char* name);

template <typename Function>
bool bind_function(void* library, const char* name, Function* slot) {
  *slot = reinterpret_cast<Function>(shared_library_symbol(library, name));
  return *slot != nullptr;
}

// The function table of the library soname, filled by bind_all on the first call and kept for the
// process; null when the library or one of the functions is missing. One table per Table type.
template <typename Table>
const Table* load_function_table(const char* soname, bool (*bind_all)(void* library, Table* table)) {
  static const Table* loaded = [&] {
    static Table functions;
    void* library = open_shared_library(soname);
    return library && bind_all(library, &functions) ? &functions : nullptr;
  }();
  return loaded;
}
