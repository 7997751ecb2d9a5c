#include "qrtool/scan/quorvex_picture.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "qrtool/base/error_state.h"
#include "qrtool/codec/header.h"
#include "qrtool/scan/picture.h"
#include "qrtool/scan/qr_finder.h"

namespace {

bool holds_quorvex_text(const FoundCode& code) { return is_quorvex_text(code.text.data(), code.text.size()); }

// The codes that are not read are named by their place only: their text is outside input and
// may hold anything, a terminal's control sequences included.
void name_other_codes(const std::vector<FoundCode>& codes, const FoundCode* read, std::FILE* notes) {
  if (!notes || codes.size() < 2) return;
  for (const FoundCode& code : codes) {
    if (&code == read) continue;
    std::fprintf(notes, "Also found a QR code at %d,%d %s\n", code.left, code.top,
                 holds_quorvex_text(code) ? "with another quorvex text; only the first one is read."
                                          : "that is not a quorvex text.");
  }
}

}  // namespace

int read_quorvex_picture(const char* path, std::FILE* notes, char** out_text, size_t* out_length) {
  if (!out_text || !out_length) return set_error_message(ERROR_NULL_POINTER, "Base32hex pointer cannot be NULL.");
  Picture picture;
  if (int status = read_picture(path, &picture)) return status;
  const std::vector<FoundCode> codes = find_qr_codes(picture);
  if (codes.empty()) return set_error_message(ERROR_NO_QR_CODE, "No QR code found in the picture. ");
  const FoundCode* read = nullptr;
  for (const FoundCode& code : codes) {
    if (holds_quorvex_text(code)) {
      read = &code;
      break;
    }
  }
  name_other_codes(codes, read, notes);
  if (!read) {
    return set_error_message(ERROR_NOT_QUORVEX, codes.size() == 1 ? "The QR code does not hold a quorvex text. "
                                                                  : "None of the QR codes holds a quorvex text. ");
  }

  char* text = static_cast<char*>(std::malloc(read->text.size() + 1));
  if (!text) return set_error_message(ERROR_IO, "Not enough memory. ");
  std::memcpy(text, read->text.data(), read->text.size());
  text[read->text.size()] = '\0';
  *out_text = text;
  *out_length = read->text.size();
  return 0;
}
