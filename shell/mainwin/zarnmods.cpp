#include "shell/mainwin/zarnmods.h"

#include <algorithm>
#include <cctype>

namespace zarn::mainwin {

bool valid_modules(const std::vector<ModuleRecord>& records) {
  const auto header = std::find_if(records.begin(), records.end(), [](const ModuleRecord& r) { return r.cislo_modu == -1; });
  if (header == records.end() || header->nazov_modu.size() < 4) return false;
  const std::string digits = header->nazov_modu.substr(header->nazov_modu.size() - 4);
  if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
  if (std::stoi(digits) < 3000) return false;
  int exits = 0;
  for (const ModuleRecord& r : records)
    if (r.cislo_modu == 0) {
      if (r.nazov_modu != kExitTile) return false;
      ++exits;
    }
  return exits == 1;
}

std::vector<ModuleRecord> shown_tiles(const std::vector<ModuleRecord>& records, const std::string& privilegia,
                                      const std::function<bool(const std::string& name)>& app_exists,
                                      bool help_available) {
  std::vector<ModuleRecord> out;
  for (const ModuleRecord& r : records) {
    const bool module = r.cislo_modu >= 1 && r.cislo_modu <= kModules;
    const bool allowed = module && static_cast<std::size_t>(r.cislo_modu) <= privilegia.size() &&
                         privilegia[static_cast<std::size_t>(r.cislo_modu - 1)] == 'A';
    if ((allowed && app_exists(r.nazov_modu)) || r.cislo_modu == 0 || (r.cislo_modu == -1 && help_available))
      out.push_back(r);
  }
  return out;
}

std::string hot_key_caption(const std::string& win_oznac) {
  const std::size_t at = win_oznac.find("\\<");
  return at == std::string::npos ? std::string() : win_oznac.substr(at, 3) + " ";
}

std::string qt_hot_key(const std::string& caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption.compare(i, 2, "\\<") == 0) {
      out += '&';
      ++i;
    } else {
      out += caption[i] == '&' ? "&&" : std::string(1, caption[i]);
    }
  }
  return out;
}

}  // namespace zarn::mainwin
