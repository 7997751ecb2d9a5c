#include "shell/help/help_files.h"

#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "shell/core/session.h"
#include "shell/util/text.h"

namespace zarn::help {

std::string topic_table_path(const std::string& module) { return publics().pathik(6) + upper(module) + "_PRIRP.DBO"; }
std::string handbook_path(const std::string& module) { return publics().pathik(18) + upper(module) + "_PRIR.PDF"; }
std::string old_help_path(const std::string& module) { return publics().pathik(7) + "ZARN" + upper(module) + ".HLP"; }
std::string first_aid_path() { return publics().pathik(7) + "ZARNHELP.TXT"; }

bool file_exists(const std::string& shell_path) {
  try {
    return publics().disk().exists(shell_path) && !publics().disk().is_directory(shell_path);
  } catch (const ::runtime::RuntimeError&) {
    return false;
  }
}

int topic_page(const std::string& module, int topic) {
  const std::string path = topic_table_path(module);
  if (!file_exists(path)) return 0;
  try {
    ::runtime::dbf::OpenOptions options;
    options.exclusive = false;
    options.read_only = true;
    auto table = ::runtime::dbf::Table::open(publics().disk().host_path(path).string(), options);
    for (uint32_t r = 1; r <= table->record_count(); ++r) {
      table->go_to(r);
      if (static_cast<int>(table->value("prir_01").as_number()) == topic)
        return static_cast<int>(table->value("prir_02").as_number());
    }
  } catch (const ::runtime::RuntimeError&) {
  }
  return 0;
}

}  // namespace zarn::help
