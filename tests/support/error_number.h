// The run-time error number a call throws, 0 when it throws none: for tables of cases.
#pragma once

#include <functional>

#include "runtime/error/runtime_error.h"

inline int error_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const runtime::RuntimeError& e) {
    return e.number();
  }
  return 0;
}
