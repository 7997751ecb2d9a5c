#include "runtime/tools/dbftool/scan.h"

namespace dbftool {

std::vector<ScanOptionEntry>& scan_options() {
  static std::vector<ScanOptionEntry> table;
  return table;
}

ScanOptionRegistrar::ScanOptionRegistrar(std::string name, ScanOption apply) {
  scan_options().push_back(ScanOptionEntry{std::move(name), std::move(apply)});
}

void Scan::run(runtime::dbf::Table& table, const std::function<void()>& visit) const {
  auto filtered = [&]() {
    for (const auto& f : filters)
      if (!f(table)) return;
    visit();
  };
  if (order) {
    order(table, filtered);
    return;
  }
  for (table.go_top(); !table.eof(); table.skip(1)) filtered();
}

}  // namespace dbftool
