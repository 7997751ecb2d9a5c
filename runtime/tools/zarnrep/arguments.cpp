#include "arguments.h"

#include <cstdlib>

#include "runtime/error/runtime_error.h"

namespace zarnrep {

namespace {

[[noreturn]] void bad(const std::string& what) { throw runtime::RuntimeError(runtime::error::kInvalidArgument, what); }

std::pair<std::string, std::string> assignment(const std::string& option, const std::string& text) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) bad(option + " needs NAME=VALUE, not \"" + text + "\"");
  return {text.substr(0, eq), text.substr(eq + 1)};
}

double number(const std::string& option, const std::string& text) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size()) bad(option + ": \"" + text + "\" is not a number");
  return value;
}

int page(const std::string& text) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 1 || value > 999999) bad("--pages: \"" + text + "\" is not a page number");
  return static_cast<int>(value);
}

}  // namespace

Arguments parse_arguments(const std::vector<std::string>& args) {
  Arguments a;
  auto output = [&](Arguments::Output kind, const std::string& target) {
    if (a.output != Arguments::Output::kNone) bad("only one of --pdf, --text and --printer");
    a.output = kind;
    a.target = target;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      if (!a.layout.empty()) bad("a second layout \"" + arg + "\"");
      a.layout = arg;
      continue;
    }
    if (i + 1 >= args.size()) bad(arg + " needs a value");
    const std::string& value = args[++i];
    if (arg == "--pdf") output(Arguments::Output::kPdf, value);
    else if (arg == "--text") output(Arguments::Output::kText, value);
    else if (arg == "--printer") output(Arguments::Output::kPrinter, value);
    else if (arg == "--table") a.table = value;
    else if (arg == "--order") a.order = value;
    else if (arg == "--for") a.for_condition = value;
    else if (arg == "--set") a.texts.push_back(assignment(arg, value));
    else if (arg == "--set-number") {
      auto [name, text] = assignment(arg, value);
      a.numbers.emplace_back(name, number(arg, text));
    } else if (arg == "--pages") {
      size_t dash = value.find('-');
      if (dash == std::string::npos) bad("--pages needs FROM-TO, not \"" + value + "\"");
      a.first_page = page(value.substr(0, dash));
      a.last_page = page(value.substr(dash + 1));
      if (a.last_page < a.first_page) bad("--pages: the last page is before the first");
    } else {
      bad("unknown option " + arg);
    }
  }
  if (a.layout.empty()) bad("no layout (.frx or .lbx) given");
  if (a.output == Arguments::Output::kNone) bad("one of --pdf, --text or --printer is needed");
  if (a.table.empty()) bad("--table is needed");
  return a;
}

}  // namespace zarnrep
