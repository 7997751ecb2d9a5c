#include "runtime/error/runtime_error.h"
#include "shell/print/tlacacro.h"

#include <cstdio>
#include <optional>

#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/print/acro_command.h"
#include "shell/print/acro_scope.h"
#include "shell/print/ge_acron.h"
#include "shell/print/viewer_start.h"
#include "shell/startup/sequence/small_file.h"
#include "shell/util/text.h"

namespace zarn::print {

namespace {

const std::string kTitle = "NASTAVENIE";
constexpr int kAnswerYes = 6;

void not_set_up(const char* where) {
  mess_box(t1250("Nemáte nastavenú cestu k ACROBAT READER-u."), t1250("Najskôr si ju nastavte v RAZOVI"),
           t1250(where), "", "", "", 64, kTitle);
}
void no_setting() { not_set_up("(voľba VSTUP/OPRAVA - ACROBAT)!"); }
void stale_setting() { not_set_up("(voľba VSTUP/OPRAVA-FIR.NAST.-ACROBAT)!"); }

std::string one_decimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

std::string document_path(const TlacacroArgs& a) {
  if (!trim(a.naz).empty()) return trim(a.naz);
  const expr::Variable* nazsub = publics().vars.find("nazsub");
  return nazsub && nazsub->value.type == expr::Type::kCharacter ? trim(nazsub->value.text) : std::string();
}

bool document_exists(const std::string& pdf, const TlacacroArgs& a) {
  ::runtime::disk::Disk& disk = publics().disk();
  bool exists = false;
  try {
    exists = !pdf.empty() && disk.exists(pdf) && !disk.is_directory(pdf);
  } catch (const ::runtime::RuntimeError&) {
  }
  if (exists) return true;
  size_t slash = pdf.find_last_of('\\');
  std::string dir = slash == std::string::npos ? std::string() : pdf.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? pdf : pdf.substr(slash + 1);
  mess_box(t1250("V adresári ") + dir, t1250("neexistuje súbor ") + name + t1250(" na zobrazenie."), "", a.tx1,
           a.tx2, a.tx3, 64, kTitle);
  return false;
}

bool file_exists(const std::string& shell_path) {
  try {
    return !shell_path.empty() && publics().disk().exists(shell_path);
  } catch (const ::runtime::RuntimeError&) {
    return false;
  }
}

// The template of the command file, once its program exists; nothing after a message.
std::optional<std::string> valid_template(std::string command_file) {
  for (;;) {
    std::optional<std::string> text = startup::read_small_file(command_file);
    if (!text) return std::nullopt;
    std::string tmpl = command_template(*text);
    std::string program = template_program(tmpl);
    if (program.empty()) {
      mess_box(t1250("V nastavenej ceste k ACROBAT READER-u je chyba."), t1250("Správnu cestu si nastavte opäť v RAZOVI"),
               t1250("(voľba VSTUP/OPRAVA - ACROBAT)!"), "", "", "", 64, kTitle);
      return std::nullopt;
    }
    if (program_in_base_directory(program)) {
      mess_box(t1250("Nastavená cesta k ACROBAT READER-u"), t1250("je v základnom adresári ZARNUC-u."),
               t1250("To nie je dovolené - zrejme chyba."), "", t1250("Správnu cestu si nastavte opäť v RAZOVI"),
               t1250("(voľba VSTUP/OPRAVA-FIR.NAST.-ACROBAT)!"), 64, kTitle);
      return std::nullopt;
    }
    if (program_exists(program)) return tmpl;
    if (mess_box(t1250("V nastavenej ceste k ACROBAT READER-u"), t1250("ACROBAT READER už nie je."), "",
                 t1250("Mám sa pokúsiť nájsť cestu automaticky?"), t1250("Ak nie, tak ju nastavte v RAZOVI!"), "", 36,
                 kTitle) != kAnswerYes)
      return std::nullopt;
    ge_acron(true, true);
    command_file = find_command_file();
    if (!file_exists(command_file)) stale_setting();
  }
}

bool version_enough(const std::string& program, double vx) {
  if (vx <= 0) return true;
  double version = viewer_version(program);
  if (version >= vx) return true;
  if (version == 0)
    return mess_box(t1250("Z nastavenej cesty k ACROBAT READER-u"), t1250("sa nedá vyčítať číslo verzie ACROBAT READER-u"),
                    t1250("a vyžaduje sa aspoň verzia ") + one_decimal(vx) + ".", "",
                    t1250("Je to splnené? Ak nie, nainštalujte si"), t1250("príslušnú verziu a/alebo zmeňte v RAZOVI!"), 292,
                    kTitle) == kAnswerYes;
  mess_box(t1250("V nastavenej ceste k ACROBAT READER-u"), t1250("je ACROBAT READER verzie ") + one_decimal(version),
           t1250("a vyžaduje sa aspoň verzia ") + one_decimal(vx) + ".", "",
           t1250("Nainštalujte si ho a/alebo zmeňte v RAZOVI!"), "", 64, kTitle);
  return false;
}

}  // namespace

void tlacacro(const TlacacroArgs& a) {
  std::string command_file = find_command_file();
  if (command_file.empty()) {
    ge_acron(true, true);
    command_file = find_command_file();
  }
  if (command_file.empty()) return no_setting();
  std::string pdf = document_path(a);
  if (!document_exists(pdf, a)) return;
  if (!file_exists(command_file)) return stale_setting();
  std::optional<std::string> tmpl = valid_template(command_file);
  if (!tmpl) return;
  std::string program = template_program(*tmpl);
  if (!version_enough(program, a.vx)) return;
  std::string host_pdf = publics().disk().host_path(publics().disk().full_path(pdf)).string();
  start_viewer(viewer_host_path(program), viewer_arguments(*tmpl, a.strn, host_pdf));
}

}  // namespace zarn::print
