// The layout list of an output type in list mode: the entries of the list table that the
// variant and year rules leave, in the table's order. The dialog shows their descriptions and
// moves the table's record pointer with the list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/print/dialog/print_kind.h"

namespace runtime::dbf {
class Table;
}

namespace zarn::print {

struct LayoutEntry {
  uint32_t recno = 0;
  std::string menoobrazu;        // the layout's file name with its extension, as stored
  std::string text_tlac;         // the description shown in the list
  std::string tlac_param;        // handed to the module's hook
  std::optional<double> c_konk;  // the variant; absent when the list has no such field
  bool specfrx = false;
  std::optional<double> rok_od, rok_do;
};

// Every record of the list table (deleted ones too: marked records stay visible).
std::vector<LayoutEntry> read_layout_entries(runtime::dbf::Table& list);

struct ListFilter {
  int konkret1 = 0, konkret2 = 0;
  double tlac_od = 0, tlac_do = 9999;  // the module's years of validity
};

struct FilteredList {
  std::vector<LayoutEntry> entries;  // those left, with a non-empty menoobrazu
  bool variants_used = false;
  bool years_applied = false;
};

// exists(file name) tells whether the layout file is in the report directory.
FilteredList filter_layouts(const std::vector<LayoutEntry>& all, const PrintKind& kind,
                            const ListFilter& filter,
                            const std::function<bool(const std::string& file)>& exists);

// The message lines of an empty list.
std::vector<std::string> empty_list_message(const FilteredList& list, const ListFilter& filter);

}  // namespace zarn::print
