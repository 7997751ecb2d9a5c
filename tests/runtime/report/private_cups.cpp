#include "tests/runtime/report/private_cups.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <QThread>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "tests/support/child_process.h"

namespace report_test {

namespace {

const char* kCupsdConf = R"(Listen @DIR@/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";

const char* kCupsFilesConf = R"(ServerRoot @DIR@/conf
RequestRoot @DIR@/spool
CacheDir @DIR@/cache
StateDir @DIR@/state
TempDir @DIR@/tmp
ServerBin @DIR@/bin
DataDir /usr/share/cups
AccessLog @DIR@/log/access_log
ErrorLog @DIR@/log/error_log
PageLog @DIR@/log/page_log
Sandboxing Relaxed
)";

// The sink backend: the job's document into the directory its device names.
const char* kSinkBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct sink "Unknown" "Job sink"'; exit 0; fi
out="${DEVICE_URI#sink:}"
if [ -n "$6" ]; then cp "$6" "$out/.job-$1"; else cat > "$out/.job-$1"; fi
mv "$out/.job-$1" "$out/job-$1.pdf"
)";

std::string with_dir(std::string text, const std::string& dir) {
  for (size_t at; (at = text.find("@DIR@")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

}  // namespace

void PrivateCups::start() {
  namespace fs = std::filesystem;
  for (const char* sub : {"conf", "spool", "cache", "state", "tmp", "log", "bin/backend", "bin/daemon", "jobs"})
    fs::create_directories(dir_.file(sub));
  write_file_bytes(dir_.file("conf/cupsd.conf"), with_dir(kCupsdConf, dir_.path()));
  write_file_bytes(dir_.file("conf/cups-files.conf"), with_dir(kCupsFilesConf, dir_.path()));
  write_file_bytes(dir_.file("bin/backend/sink"), kSinkBackend);
  // Owner-only, so that cupsd runs it as the owner and not as its unprivileged user.
  fs::permissions(dir_.file("bin/backend/sink"), fs::perms::owner_all);
  fs::create_symlink("/usr/lib/cups/daemon/cups-exec", dir_.file("bin/daemon/cups-exec"));

  cupsd_.start("/usr/sbin/cupsd", {"-f", "-c", QString::fromStdString(dir_.file("conf/cupsd.conf")), "-s",
                                   QString::fromStdString(dir_.file("conf/cups-files.conf"))});
  ASSERT_TRUE(cupsd_.waitForStarted(5000)) << "cupsd did not start";
  setenv("CUPS_SERVER", dir_.file("cups.sock").c_str(), 1);
  // The print library keeps the server it found first for the whole process: told anew, so that
  // a second test of one process reaches its own cupsd.
  cupsSetServer(dir_.file("cups.sock").c_str());
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (run_child("/usr/bin/lpstat", {"-r"}).out.find("is running") == std::string::npos) {
    ASSERT_LT(std::chrono::steady_clock::now(), until) << read_file_bytes(dir_.file("log/error_log"));
    QThread::msleep(50);
  }
  add_queue("zarn-sink");
}

void PrivateCups::stop() {
  cupsd_.terminate();
  if (!cupsd_.waitForFinished(5000)) cupsd_.kill();
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

void PrivateCups::add_queue(const std::string& name) {
  ChildResult queue = run_child("/usr/sbin/lpadmin", {"-p", name, "-E", "-v", "sink:" + dir_.file("jobs")});
  ASSERT_EQ(queue.exit_status, 0) << queue.err;
}

std::string PrivateCups::job() {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.file("jobs")))
      if (entry.path().extension() == ".pdf") return entry.path().string();
    QThread::msleep(50);
  }
  return {};
}

}  // namespace report_test
