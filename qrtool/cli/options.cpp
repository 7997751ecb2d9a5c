#include "qrtool/cli/options.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "qrtool/base/error_state.h"

namespace {

template <size_t N>
int parse_choice(const char* (&names)[N], const char* option, const char* value, int* out) {
  for (size_t i = 0; i < N; ++i) {
    if (strcasecmp(value, names[i]) == 0) {
      *out = static_cast<int>(i);
      return 0;
    }
  }
  return set_error(ERROR_ILLEGAL_ARGUMENT, "Illegal value for: ", option);
}

int apply_option(const char* name, const char* value, Options* options) {
  static const char* inputs[] = {kInputTypes[0], kInputTypes[1]};
  static const char* rotations[] = {kRotations[0], kRotations[1], kRotations[2], kRotations[3]};
  static const char* variations[] = {kVariations[0], kVariations[1], kVariations[2],
                                     kVariations[3]};
  if (strcasecmp(name, "-v") == 0) return parse_choice(variations, "-v", value, &options->variation);
  if (strcasecmp(name, "-r") == 0) return parse_choice(rotations, "-r", value, &options->rotation);
  if (strcasecmp(name, "-i") == 0) return parse_choice(inputs, "-i", value, &options->input_type);
  if (strcasecmp(name, "--no_frame") == 0) options->frame = false;
  else if (strcasecmp(name, "--no_logo") == 0) options->logo = false;
  else if (strcasecmp(name, "-l") == 0) options->logo_dir = value;
  else if (strcasecmp(name, "-f") == 0) options->file_name = value;
  else if (strcasecmp(name, "-s") == 0) options->size = std::atoi(value);
  return 0;
}

}  // namespace

int parse_options(int argc, char** argv, Options* options) {
  for (int i = 0; i < argc; ++i) {
    char* name = argv[i];
    const char* value = "";
    if (char* equals = std::strchr(name, '=')) {
      *equals = '\0';
      value = equals + 1;
    }
    if (int status = apply_option(name, value, options)) return status;
  }
  return 0;
}
