#include "shell/util/collation_key.h"

#include "shell/util/collation.h"

namespace zarn {

namespace {

// The digraph's four spellings and the _xtabs slot (from 0) of the letter standing for each.
struct Digraph {
  std::string_view spelling;
  std::size_t table;
};
constexpr Digraph kDigraphs[] = {{"CH", 4}, {"ch", 5}, {"Ch", 6}, {"cH", 7}};

std::string fold_digraphs(std::string text, const std::array<std::string, 8>& xtabs) {
  for (const Digraph& d : kDigraphs) {
    // The blank after the letter keeps the text's length, so field widths still line up.
    const std::string letter = xtabs[d.table] + " ";
    for (std::size_t p = text.find(d.spelling); p != std::string::npos;
         p = text.find(d.spelling, p + letter.size())) {
      text.replace(p, d.spelling.size(), letter);
    }
  }
  return text;
}

}  // namespace

std::string csx(std::string_view text, const std::array<std::string, 8>& xtabs) {
  const std::string folded = fold_digraphs(std::string(text), xtabs);
  return translate(folded, xtabs[0], xtabs[1]) + translate(folded, xtabs[2], xtabs[3]);
}

}  // namespace zarn
