#include "shell/startup/sequence/launch_parameters.h"

#include "shell/util/text.h"

namespace zarn::startup {

bool valid_parameters(std::span<const Value> params) {
  for (const Value& v : params) {
    const bool left_out = v.type == expr::Type::kLogical && !v.logical;
    if (v.type != expr::Type::kCharacter && !left_out) return false;
  }
  return params.empty() || params[0].type == expr::Type::kCharacter;
}

LaunchFields split_parameters(std::span<const Value> params) {
  std::string joined;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i) joined += ',';
    if (params[i].type == expr::Type::kCharacter) joined += params[i].text;
  }
  LaunchFields fields;
  std::size_t begin = 0;
  for (int f = 0; f < kLaunchFields - 1; ++f) {
    const std::size_t comma = joined.find(',', begin);
    if (comma == std::string::npos) {
      fields[static_cast<std::size_t>(f)] = joined.substr(std::min(begin, joined.size()));
      return fields;
    }
    fields[static_cast<std::size_t>(f)] = joined.substr(begin, comma - begin);
    begin = comma + 1;
  }
  fields[kLaunchFields - 1] = joined.substr(begin);
  return fields;
}

std::string launch_line(const LaunchFields& fields) {
  std::string line;
  for (int f = 0; f < kLaunchFields; ++f) {
    if (f) line += '\t';
    const std::string& text = fields[static_cast<std::size_t>(f)];
    line += f == kLaunchFields - 1 ? text : trim(text);
  }
  return line;
}

bool safe_name_field(std::string_view field, bool module_field) {
  const auto plain = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  };
  bool dot = false;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (plain(c)) continue;
    if (c != '.' || !module_field || dot || i == 0 || i + 1 == field.size()) return false;
    dot = true;
  }
  return true;
}

}  // namespace zarn::startup
