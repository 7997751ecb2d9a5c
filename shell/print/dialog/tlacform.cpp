#include "shell/print/dialog/tlacform.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <array>

#include "runtime/ui/bound_control.h"
#include "runtime/ui/file_list.h"
#include "runtime/ui/page_frame.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/browse/descriptor.h"
#include "shell/core/guard.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/forms/buttons.h"
#include "shell/forms/choice_controls.h"
#include "shell/forms/layout.h"
#include "shell/forms/text_entry.h"
#include "shell/forms/tile_classes.h"
#include "shell/print/dialog/print_run.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::print {

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }
QString q(const std::string& cp1250) { return ui::qs(cp1250); }

Variables& vars() { return publics().vars; }
bool flag(const char* name) { return logical(vars(), name).value_or(false); }
std::string var_text(const char* name) { return text(vars(), name).value_or(""); }

// In scope order, so that the group's value is ako_tl.
constexpr std::array kScopes = {"Tlačiť všetky záznamy", "Tlačiť vyznačené záznamy",
                                "Tlačiť len bežný záznam", "Tlačiť záznamy v intervale"};

constexpr int kButtonWidth = 130, kButtonHeight = 30, kPageTop = 50;

QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* tip) {
  auto* b = new QPushButton(q(caption), parent);
  b->setObjectName(name);
  if (*tip) b->setToolTip(q(tip));
  b->resize(kButtonWidth, kButtonHeight);
  b->setAutoDefault(false);
  return b;
}

QLineEdit* shown_text(QWidget* page, const char* name, int x, int y, int width) {
  auto* t = new QLineEdit(page);
  t->setObjectName(name);
  t->setReadOnly(true);
  t->setFocusPolicy(Qt::NoFocus);
  t->setGeometry(x, y, width, 24);
  return t;
}

std::string status(const char* utf8) { return t1250(utf8); }

}  // namespace

OptionTu::OptionTu(QWidget* parent) : forms::Option(parent) {
  setObjectName("option_tu");
  // The scopes stand one under the other.
  delete layout();
  setLayout(new QVBoxLayout);
  layout()->setContentsMargins(2, 2, 2, 2);
  for (const char* caption : kScopes) add_button(q(caption));
}

Tlacform::Tlacform(PrintRun& run, QWidget* parent) : QDialog(parent), run_(run) {
  setObjectName("tlacform");
  setWindowTitle(q("TLAČ DOKUMENTU"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(grey);
  setAutoFillBackground(true);
  const Value icon =
      core::procedures().call(core::kIkona, {Value::character(publics().pathik(7) + "zarn_2.ico")});
  if (icon.type == expr::Type::kCharacter && !icon.text.empty())
    setWindowIcon(QIcon(ui::qs(icon.text)));

  const PrintKind& kind = run_.kind();
  ok = button(this, "ok", "&T L A Č", "Vlastná tlač na tlačiareň");
  nahlad =
      button(this, "nahlad", (std::string("&") + kind.preview_caption).c_str(), kind.preview_tip);
  ne = button(this, "ne", "KONIEC", "Ukončenie");
  pomoc = button(this, "pomoc", "POMOC", "Nápoveda k tlači");
  int x = 10;
  for (QPushButton* b : {ok, nahlad, ne, pomoc}) {
    b->move(x, 10);
    x += kButtonWidth + 10;
  }
  nahlad->setEnabled(!run_.pdf_mode());
  pomoc->setEnabled(number(vars(), "sethelp").value_or(-1) >= 0);
  connect(ok, &QPushButton::clicked, this, [this] { press(kTlacPrinter); });
  connect(nahlad, &QPushButton::clicked, this, [this] { press(kTlacPreview); });
  connect(ne, &QPushButton::clicked, this, [this] {
    core::slot([this] { run_.koniec(); });
    accept();
  });
  connect(pomoc, &QPushButton::clicked, this, [] { core::procedures().call(core::kHelpPdf); });

  pgfr_cl = new ui::PageFrame(this);
  pgfr_cl->setObjectName("pgfr_cl");
  build_choice_page();
  build_parameter_page();
  build_own_layout_page();
  connect(pgfr_cl, &QTabWidget::currentChanged, this, [this](int i) { page_activated(i); });
  int width = 0, height = 0;
  for (int i = 0; i < pgfr_cl->count(); ++i) {
    const QRect r = pgfr_cl->widget(i)->childrenRect();
    width = std::max(width, r.right() + 15);
    height = std::max(height, r.bottom() + 15);
  }
  width = std::max(width, x);
  pgfr_cl->setGeometry(5, kPageTop, width, height + pgfr_cl->tabBar()->sizeHint().height() + 6);
  setFixedSize(pgfr_cl->width() + 10, pgfr_cl->geometry().bottom() + 8);
}

forms::Textear* Tlacform::text_box(QWidget* page, const char* name, const char* source,
                                   const std::string& mask, int x, int y, int width) {
  auto* t = new forms::Textear(page, mask);
  t->setObjectName(name);
  t->control().set_source(source);
  t->setGeometry(x, y, width, 24);
  bound_.push_back(&t->control());
  return t;
}

void Tlacform::label(QWidget* page, const std::string& caption, int x, int y) {
  auto* l = new QLabel(q(caption), page);
  l->move(x, y + 4);
  l->adjustSize();
}

void Tlacform::build_choice_page() {
  ui::Page* page = forms::add_page(*pgfr_cl, forms::PageKind::kPagezz, "pg1_cl", q("Voľba tlače"));
  if (run_.list_mode()) {
    zoznam_ = new QListWidget(page);
    zoznam_->setObjectName("zoznam");
    zoznam_->setGeometry(10, 10, 380, 220);
    connect(zoznam_, &QListWidget::currentRowChanged, this,
            [this](int row) { run_.choose_entry(row); });
    if (!run_.sets().empty()) {
      obrazy_ = new forms::CBox(page);
      obrazy_->setObjectName("obrazy");
      obrazy_->setFocusPolicy(Qt::ClickFocus);
      obrazy_->addItem(QString());
      for (const auto& s : run_.sets()) obrazy_->addItem(q(s.description));
      obrazy_->setCurrentIndex(run_.chosen_set() + 1);
      obrazy_->setGeometry(400, 10, 260, 24);
      connect(obrazy_, &QComboBox::activated, this, [this](int i) {
        run_.choose_set(i - 1);
        fill_list();
      });
    }
  } else {
    subory_ = new ui::FileListBox(publics().disk(), page);
    subory_->setObjectName("zoznam");
    subory_->setGeometry(10, 10, 380, 220);
    connect(subory_, &QListWidget::currentTextChanged, this, [this](const QString& row) {
      if (!row.isEmpty() && !ui::folder_or_drive_row(ui::to1250(row)))
        run_.choose_file(ui::to1250(row));
    });
    connect(subory_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
      const std::string was = var_text("meno_obrazu");
      if (!subory_->take(item->text())) fill_files(was);
    });
    subory_->installEventFilter(this);
  }
  label(page, t1250("Zvolená tlačiareň:"), 400, 44);
  tlaciaren_ = shown_text(page, "tlaciaren", 400, 66, 260);
  option_tu_ = new OptionTu(page);
  option_tu_->move(400, 100);
  option_tu_->control().set_source("ako_tl");
  bound_.push_back(&option_tu_->control());
  const bool interval = run_.has_interval();
  option_tu_->findChildren<QRadioButton*>().at(3)->setEnabled(interval);
  const int y = option_tu_->y() + option_tu_->sizeHint().height() + 10;
  label(page, "Int. od", 400, y);
  label(page, "do", 540, y);
  const Value& from = vars().find("int_od")->value;
  const std::string mask = from.type == expr::Type::kNumeric ? "999999999.99"
                           : from.type == expr::Type::kDate  ? "99.99.9999"
                                                             : "";
  int_od_ = text_box(page, "int_od", "int_od", mask, 450, y, 85);
  int_do_ = text_box(page, "int_do", "int_do", mask, 565, y, 95);
  const std::string about =
      browse::browse_exists() ? browse::text_row(browse::row::kIntervalText) : "";
  int_od_->control().status_text = q(status("... udáva začiatok intervalu pre tlač - ") + about);
  int_do_->control().status_text = q(status("... udáva koniec intervalu pre tlač - ") + about);
  for (forms::Textear* t : {int_od_, int_do_}) {
    t->setEnabled(interval);
    t->control().when = [] { return number(vars(), "ako_tl").value_or(1) == 4; };
  }
  int_od_->control().valid = [this] {
    const Value from = int_od_->control().value();
    const Value to = vars().find("int_do")->value;
    const bool smaller =
        from.type == expr::Type::kCharacter ? to.text < from.text : to.number < from.number;
    if (from.type == to.type && smaller) {
      vars().set("int_do", from);
      int_do_->control().refresh();
    }
    return true;
  };
  if (run_.all_records()) {
    option_tu_->hide();
    for (QWidget* w : page->findChildren<QLabel*>())
      if (w->y() >= y) w->hide();
    int_od_->hide();
    int_do_->hide();
  }
}

void Tlacform::build_parameter_page() {
  ui::Page* page =
      forms::add_page(*pgfr_cl, forms::PageKind::kPagezz, "pg2_cl", q("Parametre tlače"));
  const PrintKind& kind = run_.kind();
  const bool net = run_.args().net;
  auto* printer = button(page, "tlaciaren_v", "Tlačiareň", "Voľba tlačiarne pre tlač dokumentov");
  printer->move(10, 10);
  printer->setEnabled(!run_.pdf_mode() || run_.several_pdf());
  connect(printer, &QPushButton::clicked, this, [this, printer] {
    core::slot([this] { run_.choose_printer_from_panel(this); });
    tlaciaren_->setText(q(run_.printer()));
    printer->setFocus();
  });
  auto check = [&](const char* name, const char* caption, const char* source, int x, int y) {
    auto* c = new forms::CheckBox(q(caption), page);
    c->setObjectName(name);
    c->control().set_source(source);
    c->move(x, y);
    c->adjustSize();
    bound_.push_back(&c->control());
    return c;
  };
  auto* header = check("zahlavie", " Tlač záhlavia ", "citlaczahl", 160, 10);
  if (*kind.header_tip) header->setToolTip(q(kind.header_tip));
  check("cislovanie", " Číslovanie strán ", "citlaccislostr", 160, 36);
  auto* panel = check("panel", " Panel tlačiarne ", "tl_panel", 160, 62);
  panel->control().status_text =
      q(status("... pred tlačou vojde do možnosti nastaviť parametre tlačiarne"));
  panel->setEnabled(!net || (!run_.args().vypnet && !flag("tl_panel")));
  if (kind.pdf_modes) {
    label(page, "Strany od", 360, 10);
    label(page, "do", 500, 10);
    auto* from = text_box(page, "str_od", "str_od", "9999", 430, 10, 60);
    auto* to = text_box(page, "str_do", "str_do", "9999", 525, 10, 60);
    from->setEnabled(!net);
    to->setEnabled(!net);
    from->control().valid = [from] {
      if (number(vars(), "str_od").value_or(1) < 1 || from->control().value().number < 1) {
        ui::wait_window(ui::rejected_note(q("strany sa číslujú od 1")));
        from->control().set_value(Value::numeric(1));
      }
      return true;
    };
    to->control().valid = [to] {
      const double first = number(vars(), "str_od").value_or(1);
      if (to->control().value().number < first) {
        ui::wait_window(ui::rejected_note(q("posledná strana nesmie byť menšia ako začiatočná")));
        to->control().set_value(Value::numeric(first));
      }
      return true;
    };
  }
  label(page, t1250("Text do tlače:"), 10, 100);
  const std::string line_status = status("... riadok do hlavičky");
  for (int i = 1; i <= 2; ++i) {
    const int y = 100 + i * 30;
    const std::string n = std::to_string(i);
    auto* on = check(("riadok" + n).c_str(), ("Riadok " + n).c_str(), ("print_" + n + "_x").c_str(),
                     10, y + 3);
    auto* line = text_box(page, ("print_" + n).c_str(), ("print_" + n).c_str(),
                          std::string(80, 'X'), 100, y, 560);
    line->control().status_text = q(line_status);
    const std::string flag_name = "print_" + n + "_x";
    line->control().when = [flag_name] { return logical(vars(), flag_name).value_or(false); };
    (void)on;
  }
  label(page, t1250("Súbor"), 10, 200);
  auto* file = text_box(page, "subor", "print_subor1", std::string(80, 'X'), 100, 200, 560);
  file->control().status_text = q(status(
      "... názov súboru pre tlač do súboru - s cestou i príponou; bez cesty sa zapíše do WORK-u"));
  auto* to_file = button(page, "do_suboru", "Do súboru", "Tlač do súboru");
  auto* to_ascii =
      button(page, "do_ascii", "Do ASCII", "Tlač do súboru s vyhodením riadiacich znakov");
  to_file->move(100, 235);
  to_ascii->move(100 + kButtonWidth + 10, 235);
  for (QWidget* w : std::initializer_list<QWidget*>{file, to_file, to_ascii}) w->setEnabled(!net);
  connect(to_file, &QPushButton::clicked, this, [this] { press(kTlacFile); });
  connect(to_ascii, &QPushButton::clicked, this, [this] { press(kTlacAscii); });
}

void Tlacform::build_own_layout_page() {
  ui::Page* page = forms::add_page(*pgfr_cl, forms::PageKind::kPagezz, "pg3_cl",
                                   q("Prispôsobenie tlačového výstupu"));
  const PrintKind& kind = run_.kind();
  const std::array<std::string, 4> captions = {t1250("Názov súboru:"), t1250("Pomenovanie súboru:"),
                                               t1250("Súbor na prípadné kopírovanie:"),
                                               t1250(kind.own_caption)};
  vars().declare_array("tlacpopis", 2, 4);
  for (int i = 0; i < 4; ++i) vars().element("tlacpopis", 1, i + 1) = Value::character(captions[i]);
  const int widest = forms::maxdlz("tlacpopis");
  const int rows[] = {10, 40, 130, 160};
  for (int i = 0; i < 4; ++i)
    label(page, captions[i], static_cast<int>(vars().element("tlacpopis", 2, i + 1).number),
          rows[i]);
  vars().release("tlacpopis");
  const int left = 15 + widest;
  const bool fro = run_.list_mode();
  vars().set("tlac_nazov", Value::character(""));
  nazov_ = text_box(page, "nazov", "tlac_nazov", fro ? "!!!!!!!!" : "XX", left, 10, fro ? 100 : 40);
  nazov_->control().status_text =
      q(std::string("... ") + (fro ? t1250("názov") : t1250("koncovka názvu")) +
        t1250(" súboru pre vytvorenie/modifikáciu ") + kind.layout_word);
  nazov_->control().double_click = [this, fro] {
    const std::string chosen = trim(var_text("meno_obrazu"));
    if (fro) {
      const size_t dot = chosen.rfind('.');
      nazov_->control().set_value(
          Value::character(dot == std::string::npos ? chosen : chosen.substr(0, dot)));
      if (run_.chosen_entry() >= 0)
        mod_txt_->control().set_value(
            Value::character(run_.layouts()[run_.chosen_entry()].text_tlac));
    } else {
      nazov_->control().set_value(Value::character(at(chosen, 7, 2)));
    }
    run_.recompute_mod_rep(var_text("tlac_nazov"));
    modif_->setText(q(var_text("mod_rep")));
  };
  nazov_->control().lost_focus = [this] {
    run_.recompute_mod_rep(var_text("tlac_nazov"));
    modif_->setText(q(var_text("mod_rep")));
  };
  mod_txt_ = text_box(page, "mod_txt", "mod_txt", std::string(40, 'X'), left, 40, 360);
  mod_txt_->control().status_text = q(status("... pomenovanie súboru do zoznamu obrazov"));
  mod_txt_->setEnabled(fro);
  mod_txt_->setFocusPolicy(Qt::ClickFocus);
  mod_txt_->control().double_click = [this] {
    if (run_.chosen_entry() >= 0)
      mod_txt_->control().set_value(
          Value::character(run_.layouts()[run_.chosen_entry()].text_tlac));
  };
  auto* modify = button(page, "modrep", kind.modify_caption, "");
  auto* fresh = button(page, "novyrep", kind.new_caption, "");
  modify->move(left, 80);
  fresh->move(left + kButtonWidth + 10, 80);
  connect(modify, &QPushButton::clicked, this, [this] { press(kTlacModify); });
  connect(fresh, &QPushButton::clicked, this, [this] { press(kTlacNew); });
  kopia_ = shown_text(page, "kopia", left, 130, 360);
  modif_ = shown_text(page, "modif", left, 160, 360);
}

void Tlacform::fill_list() {
  if (zoznam_) {
    QSignalBlocker quiet(zoznam_);
    zoznam_->clear();
    for (const LayoutEntry& e : run_.layouts()) zoznam_->addItem(q(trim(e.text_tlac)));
    zoznam_->setCurrentRow(run_.chosen_entry());
  } else {
    fill_files(var_text("meno_obrazu"));
  }
  tlaciaren_->setText(q(run_.printer()));
}

// The files subort + "*" of the list's directory with the layout extension; folders and drives
// stay so that the list can move.
void Tlacform::fill_files(const std::string& preselect) {
  QSignalBlocker quiet(subory_);
  const std::string dir = subory_->directory().empty() ? run_.report_dir() : subory_->directory();
  subory_->show_directory(dir, std::string(str(names(run_.kind()).layout_ext)).substr(1));
  const std::string prefix = upper(run_.subort());
  for (int i = subory_->count() - 1; i >= 0; --i) {
    const std::string row = ui::to1250(subory_->item(i)->text());
    if (!ui::folder_or_drive_row(row) && row.compare(0, prefix.size(), prefix) != 0)
      delete subory_->takeItem(i);
  }
  int at = -1;
  for (int i = 0; i < subory_->count(); ++i) {
    const std::string row = ui::to1250(subory_->item(i)->text());
    if (ui::folder_or_drive_row(row)) continue;
    if (at < 0 || row == upper(trim(preselect))) at = i;
  }
  subory_->setCurrentRow(at);
  if (at >= 0) run_.choose_file(ui::to1250(subory_->item(at)->text()));
}

void Tlacform::leave_file_list() {
  if (!subory_ || upper(subory_->directory()) == upper(run_.report_dir())) return;
  run_.set_report_dir(subory_->directory());
  fill_files(var_text("meno_obrazu"));
}

void Tlacform::page_activated(int index) {
  if (index == 0) fill_list();
  if (index == 2) {
    run_.recompute_mod_rep(var_text("tlac_nazov"));
    kopia_->setText(q(trim(var_text("meno_obrazu"))));
    modif_->setText(q(var_text("mod_rep")));
  }
  if (index != 0) leave_file_list();
}

void Tlacform::store_all() {
  for (ui::BoundControl* c : bound_)
    if (c->widget() && c->widget()->isEnabled()) c->store();
}

void Tlacform::press(int kamtlac) {
  core::slot([&] {
    store_all();
    leave_file_list();
    run_.output(kamtlac, this);
    fill_list();
  });
}

bool Tlacform::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the file list in another directory makes that the report directory.
  if (watched == subory_ && event->type() == QEvent::FocusOut) leave_file_list();
  return QDialog::eventFilter(watched, event);
}

void Tlacform::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (activated_) return;
  activated_ = true;
  fill_list();
  for (ui::BoundControl* c : bound_) c->refresh();
  (zoznam_ ? static_cast<QWidget*>(zoznam_) : static_cast<QWidget*>(subory_))->setFocus();
}

}  // namespace zarn::print
