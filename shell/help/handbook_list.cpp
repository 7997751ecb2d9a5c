// The list of installed handbooks: the user's work copy of "help_prirp.dbo" is checked against
// the system's copy and taken anew when they differ; the titles whose handbook exists are shown.
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/pause.h"
#include "shell/help/first_aid.h"
#include "shell/help/help_files.h"
#include "shell/util/text.h"

namespace zarn::help {

namespace {

constexpr QColor kListGreen(192, 255, 192);
constexpr double kHandbookVersion = 8.0;
constexpr int kTitleChars = 80;

struct Entry {
  int number = 0;
  std::string title;
};

// The entries of a list table; nothing when it cannot be opened (exclusively for the work copy).
std::optional<std::vector<Entry>> read_list(const std::string& shell_path, bool exclusive) {
  try {
    ::runtime::dbf::OpenOptions options;
    options.exclusive = exclusive;
    options.read_only = !exclusive;
    auto table = ::runtime::dbf::Table::open(publics().disk().host_path(shell_path).string(), options);
    std::vector<Entry> entries;
    for (uint32_t r = 1; r <= table->record_count(); ++r) {
      table->go_to(r);
      entries.push_back({static_cast<int>(table->value("prir_01").as_number()), trim(table->value("prir_03").as_text())});
    }
    return entries;
  } catch (const ::runtime::RuntimeError&) {
    return std::nullopt;
  }
}

bool same_list(const std::vector<Entry>& system, const std::vector<Entry>& work) {
  for (const Entry& e : system) {
    bool found = false;
    for (const Entry& w : work) found = found || (w.number == e.number && w.title == e.title);
    if (!found) return false;
  }
  return true;
}

bool is_closing_line(const std::string& title) { return lower(title.substr(0, 6)) == "koniec"; }
std::string code_of(const std::string& title) { return at(title, 5, 2); }

// The work copy, taken anew from the system's copy when it is missing or differs.
std::optional<std::vector<Entry>> checked_work_copy() {
  runtime::disk::Disk& disk = publics().disk();
  const std::string system = publics().pathik(6) + kHandbookList, work = publics().pathik(4) + kHandbookList;
  try {
    if (!file_exists(work)) disk.copy_file(system, work);
    std::optional<std::vector<Entry>> system_list = read_list(system, false);
    std::optional<std::vector<Entry>> work_list = read_list(work, true);
    if (!system_list || !work_list) return std::nullopt;
    if (same_list(*system_list, *work_list)) return work_list;
    disk.move_to_trash(work);
    disk.copy_file(system, work);
    dialogs::zadrz();
    return read_list(work, true);
  } catch (const ::runtime::RuntimeError&) {
    return std::nullopt;
  }
}

class HandbookWindow : public Bc {
 public:
  explicit HandbookWindow(const std::vector<Entry>& shown) : grid_(new QTableWidget(static_cast<int>(shown.size()), 1, this)) {
    setObjectName("handbooks");
    setWindowTitle(ui::qs(t1250("Zoznam základných príručiek")));
    const QFontMetrics base(font());
    const int row = base.height() + 2 * base.leading();
    resize(90 * base.averageCharWidth() + 30, (static_cast<int>(shown.size()) + 6) * row);
    grid_->setObjectName("grid");
    grid_->setHorizontalHeaderLabels({"Modul"});
    grid_->horizontalHeader()->setFont(ui::run_font("Arial", 10));
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setFont(ui::run_font("LETTER GOTHIC 12 PITCH AT", 12));
    // Rows as high as their font: the style's own padding would not leave room for the titles
    // in a window as high as (count + 6) rows of the form's font.
    const int title_row = QFontMetrics(grid_->font()).height() + 2;
    grid_->verticalHeader()->setMinimumSectionSize(title_row);
    grid_->verticalHeader()->setDefaultSectionSize(title_row);
    QPalette p = grid_->palette();
    p.setColor(QPalette::Base, kListGreen);
    grid_->setPalette(p);
    for (size_t i = 0; i < shown.size(); ++i) {
      grid_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(ui::qs(shown[i].title)));
      titles_.push_back(shown[i].title);
    }
    grid_->setColumnWidth(0, kTitleChars * QFontMetrics(grid_->font()).averageCharWidth());
    grid_->setGeometry(15, 10, width() - 30, height() - 2 * row - 20);
    lm->show();
    lm->move(15, height() - row - 5);
    l0->move(width() - l0->width() - 15, height() - row - 5);
    grid_->setCurrentCell(0, 0);
    grid_->setFocus();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return open_current();
    Bc::keyPressEvent(event);
  }

 private:
  void open_current() {
    int row = grid_->currentRow();
    if (row < 0) return;
    const std::string& title = titles_[static_cast<size_t>(row)];
    if (is_closing_line(title)) return accept();
    const std::string handbook = handbook_path(code_of(title));
    if (!file_exists(handbook)) {
      ui::wait_window(ui::qs(t1250("Príručka pre modul ") + title.substr(0, 6) + t1250(" neexistuje")));
      return;
    }
    publics().vars.set("tlacparo", Value::character("."));
    core::procedures().call("tlacacro", {Value::character(handbook), Value::numeric(kHandbookVersion)});
  }

  QTableWidget* grid_;
  std::vector<std::string> titles_;
};

}  // namespace

void handbook_list() {
  std::optional<std::vector<Entry>> entries = checked_work_copy();
  if (!entries) return;
  std::vector<Entry> shown;
  for (const Entry& e : *entries)
    if (is_closing_line(e.title) || file_exists(handbook_path(code_of(e.title)))) shown.push_back(e);
  HandbookWindow window(shown);
  // Esc is the window's own while it is shown, not what the caller bound it to.
  ui::SavedKeyMap keys;
  ui::KeyTrap::instance().map().clear("Esc");
  ui::run_modal(window);
}

}  // namespace zarn::help
