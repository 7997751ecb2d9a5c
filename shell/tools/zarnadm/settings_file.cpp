#include "shell/tools/zarnadm/settings_file.h"

#include <fstream>
#include <stdexcept>

namespace zarnadm {

namespace {

std::string strip(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

void apply(Settings& s, const std::string& key, const std::string& value, const std::string& dir) {
  zarn::Installation& inst = s.installation;
  if (key == "kind") {
    if (value == "single") inst.kind = zarn::Installation::Kind::single_user;
    else if (value == "network") inst.kind = zarn::Installation::Kind::network;
    else if (value == "hosted") inst.kind = zarn::Installation::Kind::hosted;
    else throw std::runtime_error("kind " + value);
  } else if (key == "codepage") {
    if (value != "1250" && value != "852" && value != "895") throw std::runtime_error("codepage " + value);
    inst.code_page = std::stoi(value);
  } else if (key == "number") {
    if (value.size() != 4) throw std::runtime_error("number " + value);
    inst.number = value;
  } else if (key == "root") {
    inst.teskdir = value;
  } else if (key.size() == 7 && key.compare(0, 6, "drive ") == 0 && std::isalpha(static_cast<unsigned char>(key[6]))) {
    const std::string host = value.empty() || value[0] != '/' ? dir + "/" + value : value;
    s.drives.map_drive(static_cast<char>(std::toupper(static_cast<unsigned char>(key[6]))), host);
  } else {
    throw std::runtime_error("unknown key " + key);
  }
}

}  // namespace

Settings read_settings(const std::string& dir) {
  const std::string file = dir + "/zarn.conf";
  std::ifstream in(file);
  if (!in) throw std::runtime_error("no settings file " + file);
  Settings s;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = strip(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) throw std::runtime_error(file + ":" + std::to_string(number) + ": no '='");
    try {
      apply(s, strip(line.substr(0, eq)), strip(line.substr(eq + 1)), dir);
    } catch (const std::exception& e) {
      throw std::runtime_error(file + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return s;
}

}  // namespace zarnadm
