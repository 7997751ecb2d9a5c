// The arguments a viewer is started with: [/A "page=N"] FILE, each one argument. The text after
// /A holds parameters separated by "&"; only "page" (any case) is ours, the rest are left alone
// so that a command file written for another viewer still opens the file.
#pragma once

#include <string>
#include <vector>

namespace zarnpdf {

struct ViewerArguments {
  std::string file;
  int page = 1;  // counted from 1, as the user and the command file count
};

// Throws std::invalid_argument with a Slovak text for the user.
ViewerArguments parse_viewer_arguments(const std::vector<std::string>& args);

}  // namespace zarnpdf
