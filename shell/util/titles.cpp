#include "shell/util/titles.h"

#include <vector>

#include "shell/util/text.h"

namespace zarn {

namespace {

constexpr std::string_view kMarker = "\\<";
constexpr std::size_t kLetters = 6;

// The first six letters, each with the marker in front of it when it had one.
std::vector<std::string> letters_of(std::string_view name) {
  std::vector<std::string> letters;
  std::string pending;
  for (std::size_t i = 0; i < name.size() && letters.size() < kLetters; ++i) {
    if (name.substr(i, kMarker.size()) == kMarker) {
      pending = kMarker;
      ++i;
      continue;
    }
    letters.push_back(pending + name[i]);
    pending.clear();
  }
  return letters;
}

}  // namespace

std::string rozt_naz(std::string_view name, int mode) {
  std::string source(name);
  if (mode < 0) {
    source = upper(source);
  } else if (source.size() > 3 && upper(source.substr(0, 3)) == "WIN") {
    source = source.substr(4);
  }
  std::string out = mode == 0 ? "" : " ";
  for (const std::string& letter : letters_of(source)) out += mode == 0 ? letter : letter + " ";
  return out;
}

}  // namespace zarn
