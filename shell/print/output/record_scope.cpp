#include "shell/print/output/record_scope.h"

#include "runtime/dbf/table.h"
#include "shell/browse/descriptor.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::print {

namespace {

std::string enclosed(const std::string& condition) { return "(" + condition + ")"; }

// The terms joined by .AND., the filter enclosed.
std::string joined(const std::string& filter, const std::string& term) {
  if (trim(filter).empty()) return term;
  if (term.empty()) return enclosed(filter);
  return enclosed(filter) + " .AND. " + term;
}

constexpr std::string_view kSumRows = ".NOT. sucet_riad";

bool has_sum_rows(runtime::workarea::WorkArea& area) {
  int i = area.table().field_index("SUCET_RIAD");
  return i >= 0 && area.table().field(i).type == 'L';
}

}  // namespace

std::string scope_condition(const ScopeInput& in) {
  const std::string& filter = in.browse_filter;
  const std::string sum_rows = in.sum_rows ? std::string(kSumRows) : std::string();
  switch (in.ako_tl) {
    case 2: return joined(filter, sum_rows.empty() ? "DELETED()" : "DELETED() .AND. " + sum_rows);
    case 3: return "RECNO() = " + std::to_string(in.current);
    case 4:
      if (trim(in.interval).empty()) return joined(filter, "");
      return joined(filter, "BETWEEN(" + in.interval + ", int_od, int_do)");
    default:
      if (lower(filter).find("sucet_riad") != std::string::npos) return joined(filter, "");
      return joined(filter, sum_rows);
  }
}

ScopedRecords::ScopedRecords() {
  auto& areas = core::work_areas();
  Variables& vars = publics().vars;
  caller_ = areas.selected();
  const std::string als = trim(text(vars, "als").value_or(""));
  if (!als.empty()) area_ = areas.find(als);
  const bool known = area_ != nullptr;
  if (!known) area_ = areas.find(caller_);
  if (area_ == nullptr) return;
  areas.select(area_->number());
  type_list_ = lower(als) == "tlaczoz";
  filter_ = text(vars, "als_flt").value_or(area_->filter());
  order_ = text(vars, "als_ord").value_or(area_->order());
  recno_ = static_cast<uint32_t>(number(vars, "als_rec").value_or(area_->recno()));
  deleted_hidden_ = area_->deleted_hidden();

  area_->set_filter("");
  if (trim(order_).empty()) area_->set_natural_order();
  else area_->set_order(trim(order_));
  if (recno_ > 0 && recno_ <= area_->table().record_count()) area_->go_to(recno_);

  ScopeInput in;
  in.ako_tl = known ? static_cast<int>(number(vars, "ako_tl").value_or(1)) : 3;
  in.browse_filter = filter_;
  in.sum_rows = has_sum_rows(*area_);
  if (browse::browse_exists()) in.interval = browse::text_row(browse::row::kInterval);
  in.current = area_->recno();
  condition_ = scope_condition(in);
  area_->set_deleted_hidden(false);
  area_->set_filter(condition_);
  area_->go_top();
}

ScopedRecords::~ScopedRecords() {
  if (area_ == nullptr) return;
  try {
    area_->set_filter(type_list_ ? std::string() : filter_);
    if (type_list_ || trim(order_).empty()) area_->set_natural_order();
    else area_->set_order(trim(order_));
    area_->set_deleted_hidden(deleted_hidden_);
    if (recno_ > 0 && recno_ <= area_->table().record_count()) area_->go_to(recno_);
    core::work_areas().select(caller_);
  } catch (const runtime::RuntimeError&) {
    // Putting the browse back must not throw out of the output; the browse refreshes itself.
  }
}

}  // namespace zarn::print
