// The one error state of the quorvex library: every failing step records code, message and
// detail here and returns the code; the command line turns it into one error line.
#pragma once

enum ErrorCode {
  ERROR_IO = -3,
  ERROR_NULL_POINTER = -2,
  ERROR_ILLEGAL_ARGUMENT = -1,
  ERROR_NONE = 0,
  ERROR_BASE32HEX = 1,
  ERROR_CHECKSUM = 2,
  ERROR_COMPRESSION = 3,
  ERROR_INVALID_VALUE = 4,
  ERROR_BAD_FORMAT = 5,
  ERROR_MAX_PRIORITY_REACHED = 6,
  ERROR_SEQUENCE_LIMIT_EXCEEDED = 7,
  ERROR_UNKNOWN_DOCUMENT = 8,
  ERROR_XML = 9,
  ERROR_MISSING_LOGO = 10,
  ERROR_QR = 11,
  // Reading a picture of a QR code (quorvexdecode --image).
  ERROR_NO_QR_CODE = 12,
  ERROR_NOT_QUORVEX = 13,
  ERROR_PICTURE_FILE = 14,
  // A decoded payload with text that an XML document cannot hold.
  ERROR_PAYLOAD_CHARACTER = 15,
};

struct ErrorState {
  int code;
  const char* message;
  const char* detail;
  // Set when detail is a block built for this error (the XML parser's messages): the state owns
  // it and releases it once a line has been built from it or another error replaces it.
  char* owned_detail;
};

// Records the three values and returns code, so that a caller can return the result directly.
int set_error(int code, const char* message, const char* detail);
// Records code and message with an empty detail; returns code.
int set_error_message(int code, const char* message);
// As set_error, taking ownership of detail (a malloc'd block).
int set_error_owned_detail(int code, const char* message, char* detail);

// The current state; meaningful only right after an operation returned a non-zero code.
const ErrorState& error_state();

// A new malloc'd line: prefix of the code, message, a blank unless detail begins with one, detail.
// Releases an owned detail afterwards, so that a second line carries an empty detail.
char* error_line();
