#include "tests/support/installation_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

const char* const kInstallationDirs[] = {"vavuvuza", "obrazy",   "proghlav", "upgrzarn", "obr_pom",
                                         "prirucky", "blocky",   "import",   "export",   "my_scan"};
const char* const kCompanyDirs[] = {"data", "indexy", "pomocne", "faktury",  "jour",       "jazyk",     "zakazky",
                                    "foto", "export", "import",  "faktscan", "prikazypdf", "obrazypdf", "mailmypdf"};

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

InstallationDir::InstallationDir(std::string dir, InstallationOptions options)
    : dir_(std::move(dir)), options_(std::move(options)) {
  std::filesystem::create_directories(dir_);
  std::ofstream conf(settings_file());
  conf << "[installation]\n"
       << "kind = " << options_.kind << "\n"
       << "code_page = " << options_.code_page << "\n"
       << "number = " << options_.number << "\n"
       << "root = \\ZARN\n"
       << "\n[drives]\n"
       << "C = " << std::filesystem::absolute(dir_).string() << "\n";
  for (const char* d : kInstallationDirs) std::filesystem::create_directories(host(d));
  for (const std::string& company : options_.companies) add_company(company, options_.work);
}

std::string InstallationDir::host(const std::string& below_root) const { return dir_ + "/zarn/" + lower(below_root); }

void InstallationDir::add_company(const std::string& code, const std::string& work) const {
  for (const char* d : kCompanyDirs) std::filesystem::create_directories(host(code + "/" + d));
  std::filesystem::create_directories(host(code + "/" + work));
}
