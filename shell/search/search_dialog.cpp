#include <QApplication>

#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "runtime/workarea/work_areas.h"
#include "shell/browse/browse_keys.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/mojgrid.h"
#include "shell/core/private_variables.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/forms/control_base.h"
#include "shell/forms/labels.h"
#include "shell/search/column_choice.h"
#include "shell/search/record_search.h"
#include "shell/search/search_commands.h"
#include "shell/search/search_forms.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::search {
namespace {

using runtime::workarea::WorkArea;

Variables& vars() { return publics().vars; }

// The search value the dialog stored; an empty text when there is none.
Value search_value() {
  const expr::Variable* v = vars().find("stk");
  return v && !v->is_array ? v->value : Value::character("");
}

std::string text_element(const char* array, int i, int j) {
  const Value& v = vars().element(array, i, j);
  return v.type == expr::Type::kCharacter ? v.text : std::string();
}

// The mask of the search box: the grid column's input mask, else one that holds the value.
std::string search_mask(char type, int column, const Value& value) {
  if (browse::Mojgrid* g = browse::grid_of(browse::robflt_por())) {
    const auto& columns = g->grid_model()->columns();
    if (column >= 1 && column <= static_cast<int>(columns.size()) && !columns[size_t(column - 1)].format.empty())
      return columns[size_t(column - 1)].format;
  }
  if (type == 'L') return "!";
  // Any character in every place of the value: the first key typed replaces the old text.
  if (type == 'C') return std::string(std::max<size_t>(value.type == expr::Type::kCharacter ? value.text.size() : 0, 1), 'X');
  if (type == 'N' || type == 'Z') {
    std::string mask(10, '9');
    if (value.decimals > 0) mask += "." + std::string(size_t(value.decimals), '9');
    return mask;
  }
  return {};
}

// The column's value on the current record, as the box shows it ("A" or "N" for a logical one).
Value current_value(const SearchColumn& c) {
  Value v;
  try {
    v = expr::Expression::compile(c.expression).evaluate(core::work_areas().context());
  } catch (const std::exception&) {
    v = Value::character("");
  }
  if (c.type == 'L') return Value::character(v.type == expr::Type::kLogical && v.logical ? "A" : "N");
  return v;
}

void tell(Found found) {
  if (found == Found::kOnlyThis)
    ui::wait_window(ui::rejected_note(ui::qs(t1250("existuje iba tento záznam"))));
  else if (found == Found::kNothing)
    ui::wait_window(ui::rejected_note(ui::qs(t1250("špecifikovaný záznam neexistuje"))));
}

void run_search(const SearchColumn& c) {
  auto& areas = core::work_areas();
  std::string alias = browse::browsed_alias();
  if (!alias.empty() && areas.find(alias) && areas.find(areas.selected()) != areas.find(alias)) areas.select(alias);
  WorkArea& a = areas.current_area();
  tell(search_record(a, c, search_value(), areas.context()));
  if (browse::Mojgrid* g = browse::grid_of(browse::robflt_por())) {
    g->grid_model()->forget_places();
    g->grid_model()->follow();
  }
}

}  // namespace

SearchColumn browse_column(int column) {
  const int j = browse::robflt_por();
  std::string type = upper(trim(text_element("robflt1", column, j)));
  return {type.empty() ? 'C' : type[0], text_element("robflt2", column, j), text_element("robflt4", column, j)};
}

void search_dialog(int column) {
  core::PrivateVariables scope(vars(), {"stt", "stj", "st6", "stk"});
  SearchColumn c = browse_column(column);
  vars().set("stt", Value::character(std::string(1, c.type)));
  vars().set("stj", Value::character(c.expression));
  vars().set("st6", Value::character(c.tag));
  auto& areas = core::work_areas();
  if (WorkArea* a = areas.find(browse::browsed_alias())) areas.select(a->alias());
  Value start = current_value(c);
  vars().set("stk", start);

  FfF6F7 form(ui::qs(t1250("Hľadanie záznamu")));
  double cmd = forms::layout_metric("sirka_cmd", 10), vcmd = forms::layout_metric("vyska_cmd", 28);
  double tb = forms::layout_metric("sirka_tb", 8);
  auto* caption = new forms::Labinvt(ui::qs(trim(text_element("robflt3", column, browse::robflt_por()))), &form);
  caption->setObjectName("l1");
  caption->move(15, 12);
  caption->setMaximumWidth(235);
  std::string mask = search_mask(c.type, column, start);
  auto* box = new forms::Textearx(&form, mask);
  box->setObjectName("t1");
  size_t chars = !mask.empty() ? mask.size() : 10;
  box->setMaxLength(static_cast<int>(chars));
  box->setFixedWidth(std::min(static_cast<int>(chars * tb + 12), 600));
  box->move(15, 38);
  box->control().status_text = ui::qs(t1250("... ") + trim(text_element("robflt3", column, browse::robflt_por())));
  box->control().set_source("stk");
  auto* ok = new Commok(&form);
  ok->setObjectName("ok");
  auto* ne = new forms::Comesc(&form);
  ne->setObjectName("ne");
  int row = 38 + box->sizeHint().height() + 14;
  ok->move(15, row);
  ne->move(static_cast<int>(15 + 7 * cmd), row);
  ok->search = [box, c] {
    box->control().store();
    run_search(c);
  };
  form.setFixedSize(std::max(static_cast<int>(30 + 13 * cmd), std::max(box->x() + box->width(), 250) + 15),
              static_cast<int>(row + vcmd + 12));
  box->setFocus();
  run_dialog(form);
  browse::onkeylab(true);
}

void pomocf5t() {
  int column = choose_column();
  if (column <= 0) return;
  search_dialog(column);
}

void pomocnt() {
  int column = browse::browse_exists() ? static_cast<int>(browse::number_row(browse::row::kGoToColumn)) : 0;
  if (column <= 0) {
    ui::wait_window(ui::inert_note(ui::qs(t1250("tento príkaz je pre tento prípad nefunkčný"))));
    return;
  }
  browse::onkeylab();
  search_dialog(column);
}

bool rovnake() {
  WorkArea* a = core::work_areas().find(core::work_areas().selected());
  if (!a || a->eof()) return false;
  std::string type = upper(trim(text(vars(), "stt").value_or("")));
  SearchColumn c{type.empty() ? ' ' : type[0], text(vars(), "stj").value_or(""), {}};
  return RecordMatch(c, search_value()).matches(core::work_areas().context());
}

}  // namespace zarn::search
