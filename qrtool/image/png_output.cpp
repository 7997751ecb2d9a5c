#include "qrtool/image/png_output.h"

#include "qrtool/base/error_state.h"

int render_png_file(const char*, int, const char*) {
  return set_error_message(ERROR_QR, ": the QR image output is not available in this build.");
}
