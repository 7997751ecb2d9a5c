#include "tests/shell/print/viewer_stand_in.h"

#include <QCoreApplication>
#include <QThread>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kScript =
    "#!/bin/sh\n"
    "# Writes its arguments, one per line, to the file the test names.\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ZARN_TEST_VIEWER_ARGS\"\n";
}

std::string write_viewer_stand_in(const std::string& host_path) {
  fs::create_directories(fs::path(host_path).parent_path());
  write_file_bytes(host_path, kScript);
  fs::permissions(host_path, fs::perms::owner_all);
  return host_path;
}

std::optional<std::vector<std::string>> stand_in_arguments(const std::string& args_file, int wait_ms) {
  for (int waited = 0; waited <= wait_ms; waited += 50) {
    std::ifstream in(args_file);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    if (!all.empty() && all.back() == '\n') {
      std::vector<std::string> args;
      size_t start = 0;
      for (size_t nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1)
        args.push_back(all.substr(start, nl - start));
      return args;
    }
    // Keys reach their commands through the event loop: let it run while waiting.
    QCoreApplication::processEvents();
    QThread::msleep(50);
  }
  return std::nullopt;
}
