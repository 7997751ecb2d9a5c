#include "runtime/report/printer_catalogue.h"

#include <QDateTime>
#include <QPrinterInfo>
#include <QStringList>

#include <algorithm>

#include "runtime/disk/host_path.h"
#include "runtime/expr/text.h"

namespace runtime::report {

namespace {

class SystemPrinters : public PrinterSource {
 public:
  std::vector<std::string> names() const override {
    std::vector<std::string> out;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) out.push_back(name.toStdString());
    return out;
  }
  std::string default_name() const override { return QPrinterInfo::defaultPrinterName().toStdString(); }
};

class ListedPrinters : public PrinterSource {
 public:
  ListedPrinters(std::vector<std::string> names, std::string default_name)
      : names_(std::move(names)), default_(std::move(default_name)) {}
  std::vector<std::string> names() const override { return names_; }
  std::string default_name() const override { return default_; }

 private:
  std::vector<std::string> names_;
  std::string default_;
};

struct Catalogue {
  std::unique_ptr<PrinterSource> source;
  std::string current;
  bool current_set = false;
  std::string pdf_directory;

  PrinterSource& printers() {
    if (!source) source = system_printers();
    return *source;
  }
};

Catalogue& catalogue() {
  static Catalogue c;
  return c;
}

std::string trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

bool contains(const std::string& haystack, std::string_view needle) {
  return haystack.find(needle) != std::string::npos;
}

}  // namespace

std::unique_ptr<PrinterSource> system_printers() { return std::make_unique<SystemPrinters>(); }

std::unique_ptr<PrinterSource> listed_printers(std::vector<std::string> names, std::string default_name) {
  return std::make_unique<ListedPrinters>(std::move(names), std::move(default_name));
}

void use_printer_source(std::unique_ptr<PrinterSource> source) {
  catalogue().source = std::move(source);
  catalogue().current_set = false;
}

std::vector<std::string> printer_names() {
  std::vector<std::string> names = catalogue().printers().names();
  std::erase_if(names, [](const std::string& n) { return is_pdf_printer(n); });
  names.emplace_back(kPdfPrinter);
  return names;
}

std::string default_printer() {
  std::string name = catalogue().printers().default_name();
  return name.empty() ? std::string(kPdfPrinter) : name;
}

bool printer_installed(std::string_view name) {
  std::vector<std::string> names = printer_names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string find_printer(std::string_view name) {
  std::string wanted = zarn::expr::lower_1250(trimmed(name));
  for (const std::string& n : printer_names())
    if (zarn::expr::lower_1250(n) == wanted) return n;
  return {};
}

bool is_pdf_printer(std::string_view name) { return name == kPdfPrinter; }

std::string current_printer() {
  Catalogue& c = catalogue();
  if (!c.current_set) {
    c.current = default_printer();
    c.current_set = true;
  }
  return c.current;
}

void set_current_printer(std::string name) {
  catalogue().current = std::move(name);
  catalogue().current_set = true;
}

void select_default_printer() { set_current_printer(default_printer()); }

void set_pdf_directory(std::string host_directory) { catalogue().pdf_directory = std::move(host_directory); }
std::string pdf_directory() { return catalogue().pdf_directory; }

std::string pdf_job_path(std::string_view layout_name, std::string_view moment) {
  std::string base(layout_name);
  if (size_t slash = base.find_last_of("\\/"); slash != std::string::npos) base.erase(0, slash + 1);
  if (size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.erase(dot);
  std::string dir = pdf_directory();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::string stem = dir + trimmed(base) + "-" + std::string(moment);
  std::string path = stem + ".pdf";
  for (int n = 2; disk::path_exists(path); ++n) path = stem + "-" + std::to_string(n) + ".pdf";
  return path;
}

std::string pdf_job_path(std::string_view layout_name) {
  return pdf_job_path(layout_name, QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString());
}

std::string driver_name_part(int cnet) {
  switch (cnet) {
    case 1: return "software602print2pdf";
    case 2: return "pdfcreator";
    case 3: return "pdfcreator2";
    default: return "bullzippdfprinter";
  }
}

std::string printer_key(std::string_view name) {
  std::string key = zarn::expr::lower_1250(name);
  std::erase(key, ' ');
  return key;
}

bool qualifies_as_driver(std::string_view printer, int cnet) {
  if (is_pdf_printer(printer)) return true;
  std::string key = printer_key(printer);
  return contains(key, driver_name_part(cnet)) || (cnet == 3 && contains(key, "pdfcreator"));
}

bool is_redirected(std::string_view printer) {
  return contains(zarn::expr::lower_1250(printer), "(redirected");
}

}  // namespace runtime::report
