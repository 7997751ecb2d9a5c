// Printing by a printer's name: a private cupsd of the test's own, with a queue whose backend
// only keeps each job as a file, receives zarnrep's job; the job must be a PDF that poppler
// reads back.
#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "tests/runtime/report/report_fixture.h"

namespace {

using namespace report_test;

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

class PrivateCups : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    for (const char* sub : {"conf", "spool", "cache", "state", "tmp", "log", "bin/backend", "bin/daemon", "jobs"})
      fs::create_directories(dir.file(sub));
    write_file_bytes(dir.file("conf/cupsd.conf"), with_dir(kCupsdConf, dir.path()));
    write_file_bytes(dir.file("conf/cups-files.conf"), with_dir(kCupsFilesConf, dir.path()));
    write_file_bytes(dir.file("bin/backend/sink"), kSinkBackend);
    // Owner-only, so that cupsd runs it as the owner and not as its unprivileged user.
    fs::permissions(dir.file("bin/backend/sink"), fs::perms::owner_all);
    fs::create_symlink("/usr/lib/cups/daemon/cups-exec", dir.file("bin/daemon/cups-exec"));

    cupsd.start("/usr/sbin/cupsd", {"-f", "-c", QString::fromStdString(dir.file("conf/cupsd.conf")), "-s",
                                    QString::fromStdString(dir.file("conf/cups-files.conf"))});
    ASSERT_TRUE(cupsd.waitForStarted(5000)) << "cupsd did not start";
    setenv("CUPS_SERVER", dir.file("cups.sock").c_str(), 1);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (run_child("/usr/bin/lpstat", {"-r"}).out.find("is running") == std::string::npos) {
      ASSERT_LT(std::chrono::steady_clock::now(), until) << read_file_bytes(dir.file("log/error_log"));
      QThread::msleep(50);
    }
    ChildResult queue = run_child("/usr/sbin/lpadmin", {"-p", "zarn-sink", "-E", "-v", "sink:" + dir.file("jobs")});
    ASSERT_EQ(queue.exit_status, 0) << queue.err;
  }

  void TearDown() override {
    cupsd.terminate();
    if (!cupsd.waitForFinished(5000)) cupsd.kill();
    unsetenv("CUPS_SERVER");
  }

  // The first job the backend kept, waiting for it up to ten seconds.
  std::string job() {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      for (const auto& entry : std::filesystem::directory_iterator(dir.file("jobs")))
        if (entry.path().extension() == ".pdf") return entry.path().string();
      QThread::msleep(50);
    }
    return {};
  }

  TempDir dir;
  QProcess cupsd;
};

TEST_F(PrivateCups, PrintingByNameDeliversThePdfToTheQueue) {
  make_demo(dir.path(), 30);
  ChildResult r = zarnrep({dir.file("ZOZNAM.FRX"), "--printer", "zarn-sink", "--table", dir.file("ZAKAZNI.DBF"),
                           "--order", "MESTO", "--set", "zahlavie=* tlač cez CUPS *"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  std::string pdf = job();
  ASSERT_FALSE(pdf.empty()) << read_file_bytes(dir.file("log/error_log"));
  EXPECT_EQ(read_file_bytes(pdf).substr(0, 5), "%PDF-");
  std::string text = pdf_text(pdf);
  EXPECT_NE(text.find("* tlač cez CUPS *"), std::string::npos) << text.substr(0, 300);
  EXPECT_NE(text.find("Strana 1 z 1"), std::string::npos);
  for (const QJsonObject& rec : python_records(dir.file("ZAKAZNI.DBF")))
    EXPECT_NE(text.find(rec["meno"].toString().toStdString()), std::string::npos);
}

// What the print system says of a queue becomes the run time's printer error; no job is left.
TEST_F(PrivateCups, AQueueThatCannotTakeTheJobIsItsPrinterError) {
  make_demo(dir.path(), 3);
  ASSERT_EQ(run_child("/usr/sbin/lpadmin", {"-p", "zarn-stopped", "-E", "-v", "sink:" + dir.file("jobs")}).exit_status, 0);
  ASSERT_EQ(run_child("/usr/sbin/lpadmin", {"-p", "zarn-refusing", "-E", "-v", "sink:" + dir.file("jobs")}).exit_status, 0);
  ChildResult stop = run_child("/usr/sbin/cupsdisable", {"zarn-stopped"});
  ASSERT_EQ(stop.exit_status, 0) << stop.err;
  ChildResult refuse = run_child("/usr/sbin/cupsreject", {"zarn-refusing"});
  ASSERT_EQ(refuse.exit_status, 0) << refuse.err;
  struct Case {
    const char* queue;
    const char* error;
  } cases[] = {
      {"zarn-none", "zarnrep: error 1957: Printer 'zarn-none' is no longer installed."},
      {"zarn-refusing", "zarnrep: error 1956: Access to printer 'zarn-refusing' is denied."},
      {"zarn-stopped", "zarnrep: error 125: Printer 'zarn-stopped' is not ready."},
  };
  for (const Case& c : cases) {
    ChildResult r = zarnrep({dir.file("ZOZNAM.FRX"), "--printer", c.queue, "--table", dir.file("ZAKAZNI.DBF")});
    EXPECT_EQ(r.exit_status, 1) << c.queue;
    EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("jobs")));
}

}  // namespace
