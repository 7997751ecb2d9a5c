#include "shell/util/collation.h"

#include "shell/util/text.h"

namespace zarn {
namespace {

// The digraph characters, in the order CH, ch, Ch, cH of _xtabs(5) .. _xtabs(8).
// 249 and 250 are also the codes of the letters ů and ú: listed twice, they
// take their first place, the digraph's, so ů and ú collate as CH does. Keys
// stored in name indexes depend on these codes; changing them means
// rebuilding those indexes.
constexpr char kCH = '\xF9', kch = '\xFA', kCh = '\xFE', kcH = '\xFF';

struct LetterClass {
  const char* letters;  // UTF-8
  char code;
};

// Letter classes in sort order with the primary code of each.
constexpr LetterClass kPrimary[] = {
    {"AaÁáÄä", 'A'}, {"Bb", 'B'},     {"Cc", 'C'},     {"Čč", 'D'},       {"DdĎď", 'E'},   {"EeÉéĚě", 'F'},
    {"Ff", 'G'},     {"Gg", 'H'},     {"Hh", 'I'},     {nullptr, 'J'},    {"IiÍí", 'K'},   {"Jj", 'L'},
    {"Kk", 'M'},     {"LlĹĺĽľ", 'N'}, {"Mm", 'O'},     {"NnŇň", 'P'},     {"OoÓóÖöÔô", 'Q'}, {"Pp", 'R'},
    {"Qq", 'S'},     {"RrŔŕ", 'T'},   {"Řř", 'U'},     {"Ss", 'V'},       {"Šš", 'W'},     {"TtŤť", 'X'},
    {"UuÚúŮůÜü", 'Y'}, {"Vv", 'Z'},   {"Ww", '['},     {"Xx", '\\'},      {"YyÝý", ']'},   {"Zz", '^'},
    {"Žž", '_'},
};

}  // namespace

std::array<std::string, 8> build_xtabs() {
  std::array<std::string, 8> t;
  const std::string digraphs = {kCH, kch, kCh, kcH};
  for (const auto& cls : kPrimary) {
    const std::string letters = cls.letters ? t1250(cls.letters) : digraphs;
    t[0] += letters;
    t[1] += std::string(letters.size(), cls.code);
  }
  t[0] += "[\\]^_`";
  t[1] += "`abcde";

  // Inside a class: small before capital, plain before accented.
  t[2] = t1250("aAáÁäÄbBcCčČdDďĎeEéÉěĚfFgGhH") + std::string{kch, kcH, kCh, kCH} +
         t1250("iIíÍjJkKlLĺĹľĽmMnNňŇoOóÓöÖôÔpPqQrRŕŔřŘsSšŠtTťŤuUúÚůŮüÜvVwWxXyYýÝzZžŽ") + "[\\]^_`{|}~\x7F";
  for (std::size_t i = 0; i < t[2].size(); ++i) t[3] += static_cast<char>('A' + i);

  t[4] = std::string(1, kCH);
  t[5] = std::string(1, kch);
  t[6] = std::string(1, kCh);
  t[7] = std::string(1, kcH);
  return t;
}

std::string translate(std::string_view text, std::string_view from, std::string_view to) {
  std::array<int, 256> map;
  map.fill(-1);
  for (std::size_t i = from.size(); i-- > 0;) map[static_cast<unsigned char>(from[i])] = static_cast<int>(i);
  std::string out(text);
  for (char& c : out) {
    const int i = map[static_cast<unsigned char>(c)];
    if (i >= 0 && static_cast<std::size_t>(i) < to.size()) c = to[static_cast<std::size_t>(i)];
  }
  return out;
}

}  // namespace zarn
