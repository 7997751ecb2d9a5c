#include "qrtool/image/logo_frame.h"

#include "qrtool/base/error_state.h"

int render_logo_png_file(const char*, int, int, bool, const char*, const char*) {
  return set_error_message(ERROR_MISSING_LOGO, "Cannot create logo. ");
}
