#include "shell/forms/f1_box.h"

#include <QMouseEvent>

#include "runtime/ui/file_list.h"
#include "runtime/ui/key_codes.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/page_frame.h"
#include "runtime/ui/qt_text.h"
#include "shell/core/guard.h"
#include "shell/core/procedures.h"
#include "shell/forms/control_base.h"
#include "shell/util/variables.h"

namespace zarn::forms {
namespace {

constexpr std::string_view kSFunc = "s_func", kAbcdFunc = "abcd_func", kEFunc = "e_func",
                           kActPfrPg = "act_pfr_pg";

std::string s_func() { return text(vars(), kSFunc).value_or(""); }

bool closed() {
  std::string s = s_func();
  return !s.empty() && s.back() == '*';
}

// A key after which a mouse release only ends the scrolling: arrows, pages and Esc.
bool moving_key(int code) {
  using namespace ui;
  return code == kKeyUp || code == kKeyDown || code == kKeyRight || code == kKeyLeft || code == kKeyPgDn ||
         code == kKeyPgUp || code == kKeyEsc;
}

// The container the field lies in: the page act_pfr_pg ("frame.page") of the active form, else
// the form.
QWidget* field_container() {
  QWidget* form = active_form_widget();
  std::string place = text(vars(), kActPfrPg).value_or("");
  size_t dot = place.find('.');
  if (form && dot != std::string::npos)
    if (auto* frame = qobject_cast<ui::PageFrame*>(find_named(form, ui::qs(place.substr(0, dot)))))
      if (auto* page = frame->page(ui::qs(place.substr(dot + 1)))) return page;
  return form;
}

}  // namespace

void zhodf1(bool chosen) {
  std::string program = text(vars(), kEFunc).value_or("");
  std::string name = program.empty() ? std::string("invlabel.zhodf1") : program + ".zhodf1";
  if (chosen) core::procedures().call(name, {Value::boolean(true)});
  else core::procedures().call(name);
}

void ukoncst(bool confirm) {
  auto& procs = core::procedures();
  if (procs.registered("ukoncst")) {
    procs.call("ukoncst", {Value::boolean(confirm)});
    return;
  }
  // Without the browse keys' own, a dialog's: the focus to its ok or ne button.
  if (QWidget* b = find_named(active_form_widget(), confirm ? "ok" : "ne")) b->setFocus(Qt::OtherFocusReason);
}

void bind_dialog_keys() {
  auto& map = ui::KeyTrap::instance().map();
  map.bind("Home", "ukoncst", [] { ukoncst(true); });
  map.bind("Esc", "ukoncst", [] { ukoncst(false); });
}

void ukonc() {
  auto& map = ui::KeyTrap::instance().map();
  bind_dialog_keys();
  map.clear("End");
  std::string s = s_func();
  // Marked closed before the focus moves: the list's leaving then knows it is closed already.
  vars().set(kSFunc, Value::character(s + "*"));
  QWidget* container = field_container();
  if (QWidget* box = find_named(container, ui::qs("t" + s))) box->setFocus(Qt::OtherFocusReason);
  auto abcd = text(vars(), kAbcdFunc);
  QWidget* form = active_form_widget();
  if (QWidget* list = find_named(form, ui::qs("abcd" + (abcd ? *abcd : s)))) list->hide();
}

F1Box::F1Box(QWidget* parent) : LBox(parent, {kBlack, kLightYellow}) {
  hide();
  control_->store_on_leave = false;  // only a chosen row is a value
  viewport()->installEventFilter(this);
  chain(control_->got_focus, [this] { on_focus(); });
  chain(control_->lost_focus, [this] { on_leave(); });
  control_->key_press = [this](QKeyCombination key, const QString&) {
    auto code = ui::key_code(key);
    if (!code) return false;
    using namespace ui;
    if (*code == kKeyEnter || *code == kKeyTab || *code == kKeyBacktab || *code == kKeySpace) {
      core::slot([this] { take_current(); });
      return true;
    }
    return false;
  };
}

F1Box::~F1Box() = default;

void F1Box::set_rows(std::function<QStringList()> rows) { rows_ = std::move(rows); }

void F1Box::set_files(runtime::disk::Disk& disk, const std::string& dir, const std::string& extension) {
  files_ = std::make_unique<ui::FileListBox>(disk);
  files_->show_directory(dir, extension);
  rows_ = [this] {
    QStringList out;
    for (int i = 0; i < files_->count(); ++i) out << files_->item(i)->text();
    return out;
  };
  reread();
}

std::string F1Box::directory() const { return files_ ? files_->directory() : std::string(); }

void F1Box::reread() {
  if (!rows_) return;
  QString kept = currentItem() ? currentItem()->text() : QString();
  clear();
  addItems(rows_());
  auto found = findItems(kept, Qt::MatchExactly);
  setCurrentRow(found.isEmpty() ? 0 : row(found.first()));
}

void F1Box::take_current() {
  QListWidgetItem* item = selectedItems().isEmpty() ? currentItem() : selectedItems().first();
  if (!item) return;
  QString row = item->text();
  if (ui::folder_or_drive_row(ui::to1250(row))) {
    // Folder and drive rows only move a file list.
    if (files_) {
      files_->take(row);
      reread();
      setCurrentRow(0);
    }
    return;
  }
  control_->set_value(Value::character(ui::to1250(row)));
  zhodf1(true);
  ukonc();
}

void F1Box::on_focus() {
  QWidget* form = parentWidget();
  if (form) move(form->width() - width() - 15, (form->height() - height()) / 2);
  reread();
  ui::PagePlace place = ui::page_of(this);
  vars().set(kActPfrPg, Value::character(place.frame ? ui::to1250(place.frame->objectName() + "." + place.page->objectName())
                                                     : std::string()));
  auto& map = ui::KeyTrap::instance().map();
  map.clear("Enter");
  map.clear("Home");
  map.clear("End");
  map.bind("Esc", "ukonc", [] {
    zhodf1(false);
    ukonc();
  });
  raise();
}

void F1Box::on_leave() {
  if (!closed()) ukonc();
  std::string s = s_func();
  if (!s.empty()) vars().set(kSFunc, Value::character(s.substr(0, s.size() - 1)));
}

bool F1Box::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !moving_key(ui::last_key())) {
    // The release ends the selection the press made; take the row after Qt has moved to it.
    QMetaObject::invokeMethod(this, [this] { core::slot([this] { take_current(); }); }, Qt::QueuedConnection);
  }
  return LBox::eventFilter(watched, event);
}

}  // namespace zarn::forms
