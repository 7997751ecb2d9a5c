#include "shell/util/colours.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>

#include "shell/util/text.h"

namespace zarn {

namespace {

constexpr std::string_view kOverrideFile = "zarncolw.txt";
constexpr std::size_t kLineLimit = 100;

const double kWhite = rgb(255, 255, 255), kGrey = rgb(192, 192, 192), kBlack = rgb(0, 0, 0);

// Defaults of fr01rgb .. fr13rgb; fr13rgb depends on the scheme.
std::array<double, kColourPublics> defaults(bool dark) {
  return {kWhite, kWhite, kGrey, rgb(192, 255, 192), kBlack, rgb(255, 255, 128), kGrey, kBlack,
          kGrey,  kBlack, kGrey, kBlack, dark ? rgb(0, 80, 80) : rgb(122, 196, 160)};
}

std::string public_name(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "fr%02drgb", n);
  return name;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::optional<int> component(std::string_view s) {
  s = std::string_view(s).substr(s.find_first_not_of(' ') == std::string_view::npos ? s.size() : s.find_first_not_of(' '));
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!all_digits(s) || s.size() > 3) return std::nullopt;
  const int v = std::stoi(std::string(s));
  return v <= 255 ? std::optional<int>(v) : std::nullopt;
}

// One override line: the public's number and its colour, or nothing for a line to skip.
std::optional<std::pair<int, double>> parse_line(std::string line) {
  if (line.size() > kLineLimit) line.resize(kLineLimit);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  if (line.size() < 6 || upper(line.substr(0, 2)) != "FR") return std::nullopt;
  const std::string digits = line.substr(2, 2);
  const int number = all_digits(digits) ? std::stoi(digits) : 0;
  if (number <= 0 || number > kColourPublics) return std::nullopt;
  std::string_view value = std::string_view(line).substr(5);
  value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
  const std::optional<double> colour = parse_colour(value);
  if (!colour) return std::nullopt;
  return std::make_pair(number, *colour);
}

}  // namespace

std::optional<double> parse_colour(std::string_view value) {
  if (all_digits(value) && value.size() <= 8) {
    const double n = std::stod(std::string(value));
    return n <= rgb(255, 255, 255) ? std::optional<double>(n) : std::nullopt;
  }
  const std::string text = upper(value);
  if (text.rfind("RGB(", 0) != 0 || text.back() != ')') return std::nullopt;
  const std::string_view inside = std::string_view(text).substr(4, text.size() - 5);
  std::array<int, 3> parts{};
  std::size_t start = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t comma = inside.find(',', start);
    const bool last = i + 1 == parts.size();
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    const std::optional<int> c = component(inside.substr(start, last ? std::string_view::npos : comma - start));
    if (!c) return std::nullopt;
    parts[i] = *c;
    start = comma + 1;
  }
  return rgb(parts[0], parts[1], parts[2]);
}

void dajrgb(Variables& vars, const runtime::disk::Disk& disk, const std::string& pathik4, bool dark) {
  const auto colours = defaults(dark);
  for (int n = 1; n <= kColourPublics; ++n) {
    vars.release(public_name(n));
    vars.set(public_name(n), Value::numeric(colours[static_cast<std::size_t>(n - 1)]));
  }
  vars.release("tl_ciara");
  vars.set("tl_ciara", Value::numeric(dark ? 1 : -1));

  std::ifstream in;
  try {
    if (!disk.exists(pathik4 + std::string(kOverrideFile))) return;
    in.open(disk.host_path(pathik4 + std::string(kOverrideFile)));
  } catch (const std::exception&) {
    return;  // no workspace yet, or a path the drive map does not know: the defaults stay
  }
  for (std::string line; std::getline(in, line);) {
    if (auto setting = parse_line(line)) vars.set(public_name(setting->first), Value::numeric(setting->second));
  }
}

}  // namespace zarn
