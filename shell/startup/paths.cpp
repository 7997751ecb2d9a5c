#include "shell/startup/paths.h"

#include <stdexcept>

#include "shell/util/text.h"

namespace zarn {
namespace {

constexpr std::string_view kWords[25] = {
    "vavuvuza", "data",     "indexy",   "pomocne",    "work",      "faktury",   "obrazy",
    "proghlav", "jour",     "jazyk",    "upgrzarn",   "zakazky",   "foto",      "obr_pom",
    "my_scan",  "export",   "import",   "faktscan",   "prirucky",  "blocky",    "prikazypdf",
    "obrazypdf", "mailmypdf", "import", "export",
};
constexpr int kInstallationSlots[] = {0, 6, 7, 10, 13, 18, 19, 23, 24};
constexpr int kCompanySlots[] = {1, 2, 3, 5, 8, 9, 11, 12, 15, 16, 17, 20, 21, 22, 4, 14};


}  // namespace

std::string_view path_word(int slot) { return kWords[static_cast<std::size_t>(slot)]; }

bool is_installation_slot(int slot) {
  for (int s : kInstallationSlots)
    if (s == slot) return true;
  return false;
}

std::array<std::string, 25> build_starty(std::string_view dsky, std::string_view start_drive,
                                         std::string_view teskdir) {
  std::array<std::string, 25> out;
  for (std::size_t s = 0; s < out.size(); ++s) {
    const unsigned char c = s < dsky.size() ? static_cast<unsigned char>(dsky[s]) : '*';
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const std::string drive = letter ? upper(std::string(1, static_cast<char>(c))) + ":" : std::string(start_drive);
    out[s] = drive + std::string(teskdir) + "\\";
  }
  return out;
}

void build_installation_paths(Session& s) {
  StartPublics start(s);
  for (int slot : kInstallationSlots)
    s.pathik(slot) = upper(start.starty(slot) + std::string(path_word(slot))) + "\\";
  s.pathikico() = s.pathik(7);
}

void build_company_paths(Session& s, std::string_view company, std::string_view work) {
  StartPublics start(s);
  const std::string firma = trim(company);
  for (int slot : kCompanySlots) {
    std::string path;
    if (slot == 4) path = start.starty(slot) + firma + "\\" + trim(work);
    else if (slot == 14) path = start.starty(slot) + "MY_SCAN\\" + firma;
    else path = start.starty(slot) + firma + "\\" + std::string(path_word(slot));
    s.pathik(slot) = upper(path) + "\\";
  }
}

}  // namespace zarn
