// The two dialogs over one implementation: the print dialog `tlac` for report layouts and the
// label dialog `tlac_lb` for label layouts. Everything in which they differ is a row of this
// table; the code of the dialog asks the table and never which dialog it is.
#pragma once

#include <string>

#include "shell/print/output/layout_kind.h"

namespace zarn::print {

struct PrintKind {
  const char* procedure;  // "tlac", "tlac_lb"
  LayoutKind layout;      // the file names both dialogs share with the output: names_of(layout)
  bool second_variant;    // the print code carries a second variant number
  bool pdf_modes;         // net, vypnet, cnet exist; page range; PDF-driver rules
  bool dbo_when_marker_missing;  // tlacdbo also when the type's list marker is missing
  bool year_filter_needs_variant;
  bool panel_without_layout;    // the printer panel when no stored layout exists
  bool panel_stored_as_chosen;  // tlac_kon stores the current panel choice whatever net says
  // Texts (UTF-8 literals, turned into 1250 where shown).
  const char* missing_type_2;
  const char* missing_type_4;
  const char* preview_caption;
  const char* preview_tip;
  const char* header_tip;   // the tool tip of " Tlač záhlavia "
  const char* own_caption;  // page 3: the own layout's name
  const char* modify_caption;
  const char* new_caption;
  const char* layout_word;  // "reportu", "labelu": in the name field's status text
};

extern const PrintKind kReportPrint;
extern const PrintKind kLabelPrint;

// The layout pair, markers, lists and files of the kind, as the output names them.
inline const KindNames& names(const PrintKind& kind) { return names_of(kind.layout); }
// Texts of the name table as std::string.
inline std::string str(std::string_view text) { return std::string(text); }

}  // namespace zarn::print
