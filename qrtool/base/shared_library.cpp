#include "qrtool/base/shared_library.h"

#include <dlfcn.h>

void* open_shared_library(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

void* shared_library_symbol(void* library, const char* name) {
  return library ? dlsym(library, name) : nullptr;
}
