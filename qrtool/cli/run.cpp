#include "qrtool/cli/run.h"

#include <cstdio>
#include <cstdlib>

#include "qrtool/base/error_state.h"
#include "qrtool/cli/error_report.h"
#include "qrtool/cli/options.h"
#include "qrtool/cli/standard_input.h"
#include "qrtool/cli/usage.h"
#include "qrtool/codec/encode.h"
#include "qrtool/image/logo_frame.h"
#include "qrtool/image/png_output.h"

namespace {

// The quorvex text for the image: the input itself, or its XML converted. Takes the input.
int quorvex_text(const Options& options, char* input, size_t length, char** text) {
  if (options.input_type == kInputBase32hex) {
    *text = input;
    return 0;
  }
  size_t text_length = 0;
  const int status = encode_xml(input, length, text, &text_length);
  std::free(input);
  return status;
}

int render(const Options& options, const char* text) {
  if (options.logo) {
    return render_logo_png_file(text, options.rotation, options.variation, options.frame,
                                options.logo_dir.c_str(), options.file_name.c_str());
  }
  return render_png_file(text, options.size, options.file_name.c_str());
}

}  // namespace

int run_quorvexqr(int argc, char** argv) {
  if (argc <= 1) {
    write_usage(stdout);
    return 0;
  }
  Options options;
  if (int status = parse_options(argc, argv, &options)) return report_error(status);

  char* input = nullptr;
  size_t length = 0;
  if (int status = read_standard_input(stdin, &input, &length)) return report_error(status);

  char* text = nullptr;
  if (int status = quorvex_text(options, input, length, &text)) return report_error(status);

  const int status = render(options, text);
  std::free(text);
  if (status) return report_error(status);
  std::printf("Successfully written image to file: %s\n", options.file_name.c_str());
  return 0;
}
