/*
 * Settles which printer a call starts with and makes it current. The system default is the base; a
 * memory file may bring a remembered printer, which is checked against the installed ones, and PDF
 * mode looks for a printer that qualifies as the driver. The result goes into print_pdf or
 * print_name as well as into the returned choice, so the dialog's later save remembers it.
 */
#include "shell/print/dialog/printer_choice.h"

#include <vector>

#include "runtime/report/printer_catalogue.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/print/dialog/print_memory.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::print {

namespace rp = runtime::report;

namespace {

Variables& vars() { return publics().vars; }

// A value that is not logical counts as not hosted.
bool hosted() {
  const Value& v = publics().zarn(21);
  return v.type == expr::Type::kLogical && v.logical;
}

std::string remembered(const char* name) { return trim(text(vars(), name).value_or("")); }

// The first qualifying printer at or after `from` that is not redirected; "" none.
std::string next_unredirected(const std::vector<std::string>& names, size_t from, int cnet) {
  for (size_t i = from; i < names.size(); ++i)
    if (rp::qualifies_as_driver(names[i], cnet) && !rp::is_redirected(names[i])) return names[i];
  return {};
}

// An unknown name gives names.size(); the callers add 1, so next_unredirected then finds nothing
// to try and gives "".
size_t position(const std::vector<std::string>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return i;
  return names.size();
}

void printer_gone(const std::string& was, const std::string& now) {
  mess_box(was, t1250("Túto tlačiareň ste doteraz mali nastavenú, ale už nie je"),
           t1250("zaradená vo vašom operačnom systéme (WINDOWS)."), "",
           t1250("Je zmenená na tlačiareň (predvolenú v systéme)"), now, 64, t1250("TLAČIARNE"),
           "A");
}

}  // namespace

PrinterChoice choose_printer(const PrintKind& kind, const PdfRequest& pdf,
                             const std::string& memory_file) {
  PrinterChoice c;
  c.start = rp::default_printer();
  // Set first, so that an early return leaves the default as the current printer.
  rp::set_current_printer(c.start);
  const std::vector<std::string> names = rp::printer_names();
  const bool vypnet = kind.pdf_modes && pdf.vypnet;
  int qualifying = 0;
  if (vypnet)
    for (const std::string& n : names) qualifying += rp::qualifies_as_driver(n, pdf.cnet) ? 1 : 0;
  c.several_pdf = qualifying > 1;

  std::string p = c.start;
  bool lost = false;
  runtime::disk::Disk& disk = publics().disk();
  if (disk.exists(memory_file)) {
    vars().set("chyba_tlac", Value::boolean(false));
    restore_print_memory(disk.host_path(memory_file).string(), vars());
    p = remembered(vypnet ? "print_pdf" : "print_name");
    // A file that remembers no printer for this mode falls back to the default.
    if (p.empty()) p = c.start;
    const bool redirected = kind.pdf_modes && rp::is_redirected(p) && hosted();
    // A remembered printer equal to the default needs no search, unless PDF mode finds it unfit or
    // it is redirected on a hosted system.
    if (p != c.start || (vypnet && !rp::qualifies_as_driver(p, pdf.cnet)) || redirected) {
      if (vypnet) {
        for (const std::string& n : names)
          if (rp::qualifies_as_driver(n, pdf.cnet)) {
            p = n;
            break;
          }
        // With the printers A and B redirected and C not, all qualifying, A gives way to C. When
        // no such printer follows, p stays and the question below is asked.
        if (c.several_pdf && hosted() && rp::is_redirected(p))
          if (std::string next = next_unredirected(names, position(names, p) + 1, pdf.cnet);
              !next.empty())
            p = next;
      } else if (std::string found = rp::find_printer(p); !found.empty()) {
        p = found;
      } else {
        // Only noted here; the message and the return to the default come below, together with the
        // check for a printer that is not installed.
        lost = true;
      }
    }
  } else if (vypnet) {
    for (const std::string& n : names)
      if (rp::qualifies_as_driver(n, pdf.cnet)) {
        p = n;
        break;
      }
    if (rp::is_redirected(p))
      if (std::string next = next_unredirected(names, position(names, p) + 1, pdf.cnet);
          !next.empty())
        p = next;
  }
  if (vypnet) {
    vars().set("print_pdf", Value::character(p));
    // The answer 7 declines to continue. The call then returns with chosen empty and the starting
    // printer still current.
    if (rp::is_redirected(p) && hosted() &&
        mess_box(p, t1250("Táto tlačiareň je zrejme na vašom lokálnom počítači"),
                 t1250("a nie na CLOUDe, kde musí byť kvôli správnemu"),
                 t1250("vytvoreniu PDF. Ak je tak, PDF sa vôbec nevytvorí."), "",
                 t1250("Pokračovať ďalej?"), 292, t1250("TLAČIARNE"), "     A") == 7) {
      c.stop = true;
      return c;
    }
  } else {
    // print_name is set after this replacement, so the vanished printer is not remembered again.
    if (lost || !rp::printer_installed(p)) {
      printer_gone(p, c.start);
      p = c.start;
    }
    vars().set("print_name", Value::character(p));
  }
  c.chosen = p;
  if (p != c.start) rp::set_current_printer(p);
  return c;
}

// A qualifying printer passes without a question; otherwise only the answer 6 accepts it.
bool accept_non_driver(const std::string& printer, int cnet) {
  if (rp::qualifies_as_driver(printer, cnet)) return true;
  return mess_box(t1250("Tlačiareň podľa názvu nezodpovedá PDF-creatoru."), "",
                  t1250("Použiť napriek tomu alebo spraviť nový výber?"), "", "", "", 292,
                  t1250("Potvrdenie")) == 6;
}

}  // namespace zarn::print
