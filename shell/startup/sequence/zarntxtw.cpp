#include "shell/startup/sequence/zarntxtw.h"

#include <cctype>

#include "shell/util/text.h"

namespace zarn::startup {
namespace {

constexpr std::size_t kLineLength = 100;

struct Key {
  std::string_view name;
  std::optional<std::string> Zarntxtw::* value;
};
constexpr Key kKeys[] = {
    {"DSKY:", &Zarntxtw::dsky}, {"PRIV:", &Zarntxtw::priv}, {"FI07:", &Zarntxtw::fi07},
    {"WORK:", &Zarntxtw::work}, {"AUID:", &Zarntxtw::auid}, {"AFRM:", &Zarntxtw::afrm},
    {"AWRK:", &Zarntxtw::awrk}, {"AKCF:", &Zarntxtw::akcf}, {"UCTF:", &Zarntxtw::uctf},
    {"EXUC:", &Zarntxtw::exuc}, {"ROKY:", &Zarntxtw::roky},
};

std::optional<int> number_part(std::string_view part, bool may_be_negative) {
  std::size_t i = part.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  const bool minus = part[i] == '-';
  if (minus && !may_be_negative) return std::nullopt;
  std::size_t d = minus ? i + 1 : i;
  if (d >= part.size() || !std::isdigit(static_cast<unsigned char>(part[d]))) return std::nullopt;
  int v = 0;
  for (; d < part.size() && std::isdigit(static_cast<unsigned char>(part[d])) && v < 100000; ++d) v = v * 10 + (part[d] - '0');
  return minus ? -v : v;
}

}  // namespace

Zarntxtw parse_zarntxtw(std::string_view text) {
  Zarntxtw out;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(begin, std::min(end - begin, kLineLength)));
    begin = end + 1;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
    const std::string key = upper(line.substr(0, 5));
    if (upper(line.substr(0, 6)) == "ARFI:\\") {
      out.arfi = true;
      continue;
    }
    if (key == "SCRN:") {
      out.scrn.push_back(line.substr(5));
      continue;
    }
    for (const Key& k : kKeys)
      if (key == k.name) out.*(k.value) = line.substr(5);
  }
  return out;
}

std::optional<Geometry> parse_scrn(std::string_view value) {
  if (value.find(',') == std::string_view::npos) return std::nullopt;
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  while (true) {
    const std::size_t comma = value.find(',', begin);
    parts.push_back(value.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
    if (comma == std::string_view::npos) break;
    begin = comma + 1;
  }
  Geometry g;
  if (parts.size() > 0) g.width = number_part(parts[0], false);
  if (parts.size() > 1) g.height = number_part(parts[1], false);
  if (parts.size() > 2) g.left = number_part(parts[2], true);
  if (parts.size() > 3) g.top = number_part(parts[3], true);
  g.centre = g.width || g.height || g.left || g.top;
  if (!g.centre) return std::nullopt;
  return g;
}

}  // namespace zarn::startup
