// Runs a real program of the build as a child process, as a user's shell would.
#pragma once

#include <string>
#include <vector>

struct ChildResult {
  int exit_status = -1;  // 0..255, or -1 when the child did not exit normally
  std::string out;
  std::string err;
  size_t input_written = 0;  // bytes of the input the child took before it ended
};

// Runs program with args (argv[0] is program itself unless argv0 is given), feeding input on
// standard input (or closing it at once), in working directory dir when not empty.
ChildResult run_child(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input = "", const std::string& dir = "",
                      const std::string& argv0 = "");

// Path of an executable in the build's bin directory.
std::string bin_path(const std::string& name);
