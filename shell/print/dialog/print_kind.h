// The two dialogs over one implementation: the print dialog `tlac` for report layouts and the
// label dialog `tlac_lb` for label layouts. Everything in which they differ is a row of this
// table; the code of the dialog asks the table and never which dialog it is.
#pragma once

#include <string>

namespace zarn::print {

struct PrintKind {
  const char* procedure;      // "tlac", "tlac_lb"
  const char* layout_ext;     // the layout file and its memo file, lower case
  const char* memo_ext;
  const char* marker_list;    // in pathik6 after subort: the layouts are listed in a table
  const char* marker_query;   // ... opened through the combined query
  const char* marker_own;     // ... the user's own list exists
  const char* list_alias;     // the layout list's alias and the opener's name for it
  const char* query_name;     // the combined query opened under list_alias
  const char* own_list;       // the user's own list
  const char* memory_file;    // in pathik4: the remembered print_* variables
  const char* default_output; // in pathik4: the output file of "Do súboru" and "Do ASCII"
  bool second_variant;        // the print code carries a second variant number
  bool pdf_modes;             // net, vypnet, cnet exist; page range; PDF-driver rules
  bool dbo_when_marker_missing;  // tlacdbo also when the type's list marker is missing
  bool year_filter_needs_variant;
  bool panel_without_layout;  // the printer panel when no stored layout exists
  bool panel_stored_as_chosen;  // tlac_kon stores the current panel choice whatever net says
  // Texts (UTF-8 literals, turned into 1250 where shown).
  const char* missing_type_2;
  const char* missing_type_4;
  const char* preview_caption;
  const char* preview_tip;
  const char* header_tip;     // the tool tip of " Tlač záhlavia "
  const char* own_caption;    // page 3: the own layout's name
  const char* modify_caption;
  const char* new_caption;
  const char* layout_word;    // "reportu", "labelu": in the name field's status text
};

extern const PrintKind kReportPrint;
extern const PrintKind kLabelPrint;

// Upper case of an extension: ".FRX".
std::string upper_ext(const char* ext);

}  // namespace zarn::print
