#include "shell/tools/zarnadm/command.h"

#include <cstdio>

#include "shell/tables/maintenance_session.h"
#include "shell/tables/opener_state.h"
#include "shell/core/installation_settings.h"

namespace zarnadm {

std::optional<std::string> Args::option(const std::string& name) const {
  for (const auto& [n, v] : options)
    if (n == name) return v;
  return std::nullopt;
}

std::vector<Command>& commands() {
  static std::vector<Command> all;
  return all;
}

Registrar::Registrar(std::string name, std::string usage, std::vector<std::string> flags, CommandFunction run) {
  commands().push_back({std::move(name), std::move(usage), std::move(flags), std::move(run)});
}

void start_session(const std::string& dir) {
  const auto settings = zarn::core::read_settings(dir + "/" + std::string(zarn::core::kSettingsFile));
  zarn::tables::set_scramble_shifts(settings.shifts);
  zarn::tables::start_maintenance_session(settings.installation, settings.drive_map());
}

void print_line(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
  line += "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace zarnadm
