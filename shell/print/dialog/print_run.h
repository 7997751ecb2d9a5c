// One call of the print dialog (tlac) or of the label dialog (tlac_lb): the steps from the
// browse's print code to the shown dialog and back, with the choices held in the call's private
// variables, which the print output reads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/browse/browse_keys.h"
#include "shell/print/dialog/layout_list.h"
#include "shell/print/dialog/print_code.h"
#include "shell/print/dialog/print_kind.h"
#include "shell/print/dialog/printer_choice.h"
#include "shell/print/dialog/type_list.h"
#include "shell/print/output/print_output.h"

namespace zarn::print {

// The three arguments of tlac, all given or none.
struct PrintArgs {
  bool given = false;
  bool net = false;     // hand the layout to app_name + "_nanet"
  bool vypnet = false;  // print into a PDF printer driver
  int cnet = 0;         // which driver
};

class Tlacform;

class PrintRun {
 public:
  PrintRun(const PrintKind& kind, const PrintArgs& args);
  // The whole call: the steps of the start, the dialog, putting things back.
  void run();

  // What the form shows and changes.
  const PrintKind& kind() const { return kind_; }
  LayoutKind layout_kind() const { return kind_.layout; }
  const PrintArgs& args() const { return args_; }
  bool list_mode() const { return fro_; }
  bool all_records() const { return code_.all_records; }
  bool pdf_mode() const { return kind_.pdf_modes && args_.vypnet; }
  bool several_pdf() const { return printer_.several_pdf; }
  bool has_interval() const;
  const std::vector<LayoutEntry>& layouts() const { return list_.entries; }
  // The index of the chosen entry in layouts(), -1 none.
  int chosen_entry() const { return chosen_; }
  void choose_entry(int index);  // the list moved: the list table follows, meno_obrazu is set
  void choose_file(const std::string& file);  // file mode
  const std::string& subort() const { return subort_; }
  struct ReportSet {
    std::string name, description;
  };
  const std::vector<ReportSet>& sets() const { return sets_; }
  void choose_set(int index);  // -1: the standard directory
  int chosen_set() const;
  std::string report_dir() const;
  void set_report_dir(const std::string& dir);
  std::string printer() const;
  void choose_printer_from_panel(QWidget* parent);  // "Tlačiareň"
  void recompute_mod_rep(const std::string& typed);

  // The buttons.
  void output(int kamtlac, QWidget* dialog);  // tlaczac, and tlac_kon after 1 and 2
  void koniec();                              // KONIEC: remembered choices saved
  void closed();                              // however the dialog closed

 private:
  bool open_type_list();
  bool locate_type();
  bool open_layout_list();
  void missing_type_message() const;
  bool print_fixed();
  void take_stored_settings();
  void put_type_list_back();
  void uvbox() const;
  void tlac_kon();
  void refresh_list();
  bool layout_exists(const std::string& file) const;
  bool pair_exists(const std::string& file) const;
  std::string shell_file(const std::string& dir, const std::string& name) const;

  const PrintKind& kind_;
  PrintArgs args_;
  PrintCode code_;
  browse::Remembered browse_;
  std::string als_;
  bool printing_type_list_ = false;  // the browse is tlaczoz itself
  SettingsRecord settings_;
  std::string subort_;
  bool fro_ = false, frq_ = false;
  ListFilter filter_;
  FilteredList list_;
  int chosen_ = -1;
  std::vector<ReportSet> sets_;
  PrinterChoice printer_;
  bool printer_given_back_ = false;
};

}  // namespace zarn::print
