// How dump walks a table, open to options that other commands' files contribute: a filter
// (e.g. --for EXPR) or an order (e.g. --order TAG). Each registers by option name:
//
//   static const dbftool::ScanOptionRegistrar kFor{"for", [](const std::string& value,
//       runtime::dbf::Table& table, dbftool::Scan& scan) { scan.filters.push_back(...); }};
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/dbf/table.h"

namespace dbftool {

struct Scan {
  // Every filter must accept the current record for it to be shown.
  std::vector<std::function<bool(runtime::dbf::Table&)>> filters;
  // Positions the table on each record in turn and calls visit; empty: record order.
  std::function<void(runtime::dbf::Table&, const std::function<void()>& visit)> order;

  void run(runtime::dbf::Table& table, const std::function<void()>& visit) const;
};

using ScanOption = std::function<void(const std::string& value, runtime::dbf::Table&, Scan&)>;

struct ScanOptionEntry {
  std::string name;  // without "--"
  ScanOption apply;
};
std::vector<ScanOptionEntry>& scan_options();

struct ScanOptionRegistrar {
  ScanOptionRegistrar(std::string name, ScanOption apply);
};

}  // namespace dbftool
