#include "runtime/error/runtime_error.h"
#include "shell/print/ge_acron.h"

#include <array>
#include <cstdio>
#include <vector>

#include "runtime/disk/host_path.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/print/acro_command.h"
#include "shell/print/acro_copies.h"
#include "shell/print/acro_dialogs.h"
#include "shell/print/acro_scope.h"
#include "shell/print/viewer_start.h"
#include "shell/startup/sequence/small_file.h"
#include "shell/tables/files.h"
#include "shell/util/text.h"

namespace zarn::print {

namespace {

const std::string kTitle = "ACROBAT";
const std::string kDefaultProgram = std::string(kOwnViewer);

// The installation folders of the other viewers, below a drive.
constexpr std::array kDcFolders = {
    "\\Program Files (X86)\\Adobe\\Acrobat Reader DC\\Reader\\AcroRD32.exe",
    "\\Program Files\\Adobe\\Acrobat Reader DC\\Reader\\AcroRD32.exe",
    "\\Program Files (X86)\\Adobe\\Acrobat DC\\Acrobat\\Acrobat.exe",
    "\\Program Files\\Adobe\\Acrobat DC\\Acrobat\\Acrobat.exe",
};
struct VersionedBase {
  const char* folder;
  const char* program;
};
constexpr std::array kVersionedBases = {
    VersionedBase{"\\Program Files (X86)\\Adobe\\Reader ", "\\Reader\\AcroRD32.exe"},
    VersionedBase{"\\Program Files\\Adobe\\Reader ", "\\Reader\\AcroRD32.exe"},
    VersionedBase{"\\Program Files (X86)\\Adobe\\Acrobat ", "\\Acrobat\\Acrobat.exe"},
    VersionedBase{"\\Program Files\\Adobe\\Acrobat ", "\\Acrobat\\Acrobat.exe"},
};
constexpr const char* kOldest = "\\Program Files\\Adobe\\Acrobat 5.0 CE\\Reader\\AcroRD32.exe";
constexpr int kOldestMajor = 8;

std::vector<std::string> drives_of(const std::string& list) {
  std::vector<std::string> drives;
  for (size_t i = 0; i + 1 < list.size(); i += 3) drives.push_back(list.substr(i, 2));
  return drives;
}

bool shell_file_exists(const std::string& path) {
  try {
    return publics().disk().exists(path);
  } catch (const ::runtime::RuntimeError&) {
    return false;
  }
}

bool in_module_ge() {
  const expr::Variable* app = publics().vars.find("app_name");
  return app && app->value.type == expr::Type::kCharacter && upper(trim(app->value.text)) == "GE";
}

std::string one_decimal(double v) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

void tell_not_found(const std::string& drives) {
  bool one = drives.size() <= 2;
  mess_box(t1250("Nenašiel sa ACROBAT READER štandartne nainštalovaný na ") + (one ? "disku " : "diskoch ") + drives,
           t1250("Ak ho máte nainštalovaný na inom disku alebo v neštandartných priečinkoch,"),
           t1250("použite funkciu \"ACROBAT\" v module RAZOVI a nastavte ho. Ak ACROBAT ešte nemáte"),
           t1250("nainštalovaný, tak si ho nainštalujte. Bez neho nebudú výstupy do tvaru PDF"),
           t1250("v moduloch účtovníctva alebo miezd použiteľné. A podobne ani naskenované dokumenty."),
           in_module_ge() ? t1250("Ak nechcete, aby sa toto upozornenie opakovalo, nastavte to v \"NASTAVENÍ APLIKÁCIE\".")
                          : std::string(),
           64, kTitle, Zvyr("A"));
}

// The template and the program of the command file in force.
struct CurrentSetting {
  std::string state;
  bool valid = false;
};

std::optional<CurrentSetting> current_setting(AcroSetup& s) {
  std::string file = find_command_file();
  if (file.empty()) return CurrentSetting{t1250("Nemáte nastavenú cestu pre ACROBAT READER."), false};
  std::optional<std::string> text = startup::read_small_file(file);
  if (!text) {
    mess_box(t1250("Nedá sa otvoriť súbor ") + upper(file) + ".", "", "", "", "", "", 16, kTitle);
    return std::nullopt;
  }
  std::string program = template_program(command_template(*text));
  if (program.empty()) return CurrentSetting{t1250("Nemáte nastavenú cestu pre ACROBAT READER."), false};
  s.path = program;
  if (program_exists(program)) return CurrentSetting{t1250("Momentálne je nastavená cesta pre ACROBAT READER:"), true};
  return CurrentSetting{t1250("Nastavená cesta pre ACROBAT READER je chybná."), false};
}

}  // namespace

AcroSetup& acro_setup() {
  static AcroSetup setup;
  return setup;
}

std::string drive_list() {
  ::runtime::disk::Disk& disk = publics().disk();
  std::string list;
  for (char letter : {'C', disk.current_drive()}) {
    std::string name = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))) + ":";
    if (list.find(name) != std::string::npos || !disk.free_space(name[0])) continue;
    list += (list.empty() ? "" : ",") + name;
  }
  return list;
}

std::optional<std::string> search_newest(const std::string& drives) {
  if (::runtime::disk::path_exists(host_program_directory() + "/" + kDefaultProgram)) return kDefaultProgram;
  for (const std::string& drive : drives_of(drives))
    for (const char* folder : kDcFolders)
      if (shell_file_exists(drive + folder)) return drive + folder;
  return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> search_versioned(const std::string& drives) {
  for (const std::string& drive : drives_of(drives)) {
    for (const VersionedBase& base : kVersionedBases)
      for (int major = kMaxProbedVersion; major >= kOldestMajor; --major)
        for (int minor = 99; minor >= 0; --minor) {
          std::string version = std::to_string(major) + "." + one_decimal(minor / 10.0);
          std::vector<std::string> folders = {version};
          if (minor % 10 == 0) folders.push_back(std::to_string(major) + "." + std::to_string(minor / 10));
          for (const std::string& v : folders)
            if (shell_file_exists(drive + base.folder + v + base.program)) return std::pair{drive + base.folder + v + base.program, v};
        }
    if (shell_file_exists(drive + kOldest)) return std::pair{drive + kOldest, std::string("5CE")};
  }
  return std::nullopt;
}

void ge_acron(bool uge, bool zu) {
  AcroSetup& s = acro_setup();
  s = AcroSetup{};
  s.drives = drive_list();
  s.scope = in_module_ge() ? 4 : 3;
  std::optional<CurrentSetting> current = current_setting(s);
  if (!current) return;
  if (current->valid && uge) return;
  std::string state = current->state;
  if (!s.path.empty() && program_in_base_directory(s.path)) {
    state = t1250("Momentálne nastavená cesta je zlá.");
    s.path.clear();
    current->valid = false;
  }
  if (!current->valid) {
    s.searched = true;
    std::optional<std::string> found = search_newest(s.drives);
    if (!found)
      if (auto versioned = search_versioned(s.drives)) found = versioned->first;
    s.path = found.value_or("");
    if (found && uge) return pokracuj(true);
    if (found) state += t1250(" V systéme sa našiel Acrobat:");
    if (!found && uge) {
      if (zu) tell_not_found(s.drives);
      return;
    }
  }
  run_setup_dialog(state, current->valid && !s.searched);
}

void pokracuj(bool uge2) {
  AcroSetup& s = acro_setup();
  Session& pub = publics();
  s.scope = in_module_ge() ? 4 : 3;
  std::string tmpl;
  if (!s.searched && s.path.empty()) {
    std::string file = find_command_file();
    if (file.empty() && shell_file_exists(pub.pathik(6) + std::string(kDefaultTemplateFile)))
      file = pub.pathik(6) + std::string(kDefaultTemplateFile);
    if (!file.empty()) {
      std::optional<std::string> text = startup::read_small_file(file);
      if (!text) {
        mess_box(t1250("Nedá sa otvoriť súbor ") + upper(file) + ".", "", "", "", "", "", 16, kTitle);
        return;
      }
      tmpl = command_template(*text);
    }
  }
  if (tmpl.empty()) tmpl = template_for(s.path.empty() ? kDefaultProgram : s.path);
  std::string path = template_program(tmpl);
  if (path.empty()) path = kDefaultProgram;
  // A program of the other platform's form is named with its extension; host programs have none.
  if (path.size() > 1 && path[1] == ':' && lower(path).find(".exe") == std::string::npos) path += ".EXE";
  if (uge2) {
    s.stored = kontrola(template_for(path));
    return;
  }
  if (std::optional<std::string> chosen = pick_viewer_program(path)) s.stored = kontrola(template_for(*chosen));
}

bool kontrola(const std::string& tmpl) {
  AcroSetup& s = acro_setup();
  Session& pub = publics();
  if (s.scope != 3 && !(in_module_ge() && at(pub.zarnprivc(), 50) == "A")) {
    mess_box(t1250("Na túto operáciu nemáte právo"), t1250("(všeobecné nastavenie mimo worku)."), "", "", "", "", 48,
             t1250("PRIVILÉGIA"));
    s.searched = false;
    return false;
  }
  std::string dir = scope_directory(s.scope);
  std::optional<tables::PlainFile> file = tables::vytvorfl(dir + std::string(kCommandFile), 1);
  if (!file) {
    mess_box(t1250("Nedá sa vytvoriť súbor ") + dir + "NASTACRO.BAT.", "", "", "", "", "", 16, kTitle);
    return false;
  }
  std::string line = tmpl + "\r\n";
  file->file.write_at(line.data(), line.size(), 0);
  file->file.close();
  if (s.scope == 4) return copy_to_other_companies(file->path);
  return true;
}

}  // namespace zarn::print
