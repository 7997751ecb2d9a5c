// The one translation of a host system error (errno) into the run time's error numbers, for
// every operation of this layer on files and directories.
#pragma once

#include <string>
#include <system_error>

namespace runtime::disk {

// The run time's number for errno value err; `otherwise` for a value without a number of its
// own (1104 for a failed read, 1105 for a failed write).
int error_number_of(int err, int otherwise);

// Throws the RuntimeError for a failed operation: "<path> (<operation>: <system text>)".
[[noreturn]] void throw_host_error(int err, int otherwise, const std::string& path, const char* operation);
[[noreturn]] void throw_host_error(const std::error_code& ec, int otherwise, const std::string& path,
                                   const char* operation);

}  // namespace runtime::disk
