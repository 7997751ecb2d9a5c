// The printers as the run time knows them: the names the system has installed, the system's
// default, and the run time's own current printer, which is what "the printer" means to every
// print of the program. Choosing a printer changes only the current printer; the system's
// default (CUPS) is never changed behind the user's back.
//
// Beside the system's printers there is always the pseudo-printer "PDF": a job sent to it is
// written without any driver as a PDF file, named after the layout and the moment of the job,
// into the PDF directory the installation gives. It qualifies for every request that needs a
// PDF printer driver; other printers qualify by the parts of their names.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::report {

inline constexpr std::string_view kPdfPrinter = "PDF";

// Where the installed printers come from: the system (Qt Print Support over CUPS), or a list
// of a test's own.
class PrinterSource {
 public:
  virtual ~PrinterSource() = default;
  virtual std::vector<std::string> names() const = 0;
  virtual std::string default_name() const = 0;  // "" when the system has none
};
std::unique_ptr<PrinterSource> system_printers();
// A fixed list; the default is `default_name` ("" none).
std::unique_ptr<PrinterSource> listed_printers(std::vector<std::string> names, std::string default_name);

// The process's source; nullptr puts the system's back. The current printer becomes the new
// source's default.
void use_printer_source(std::unique_ptr<PrinterSource> source);

// The installed printers in the system's order, "PDF" last.
std::vector<std::string> printer_names();
// The system's default; "PDF" when the system has no printer of its own.
std::string default_printer();
// A printer of exactly this name is installed ("PDF" always is).
bool printer_installed(std::string_view name);
// The installed printer whose name equals `name` trimmed, compared case-blind; "" none.
std::string find_printer(std::string_view name);
bool is_pdf_printer(std::string_view name);

// The current printer: the default until someone chooses another.
std::string current_printer();
void set_current_printer(std::string name);
// Makes the default the current printer (what the error handler does after "the printers have
// changed").
void select_default_printer();

// The PDF pseudo-printer's directory (a host directory); empty: not set, a job to "PDF" fails.
void set_pdf_directory(std::string host_directory);
std::string pdf_directory();
// The file a job to "PDF" writes: the directory, the layout's name without its extension,
// "-", the moment as yyyymmdd-hhmmss, ".pdf". A job of the same layout in the same second gets
// "-2", "-3", ... after the moment, so that no earlier job is overwritten.
std::string pdf_job_path(std::string_view layout_name, std::string_view yyyymmdd_hhmmss);
// The same at the moment of the call.
std::string pdf_job_path(std::string_view layout_name);

// The PDF printer drivers by the parts of their names (cnet of the print dialog): 1
// "software602print2pdf", 2 "pdfcreator", 3 "pdfcreator2", any other "bullzippdfprinter".
std::string driver_name_part(int cnet);
// The name in lower case without blanks, as printer names are compared.
std::string printer_key(std::string_view name);
// Whether the printer serves as the driver `cnet` asks for: "PDF" always; others when their
// key holds the driver's part (for 3 also any key holding "pdfcreator").
bool qualifies_as_driver(std::string_view printer, int cnet);
// A printer of a remote session mapped to the user's own machine: its name carries
// "(redirected" (case-blind).
bool is_redirected(std::string_view printer);

}  // namespace runtime::report
