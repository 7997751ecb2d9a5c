#include "shell/startup/sequence/launch_checks.h"

#include <cctype>

#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/startup/sequence/launch_parameters.h"
#include "shell/startup/zarnpubl.h"
#include "shell/util/text.h"

namespace zarn::startup {
namespace {

constexpr int kStop = 16;

bool fail(std::initializer_list<std::string_view> lines, std::string_view title, const Zvyr& bold = "NNNNNN") {
  std::array<std::string, 6> l;
  std::size_t i = 0;
  for (std::string_view line : lines) l[i++] = t1250(line);
  mess_box(l[0], l[1], l[2], l[3], l[4], l[5], kStop, t1250(title), bold);
  publics().zarn(2) = Value::numeric(-1);
  return false;
}

constexpr std::string_view kCall = "CHYBA VYVOLANIA PROGRAMU";
constexpr std::string_view kInstall = "CHYBA INŠTALÁCIE ver. 2.60";

bool one_drive_letter(std::string_view f) {
  return (f.size() == 1 || (f.size() == 2 && f[1] == ':')) && std::isalpha(static_cast<unsigned char>(f[0]));
}

std::string field(int n) { return launch_field(publics().zarn.text(14).substr(30), n); }

// The leading levels of dir, as many as root has, compared with root.
bool inside(const std::string& dir, const std::string& root) {
  const std::string d = upper(dir) + "\\", r = upper(root) + "\\";
  return d.compare(0, r.size(), r) == 0;
}

}  // namespace

bool launch_checks(Installation& inst, const StartLocation& where) {
  Session& s = publics();
  runtime::disk::Disk& disk = s.disk();
  const std::string f6 = field(6);
  std::string drive = where.drive;
  if (!f6.empty()) {
    if (!one_drive_letter(f6)) return fail({"6. parameter je nesprávny"}, kCall);
    drive = upper(f6.substr(0, 1)) + ":";
    if (!disk.drives().has_drive(drive[0]) || !disk.is_directory(drive + "\\")) return fail({"Disk udaný ako 6. parameter", drive, "neexistuje."}, kCall);
    disk.set_current_directory(drive + "\\");
  }
  const auto dir_exists = [&](const std::string& p) { return disk.is_directory(p); };
  const std::optional<Root> root = where.one_letter || !f6.empty() ? resolve_root(inst, drive, dir_exists) : std::nullopt;
  if (!f6.empty() && !root) return fail({"Na udanom disku nie je základný adresár."}, kCall);
  if (f6.empty() && !where.one_letter)
    return fail({"Nesprávne nainštalovanie.", "Systém ZARNUC musí byť na jednopísmenovom disku.", "",
                 "Momentálne spúšťate z: " + where.drive, "Obráťte sa na Vašich správcov siete."},
                kInstall);
  if (!field(7).empty()) return fail({"Nesprávny počet parametrov.", "Použite najviac 6 parametrov."}, kCall);
  for (int n = 1; n <= 3; ++n)
    if (field(n).size() > 8)
      return fail({"Nesprávna dĺžka parametrov.", "Prvé 3 parametre môžu mať najviac 8 znakov."}, kCall);
  for (int n = 1; n <= 3; ++n)
    if (field(n).find(' ') != std::string::npos) return fail({"Medzera sa nepripúšťa v prvých 3 parametroch."}, kCall);
  // The first three fields name files and directories later (a user's work directory, a
  // module's library), so they hold only what is safe in a file name.
  for (int n = 1; n <= 3; ++n)
    if (!safe_name_field(field(n), n == 2))
      return fail({"Nepovolený znak v prvých 3 parametroch.", "Povolené sú písmená, číslice, \"_\" a \"-\",",
                    "v 2. parametri aj jedna bodka pred príponou."},
                  kCall);
  if (!root && inst.kind == Installation::Kind::kHosted) {
    s.zarn(2) = Value::numeric(-1);
    return false;
  }
  const std::string teskdir = root ? root->teskdir : inst.teskdir;
  if (!root || !disk.is_directory(drive + teskdir + "\\VAVUVUZA") || !disk.is_directory(drive + teskdir + "\\PROGHLAV"))
    return fail({"Na disku " + drive + ", z ktorého chcete spúšťať program,", "chýba adresár " + teskdir + "\\VAVUVUZA",
                 "alebo adresár " + teskdir + "\\" + "PROGHLAV", "Bez nich program nevie pracovať.", "",
                 "Vytvorte príslušné adresáre!"},
                kInstall, "NNNANA");
  const std::string here = f6.empty() ? where.directory : "\\";
  if (here != "\\" && !inside(here, teskdir))
    return fail({"Program ZARN.EXE je spustený z nesprávneho adresára.",
                 "V ikone, ktorou spúšťate ZARNUC, treba zmeniť adresáre",
                 "v údajoch \"Cieľ\" a \"Začať v priečinku\" na:", drive + teskdir + "\\" + "PROGHLAV" + "\\"},
                "Spustenie programu", "NNNA");
  inst.teskdir = teskdir;
  if (!root->hosted) s.zarn(21) = Value::boolean(false);
  s.zarn(10) = Value::character(drive + teskdir + "\\vavuvuza\\");
  disk.set_current_directory(drive + teskdir + "\\PROGHLAV");
  return true;
}

}  // namespace zarn::startup
