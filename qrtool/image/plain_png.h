// The image without logo in the settings every thread starts with (32-bit ARGB on opaque white),
// drawn and written without cairo: the same pixels as cairo's drawing of the symbol and the same
// PNG bytes as its writer (rgb_png.h), with zlib alone. A plain quorvexqr run then never loads cairo.
#pragma once

#include <cairo.h>

#include "qrtool/base/text_buffer.h"

// True when this thread's image settings are the defaults, which the drawing below assumes.
bool plain_png_applies();

// Encodes text as render_qr_surface does (ERROR_QR when it cannot be) and returns 0 with the
// outcome of writing its PNG in *written: CAIRO_STATUS_SUCCESS with the bytes in buffer (a new
// buffer the caller releases), or the status cairo's writer would give (CAIRO_STATUS_NO_MEMORY,
// CAIRO_STATUS_INVALID_SIZE for a size no surface can have), with buffer released.
int plain_symbol_png(const char* text, int size, TextBuffer* buffer, cairo_status_t* written);
