// The command line of zarnrep:
//   zarnrep LAYOUT (--pdf OUT.pdf | --text OUT.txt | --printer NAME) --table FILE.dbf
//           [--order TAG] [--for EXPR] [--set NAME=VALUE]... [--set-number NAME=VALUE]...
//           [--pages FROM-TO]
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zarnrep {

struct Arguments {
  std::string layout;
  enum class Output { kNone, kPdf, kText, kPrinter } output = Output::kNone;
  std::string target;  // the file or the printer's name
  std::string table, order, for_condition;
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<std::pair<std::string, double>> numbers;
  int first_page = 1, last_page = 0;
};

// Error 11 naming what is wrong with the command line.
Arguments parse_arguments(const std::vector<std::string>& args);

}  // namespace zarnrep
