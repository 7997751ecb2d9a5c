#include "qrtool/base/error_state.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// Error line prefixes, indexed by code + 3 (codes -3 to 15).
constexpr std::array<const char*, 19> kPrefixes = {
    "ERROR_IO: ",                       // -3
    "ERROR_NULL_POINTER: ",             // -2
    "ERROR_ILLEGAL_ARGUMENT: ",         // -1
    "",                                 //  0
    "ERROR_BASE32HEX: ",                //  1
    "ERROR_CHECKSUM: ",                 //  2
    "ERROR_COMPRESSION: ",              //  3
    "ERROR_INVALID_VALUE: ",            //  4
    "ERROR_BAD_FORMAT: ",               //  5
    "ERROR_MAX_PRIORITY_REACHED: ",     //  6
    "ERROR_SEQUENCE_LIMIT_EXCEEDED: ",  //  7
    "ERROR_UNKNOWN_DOCUMENT: ",         //  8
    "ERROR_XML: ",                      //  9
    "ERROR_MISSING_LOGO: ",             // 10
    "ERROR_QR",                         // 11
    "ERROR_NO_QR_CODE: ",               // 12
    "ERROR_NOT_QUORVEX: ",              // 13
    "ERROR_PICTURE_FILE: ",             // 14
    "ERROR_PAYLOAD_CHARACTER: ",        // 15
};
constexpr const char* kUnknownPrefix = "QUORVEX_ERROR_UNKNOWN";

ErrorState g_state = {0, "", "", nullptr};

void release_owned_detail() {
  std::free(g_state.owned_detail);
  g_state.owned_detail = nullptr;
}

const char* prefix_of(int code) {
  if (code < ERROR_IO || code > ERROR_PAYLOAD_CHARACTER) return kUnknownPrefix;
  return kPrefixes[static_cast<size_t>(code - ERROR_IO)];
}

}  // namespace

int set_error(int code, const char* message, const char* detail) {
  release_owned_detail();
  g_state.code = code;
  g_state.message = message ? message : "";
  g_state.detail = detail ? detail : "";
  return code;
}

int set_error_message(int code, const char* message) { return set_error(code, message, ""); }

int set_error_owned_detail(int code, const char* message, char* detail) {
  set_error(code, message, detail);
  g_state.owned_detail = detail;
  return code;
}

const ErrorState& error_state() { return g_state; }

char* error_line() {
  const char* prefix = prefix_of(g_state.code);
  const bool blank = g_state.detail[0] != ' ';
  const size_t length = std::strlen(prefix) + std::strlen(g_state.message) + (blank ? 1 : 0) +
                        std::strlen(g_state.detail);
  char* line = static_cast<char*>(std::malloc(length + 1));
  if (line) {
    line[0] = '\0';
    std::strcat(line, prefix);
    std::strcat(line, g_state.message);
    if (blank) std::strcat(line, " ");
    std::strcat(line, g_state.detail);
  }
  if (g_state.owned_detail) {
    release_owned_detail();
    g_state.detail = "";
  }
  return line;
}
