#include "tests/qrtool/scan/picture_tools.h"

#include <gtest/gtest.h>

#include "tests/support/child_process.h"

namespace {

// /usr/local/bin may hold a stand-in of the same name; the test wants the package's program.
const char* const kConvert = "/usr/bin/convert";
const char* const kQrencode = "/usr/bin/qrencode";

bool is_imagemagick() {
  static const bool known = run_child(kConvert, {"-version"}).out.rfind("Version: ImageMagick ", 0) == 0;
  return known;
}

bool succeeded(const char* what, const ChildResult& run) {
  if (run.exit_status == 0) return true;
  ADD_FAILURE() << what << " failed (" << run.exit_status << "): " << run.err;
  return false;
}

}  // namespace

bool convert(const std::vector<std::string>& args) {
  if (!is_imagemagick()) {
    ADD_FAILURE() << kConvert << " is not ImageMagick's convert (package imagemagick)";
    return false;
  }
  return succeeded("convert", run_child(kConvert, args));
}

bool qrencode_png(const std::string& text, const std::string& path, int module_size) {
  return succeeded("qrencode", run_child(kQrencode, {"-s", std::to_string(module_size), "-o", path, text}));
}

bool draw_framed(const std::string& xml, const std::string& path) {
  return succeeded("quorvexqr", run_child(bin_path("quorvexqr"), {"-f=" + path}, xml, ZARN_BIN_DIR));
}

bool draw_plain(const std::string& xml, const std::string& path) {
  return succeeded("quorvexqr", run_child(bin_path("quorvexqr"), {"--no_logo", "-s=300", "-f=" + path}, xml));
}

bool draw_text(const std::string& text, const std::string& path) {
  return succeeded("quorvexqr",
                   run_child(bin_path("quorvexqr"), {"-i=base32hex", "--no_logo", "-s=300", "-f=" + path}, text));
}
