#include "shell/print/acro_dialogs.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/print/acro_command.h"
#include "shell/print/acro_scope.h"
#include "shell/print/ge_acron.h"
#include "shell/print/viewer_start.h"
#include "shell/util/text.h"

namespace zarn::print {

namespace {

const std::string kTitle = "ACROBAT";
constexpr int kSetupHelpTopic = 9844;

struct ScopeOption {
  const char* caption;
  const char* tip;
};
// In scope order 1 to 4, so that the group's value is the scope.
constexpr std::array kScopes = {
    ScopeOption{"Pre všetkých", "uloženie do VAVUVUZA-u, t.j. bude prístupný a rovnaký pre všetkých"},
    ScopeOption{"Pre firmu", "uloženie do adresára POMOCNE firmy, t.j. bude prístupný pre všetkých v bežnej firme"},
    ScopeOption{"Individuálne",
                "uloženie do bežného WORK-u bežnej firmy, t.j. bude  nastavený len pre užívateľa a len v bežnej firme"},
    ScopeOption{"Indiv./hrom.",
                "uloženie do bežného WORK-u všetkých firiem, t.j. bude  nastavený len pre užívateľa, ale vo všetkých firmách"},
};

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// "u " or "och " after "disk", as one drive or several.
std::string disk_ending(const std::string& drives) { return drives.size() <= 2 ? "u " : "och "; }

QLabel* label(QWidget* parent, const std::string& text, int top) {
  auto* l = new QLabel(ui::qs(text), parent);
  l->move(15, top);
  l->adjustSize();
  return l;
}

}  // namespace

Optionx::Optionx(QWidget* parent) : forms::Option(parent) {
  setObjectName("optionx");
  for (const ScopeOption& o : kScopes) add_button(q(o.caption))->setToolTip(q(o.tip));
}

Ge_prid_t1::Ge_prid_t1(QWidget* parent) : forms::Fedit(parent), optionx(new Optionx(this)) {
  setObjectName("ge_prid_t1");
  setWindowTitle(q("Uloženie cesty a programu"));
  label(this, t1250("Voľba, kde uložiť zvolenú cestu a program"), 15);
  optionx->move(15, 45);
  optionx->choose(3);
  resize(std::max(width(), optionx->width() + 30), optionx->y() + optionx->height() + 60);
}

Ge_prid_t2::Ge_prid_t2(const std::string& state, bool focus_on_cancel, QWidget* parent)
    : forms::Fedit(parent), path(new QLineEdit(this)), focus_on_cancel_(focus_on_cancel) {
  setObjectName("ge_prid_t2");
  setWindowTitle(q("Nastavenie cesty k ACROBAT READER-u"));
  AcroSetup& s = acro_setup();
  label(this, state, 15);
  path->setReadOnly(true);
  path->setText(ui::qs(s.path));
  path->setGeometry(15, 40, 560, 24);
  label(this, t1250(s.searched ? "Chcete nastaviť teraz?" : "Chcete ju zmeniť?"), 75);
  hladaj_dc = new QPushButton(q("Hľadaj DC"), this);
  hladaj_dc->setObjectName("hladaj_dc");
  hladaj_dc->setToolTip(ui::qs(t1250("... na disk") + disk_ending(s.drives) + "\"" + s.drives + "\"" +
                               t1250(" sa pozrie na štandardne nainštalovaný ACROBAT DC")));
  hladaj_dc->setGeometry(15, 105, 140, 28);
  hladaj_acro = new QPushButton(q("Hľadaj ACRO..."), this);
  hladaj_acro->setObjectName("hladaj_acro");
  hladaj_acro->setToolTip(ui::qs(t1250("... na disk") + disk_ending(s.drives) + "\"" + s.drives + "\"" +
                                 t1250(" sa pozrie na štandardne nainštalovaný ACROBAT READER ver. ") +
                                 std::to_string(kMaxProbedVersion) + ", 10 (\"X\"), 9, 8, 5"));
  hladaj_acro->setGeometry(165, 105, 140, 28);
  connect(hladaj_dc, &QPushButton::clicked, this, [this] { search_newest(); });
  connect(hladaj_acro, &QPushButton::clicked, this, [this] { search_versioned(); });
  // Confirming picks the program by hand; the form's own confirm step does not apply here.
  disconnect(ok, &QPushButton::clicked, nullptr, nullptr);
  connect(ok, &QPushButton::clicked, this, [this] {
    pokracuj(false);
    accept();
  });
  resize(600, 200);
  (focus_on_cancel_ ? static_cast<QWidget*>(ne) : static_cast<QWidget*>(ok))->setFocus();
}

void Ge_prid_t2::search_newest() {
  AcroSetup& s = acro_setup();
  if (std::optional<std::string> found = print::search_newest(s.drives)) {
    s.path = *found;
    s.searched = true;
    path->setText(ui::qs(s.path));
    pokracuj(true);
    if (s.stored) mess_box(t1250("ACROBAT READER DC nastavený."), "", "", "", "", "", 64, kTitle);
    accept();
    return;
  }
  ui::wait_window(ui::progress_note(ui::qs(t1250("na disk") + disk_ending(s.drives) + s.drives +
                                            t1250(" sa nenašiel ACROBAT READER DC"))));
  ok->setFocus();
}

void Ge_prid_t2::search_versioned() {
  AcroSetup& s = acro_setup();
  if (auto found = print::search_versioned(s.drives)) {
    s.path = found->first;
    s.searched = true;
    path->setText(ui::qs(s.path));
    pokracuj(true);
    if (s.stored) mess_box(t1250("ACROBAT verzie ") + found->second + t1250(" nastavený."), "", "", "", "", "", 64, kTitle);
    accept();
    return;
  }
  char highest[8];
  std::snprintf(highest, sizeof highest, "%2d", kMaxProbedVersion);
  ui::wait_window(ui::progress_note(ui::qs(t1250("na disk") + disk_ending(s.drives) + s.drives +
                                            t1250(" sa nenašiel ACROBAT verzie 8, 9, ...") + highest +
                                            t1250(" a ani verzie 5"))));
}

void run_setup_dialog(const std::string& state, bool focus_on_cancel) {
  core::procedures().call("f1_pomoc");
  Ge_prid_t2 form(state, focus_on_cancel);
  // The form's help topic, which Ctrl+F1 shows while it is open and which goes with it.
  form.setProperty(core::kHelpTopicProperty, kSetupHelpTopic);
  ui::run_modal(form);
}

std::optional<std::string> pick_viewer_program(const std::string& start) {
  std::string base = base_directory();
  for (;;) {
    ui::wait_window(ui::progress_note(ui::qs(t1250("nájdite ACROBAT alebo jemu podobný program"))));
    QString dir = QString::fromStdString(viewer_host_path(start));
    QString chosen = QFileDialog::getOpenFileName(nullptr, q("Cesta a prog."), dir.left(dir.lastIndexOf('/')),
                                                  q("Programy (*)"));
    ui::clear_wait_window();
    if (chosen.isEmpty()) return std::nullopt;
    std::string program = chosen.toStdString();
    if (program_in_base_directory(program)) {
      std::string shown = lower(base);
      shown = shown.size() > 2 ? shown.substr(1, shown.size() - 2) : shown;
      mess_box(t1250("V adresári (priečinku)"), shown, t1250("sa ACROBAT nemá nachádzať."), "",
               t1250("Zopakujte hľadanie inde."), "", 48, kTitle, Zvyr(" A"));
      continue;
    }
    std::string name = lower(program.substr(program.find_last_of('/') + 1));
    if (name.find("acro") != std::string::npos) return program;
    if (mess_box(t1250("Je zvolený program skutočne ACROBAT?"), t1250("Podľa názvu tak nevyzerá."), "", "", "", "", 292,
                 kTitle) == 6)
      return program;
  }
}

}  // namespace zarn::print
