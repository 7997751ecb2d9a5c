// A minimal installation on disk for tests: the settings file with its drive map (drive C: is
// the directory itself), the installation-wide directories and one company with one work.
//
//   TempDir dir;
//   InstallationDir inst(dir.path());             // C:\ZARN\VAVUVUZA is dir/zarn/vavuvuza
//   inst.host("VAVUVUZA/UZIVATEL.DBF")
#pragma once

#include <string>
#include <vector>

struct InstallationOptions {
  std::string kind = "single_user";  // single_user, network, hosted
  int code_page = 1250;
  std::string number = "0000";
  std::vector<std::string> companies = {"FIRMA"};
  std::string work = "WORK";
};

class InstallationDir {
 public:
  explicit InstallationDir(std::string dir, InstallationOptions options = {});

  const std::string& dir() const { return dir_; }
  std::string settings_file() const { return dir_ + "/zarn.conf"; }
  // The host path of a path below the root (C:\ZARN\), components in lower case as created.
  std::string host(const std::string& below_root) const;
  // Adds a company's directories (DATA, INDEXY, ... and the work directory).
  void add_company(const std::string& code, const std::string& work = "WORK") const;

 private:
  std::string dir_;
  InstallationOptions options_;
};
