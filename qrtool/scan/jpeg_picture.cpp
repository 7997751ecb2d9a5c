// jpeglib.h uses FILE and size_t without including their headers.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <new>

#include "qrtool/base/error_state.h"
#include "qrtool/scan/picture.h"

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the reader, which then gives the error status. Warnings are not printed; the one that says
// the file ended early marks the picture as damaged, as a cut-off PNG is.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf failed;
  bool cut_off;
};

[[noreturn]] void on_error(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->failed, 1);
}

void on_message(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<ErrorManager*>(cinfo->err)->cut_off = true;
}

// Ink of four-colour pictures (print work flows make them) as the light that the paper sends
// back, one channel at a time. Files with the Adobe marker, which all such writers set, store
// the channels inverted: 255 is no ink.
unsigned light(unsigned ink, unsigned black, bool inverted) {
  return inverted ? ink * black / 255 : (255 - ink) * (255 - black) / 255;
}

// The row of four-colour pixels at row, read in place into luminance at its front.
void cmyk_to_luminance(unsigned char* row, size_t width, bool inverted) {
  for (size_t x = 0; x < width; ++x) {
    const unsigned char* ink = row + 4 * x;
    row[x] = luminance_of(light(ink[0], ink[3], inverted), light(ink[1], ink[3], inverted),
                          light(ink[2], ink[3], inverted));
  }
}

// Decodes the opened file row by row into out; false on any failure. The jump back from
// on_error passes only this frame, so nothing here may need a destructor: the rows go straight
// into out, which grows with the rows actually read, so that a damaged header cannot claim a
// huge block up front.
bool decode(std::FILE* file, jpeg_decompress_struct* cinfo, ErrorManager* errors, Picture* out) {
  if (setjmp(errors->failed)) return false;
  jpeg_create_decompress(cinfo);
  jpeg_stdio_src(cinfo, file);
  jpeg_read_header(cinfo, TRUE);
  // libjpeg gives grey from grey, YCbCr and RGB pictures, four-colour ones only as they are.
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_GRAYSCALE;
  jpeg_start_decompress(cinfo);
  const size_t width = cinfo->output_width;
  const size_t row_size = width * (cmyk ? 4 : 1);
  out->width = static_cast<int>(cinfo->output_width);
  out->height = static_cast<int>(cinfo->output_height);
  out->luminance.clear();
  while (cinfo->output_scanline < cinfo->output_height) {
    const size_t read = out->luminance.size();
    out->luminance.resize(read + row_size);
    JSAMPROW rows[] = {out->luminance.data() + read};
    jpeg_read_scanlines(cinfo, rows, 1);
    if (errors->cut_off) return false;
    if (cmyk) {
      cmyk_to_luminance(out->luminance.data() + read, width, cinfo->saw_Adobe_marker);
      out->luminance.resize(read + width);
    }
  }
  jpeg_finish_decompress(cinfo);
  return !errors->cut_off;
}

}  // namespace

int read_jpeg_picture(std::FILE* file, Picture* out) {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = on_error;
  errors.base.emit_message = on_message;
  errors.cut_off = false;
  bool decoded = false;
  try {
    decoded = decode(file, &cinfo, &errors, out);
  } catch (const std::bad_alloc&) {
    jpeg_destroy_decompress(&cinfo);
    return set_error_message(ERROR_IO, "Not enough memory. ");
  }
  jpeg_destroy_decompress(&cinfo);
  if (!decoded) return set_error_message(ERROR_PICTURE_FILE, "Cannot read JPEG picture. ");
  return 0;
}
