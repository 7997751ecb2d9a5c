// A private cupsd of the test's own on a socket in its directory, with queues whose backend
// only keeps each job as a PDF file: printing by a printer's name goes there instead of to the
// machine's printers. CUPS_SERVER points at it while it runs.
#pragma once

#include <QProcess>
#include <string>

#include "tests/support/temp_dir.h"

namespace report_test {

class PrivateCups {
 public:
  // Starts cupsd and adds the queue "zarn-sink" (gtest assertions on failure).
  void start();
  void stop();
  // A further queue into the same job directory.
  void add_queue(const std::string& name);
  // The first job the backend kept, waiting for it up to ten seconds; "" none.
  std::string job();
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  QProcess cupsd_;
};

}  // namespace report_test
