#include "shell/errors/conditions.h"

#include <new>

#include "runtime/error/runtime_error.h"

namespace zarn::errors {

void raising_conditions(const std::function<void()>& statement) {
  try {
    statement();
  } catch (const std::bad_alloc&) {
    throw runtime::RuntimeError(kOutOfMemory, "out of memory");
  }
}

}  // namespace zarn::errors
