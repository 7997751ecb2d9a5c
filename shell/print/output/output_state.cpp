#include "shell/print/output/output_state.h"

#include "runtime/dbf/table.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/print/output/layout_kind.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::print {

namespace {

std::string var_text(std::string_view name) { return text(publics().vars, name).value_or(""); }

}  // namespace

std::string chosen_layout() { return var_text("meno_adr") + trim(var_text("meno_obrazu")); }

std::string own_layout(LayoutKind kind) {
  return var_text("meno_adr") + upper(trim(var_text("mod_rep"))) + std::string(names_of(kind).layout_ext);
}

std::string memo_of(const std::string& layout, LayoutKind kind) {
  size_t dot = layout.rfind('.');
  size_t slash = layout.rfind('\\');
  std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? layout.substr(0, dot) : layout;
  return stem + std::string(names_of(kind).memo_ext);
}

bool layout_pair_exists(const std::string& layout, LayoutKind kind) {
  if (trim(layout).empty() || layout.back() == '\\') return false;
  runtime::disk::Disk& disk = publics().disk();
  return disk.exists(layout) && !disk.is_directory(layout) && disk.exists(memo_of(layout, kind));
}

bool list_mode() { return logical(publics().vars, "fro_mode").value_or(false); }

std::string chosen_entry_param(LayoutKind kind) {
  if (!list_mode()) return {};
  runtime::workarea::WorkArea* list = core::work_areas().find(names_of(kind).list_alias);
  if (list == nullptr || list->eof() || list->bof()) return {};
  int i = list->table().field_index("TLAC_PARAM");
  if (i < 0) return {};
  return trim(list->table().value(i).as_text());
}

}  // namespace zarn::print
