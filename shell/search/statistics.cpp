#include "shell/search/statistics.h"

#include <QApplication>
#include <algorithm>
#include <filesystem>

#include "runtime/expr/expression.h"
#include "runtime/ui/qt_text.h"
#include "runtime/workarea/work_areas.h"
#include "shell/browse/browse_keys.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/mojgrid.h"
#include "shell/core/private_variables.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/key_handlers.h"
#include "shell/forms/control_base.h"
#include "shell/forms/labels.h"
#include "shell/forms/layout.h"
#include "shell/search/search_commands.h"
#include "shell/search/search_forms.h"
#include "shell/util/text.h"

namespace zarn::search {
namespace {

using runtime::workarea::WorkArea;

constexpr int kNumberDigits = 10;
constexpr int kTextWidth = 42;
constexpr std::string_view kCaptions = "stat_capt";

WorkArea* statistics_area() {
  auto& areas = core::work_areas();
  if (WorkArea* a = areas.find(browse::browsed_alias())) return a;
  return areas.find(areas.selected());
}

// The table's file as the shell names it ("C:\ZARN\DATA\CENNIK.DBF"): the host file under the
// drive that holds it; the host name when no drive does.
std::string shell_name(const std::string& host) {
  namespace fs = std::filesystem;
  fs::path file = fs::weakly_canonical(host);
  if (publics().has_disk()) {
    runtime::disk::Disk& disk = publics().disk();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      if (!disk.drives().has_drive(letter)) continue;
      fs::path root = fs::weakly_canonical(disk.host_path(std::string(1, letter) + ":\\"));
      fs::path rest = file.lexically_relative(root);
      if (rest.empty() || *rest.begin() == "..") continue;
      std::string s = rest.generic_string();
      std::replace(s.begin(), s.end(), '/', '\\');
      return upper(std::string(1, letter) + ":\\" + s);
    }
  }
  return file.string();
}

// The active column's value expression while the focus is in the browse grid, else "".
std::string grid_column_expression() {
  browse::Mojgrid* g = browse::browse_exists() ? browse::grid_of(browse::robflt_por()) : nullptr;
  if (!g || !g->view()->hasFocus()) return {};
  int column = g->active_column() > 0 ? g->active_column() : browse::active_column();
  return column > 0 ? browse_column(column).expression : std::string();
}

struct Row {
  std::string caption;
  Value value;
  std::string mask;
  int width;  // characters
};

// Read-only rows, captions right-aligned before their disabled boxes; `mark` tells OK to close.
void show_rows(const QString& caption, const char* mark, const std::vector<Row>& rows) {
  core::PrivateVariables scope(forms::vars(), {kCaptions});
  forms::vars().declare_array(kCaptions, 2, static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i)
    forms::vars().element(kCaptions, 1, static_cast<int>(i + 1)) = Value::character(rows[i].caption);
  int widest = forms::maxdlz(kCaptions);
  double tb = forms::layout_metric("sirka_tb", 8), vcmd = forms::layout_metric("vyska_cmd", 28);
  double riad = forms::layout_metric("vyska_riad", 24);
  FfF6F7 form(caption);
  form.mark = mark;
  int y = 12, right = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* label = new forms::Labinvt(ui::qs(rows[i].caption), &form);
    int left = static_cast<int>(forms::vars().element(kCaptions, 2, static_cast<int>(i + 1)).number);
    label->move(left, y + 3);
    auto* box = new forms::Textear(&form, rows[i].mask);
    box->setObjectName(QString("t%1").arg(i + 1));
    if (rows[i].mask.empty()) box->set_width(rows[i].width);
    box->set_value(rows[i].value);
    box->setReadOnly(true);
    box->setEnabled(false);
    box->setFixedWidth(static_cast<int>(rows[i].width * tb + 12));
    box->move(15 + widest + 6, y);
    right = std::max(right, box->x() + box->width());
    y += static_cast<int>(riad);
  }
  auto* ok = new Commok(&form);
  ok->setObjectName("ok");
  ok->move((right + 15 - ok->width()) / 2, y + 8);
  form.setFixedSize(right + 15, static_cast<int>(y + 8 + vcmd + 12));
  ok->setFocus();
  run_dialog(form);
}

Row number_row(const char* caption, uint32_t n) {
  return {t1250(caption), Value::numeric(n, 0), std::string(kNumberDigits, '9'), kNumberDigits};
}

Row text_row(const char* caption, const std::string& text, int width = kTextWidth) {
  return {t1250(caption), Value::character(pad(text, size_t(width))), "", width};
}

}  // namespace

TableCounts count_records(WorkArea& a) {
  TableCounts c;
  c.total = a.table().record_count();
  c.recno = a.eof() ? 0 : a.recno();
  for (a.go_top(); !a.eof(); a.skip(1)) {
    ++c.visible;
    if (a.table().deleted()) ++c.marked;
    if (c.recno != 0 && a.recno() == c.recno) c.position = c.visible;
  }
  if (c.recno != 0) a.go_to(c.recno);
  return c;
}

void statf6() {
  std::string column = grid_column_expression();
  browse::onkeylab();
  if (WorkArea* a = statistics_area()) {
    TableCounts c = count_records(*a);
    show_rows(ui::qs(t1250("Štatistika súboru")), "F6",
              {text_row("názov súboru", shell_name(a->table().path())),
               number_row("celkový počet záznamov", c.total),
               number_row("prístupný počet záznamov", c.visible),
               number_row("poradové číslo záznamu", c.position),
               number_row("pozícia záznamu v súbore", c.recno),
               number_row("počet označených záznamov", c.marked),
               text_row("nastavený stĺpec", column)});
  }
  browse::onkeylab(true);
}

void statf7() {
  auto& areas = core::work_areas();
  WorkArea* a = areas.find(areas.selected());
  runtime::dbf::Table* t = a ? &a->table() : nullptr;
  if (!t || t->field_index("KODIK") < 0 || t->field_index("DATIK") < 0 || t->field_index("CASIK") < 0) {
    dialogs::nic();
    return;
  }
  browse::onkeylab();
  auto field = [&](const char* name) {
    return a->eof() ? Value::character("") : expr::Expression::compile(name).evaluate(areas.context());
  };
  Value kodik = field("KODIK"), datik = field("DATIK"), casik = field("CASIK");
  show_rows(ui::qs(t1250("Posledná zmena")), "F7",
            {{t1250("poslednú zmenu vykonal"), kodik, "", 8},
             {t1250("dňa"), datik, datik.type == expr::Type::kDate ? "99.99.9999" : "", 10},
             {t1250("v čase"), casik, "", 8}});
  browse::onkeylab(true);
}

}  // namespace zarn::search
