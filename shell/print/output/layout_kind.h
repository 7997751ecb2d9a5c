// What the print dialog and the label dialog call by different names: one table of names for
// reports and one for labels, so that one implementation serves both.
#pragma once

#include <string_view>

#include "shell/print/output/print_output.h"

namespace zarn::print {

struct KindNames {
  std::string_view layout_ext;    // the layout file of the pair, compared in capitals
  std::string_view memo_ext;      // its memo file
  std::string_view list_marker;   // subort + this in pathik6: the layouts are listed in a table
  std::string_view query_marker;  // ... the list is the combined query
  std::string_view own_marker;    // ... the user's own list exists
  std::string_view list_alias;    // the layout list's alias (and its name for the opener)
  std::string_view query;         // the combined query, opened under list_alias
  std::string_view own_list;      // the user's own list
  std::string_view memory_file;   // the remembered choices in pathik4
  std::string_view default_file;  // the default output file in pathik4
  std::string_view modify_title;  // the box title of the own layouts (UTF-8)
  std::string_view create_question;
  std::string_view missing_pair;  // first line of the box when the chosen pair is incomplete
  bool pages;                     // page range and page count
  bool own_entry_open_end;        // a new entry of the own list gets rok_do 9999
};

inline constexpr KindNames kReportNames{
    ".FRX", ".FRT", ".fro", ".frq", ".frp", "tlac_zoz", "tlac_frq", "tlac_frp", "tlac_n.mem", "report.txt",
    "Modifikácia reportu", "Chcete vytvoriť nový tlačový výstup (report)?", "Zvolený obraz zatiaľ nie je k dispozícii.",
    true, true};

inline constexpr KindNames kLabelNames{
    ".LBX", ".LBT", ".lbo", ".lbq", ".lbp", "tlac_lbl", "tlac_lbq", "tlac_lbp", "tlac_nlb.mem", "label.txt",
    "Modifikácia labelu", "Chcete vytvoriť nový tlačový výstup (label)?", "Nie je zvolený existujúci obraz na zobrazenie",
    false, false};

inline const KindNames& names_of(LayoutKind kind) { return kind == LayoutKind::kLabel ? kLabelNames : kReportNames; }

}  // namespace zarn::print
