// The login form as a user meets it: the whole start runs in the test's process on a demo
// installation made by the real zarnadm, the login form is the real one and is driven with keys,
// and the main window only notes who logged in.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

#include "runtime/dbf/table.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/installation_settings.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/errors/zarn_err.h"
#include "shell/startup/login/kont.h"
#include "shell/startup/login/kont_form.h"
#include "shell/startup/sequence/zarn_main.h"
#include "shell/core/run_context.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/table_procedures.h"
#include "shell/tables/uzhladaj.h"
#include "shell/util/scramble.h"
#include "shell/util/text.h"
#include "tests/shell/app/zarn_run.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

using zarn::Value;
using zarn::startup::KontForm;

struct User {
  const char* code;
  const char* password;
  bool indexed = true;  // false: written past the index, as a stale index file leaves it
};

struct LoginCase {
  const char* name;
  std::vector<const char*> args;   // launch parameters
  std::vector<User> users;         // added to the demo installation's user table
  const char* settings_line;       // appended to zarntxtw.par
  bool end_all_users;              // every user of the table ended
  bool no_user_table;              // the user table's files removed
  // Steps on the form: "kod=TEXT", "heslo=TEXT" (typed), "key=F3|Home|Enter|Esc|Tab", "click=NAME",
  // "close", and the checks "wait=TEXT" (the wait window's last text), "focus=NAME",
  // "shown=NAME", "blue=NAME" and "white=NAME" (the box's colour). Empty: no form may wait for input.
  std::vector<const char*> steps;
  const char* logged_in;  // the code the main window sees; nullptr: nobody logged in
  bool service = false;   // the installation has the service entry zarnuc / slovo / 1234
};

const LoginCase kCases[] = {
    {"EmptyTableGetsTheSystemUser", {"zarnuc"}, {}, nullptr, false, true, {}, "zarnuc"},
    {"AllUsersEndedGetsAFirstUser", {"zarnuc"}, {}, nullptr, true, false, {}, "zarnuc"},
    {"CodeWithoutPasswordLogsInAtOnce", {"eva"}, {{"eva", ""}}, nullptr, false, false, {}, "eva"},
    {"CodeWithPasswordWaitsInThePasswordBox", {"jano"}, {{"jano", "Tajne1"}}, nullptr, false, false,
     {"focus=heslo", "blue=heslo", "white=kod", "heslo=Tajne1", "key=Enter", "focus=ok", "white=heslo", "click=ok"},
     "jano"},
    {"PasswordIsCaseSensitive", {"jano"}, {{"jano", "Tajne1"}}, nullptr, false, false,
     {"heslo=tajne1", "click=ok", "wait=!! heslo nezodpovedá kódu !!", "focus=heslo", "click=ne"}, nullptr},
    {"PasswordIsExactOverEightCharacters", {"jano"}, {{"jano", "Tajne1"}}, nullptr, false, false,
     {"heslo=Tajne1x", "click=ok", "wait=!! heslo nezodpovedá kódu !!", "click=ne"}, nullptr},
    {"EmptyCodeAtOk", {}, {{"jano", "Tajne1"}}, nullptr, false, false,
     {"key=Home", "focus=ok", "click=ok", "wait=!! kód musí byť zadaný !!", "focus=kod", "click=ne"}, nullptr},
    {"EmptyCodeEnteringThePassword", {}, {}, nullptr, false, false,
     {"key=Tab", "wait=!! kód musí byť zadaný !!", "focus=kod", "key=Esc"}, nullptr},
    {"UnknownCodeEnteringThePassword", {}, {}, nullptr, false, false,
     {"kod=nikto", "key=Enter", "wait=!! takýto kód nie je v zozname !!", "focus=kod", "close"}, nullptr},
    {"UnknownCodeAtOk", {}, {}, nullptr, false, false,
     {"kod=nikto", "key=Home", "click=ok", "wait=!! takýto kód nie je v zozname !!", "click=ne"}, nullptr},
    {"UserWithoutPasswordGoesOnToOk", {}, {{"eva", ""}}, nullptr, false, false,
     {"kod=eva", "key=Enter", "focus=ok", "key=Enter"}, "eva"},
    {"WrongThenRightPassword", {}, {{"jano", "Tajne1"}}, nullptr, false, false,
     {"kod=jano", "key=Enter", "heslo=x", "click=ok", "wait=!! heslo nezodpovedá kódu !!", "heslo=Tajne1",
      "click=ok"},
     "jano"},
    {"F3ShowsIndAndItRebuildsTheIndex", {}, {{"fero", "", false}}, nullptr, false, false,
     {"kod=fero", "click=ok", "wait=!! takýto kód nie je v zozname !!", "key=F3", "shown=ind", "click=ind",
      "focus=kod", "click=ok"},
     "fero"},
    {"AuidCreatesTheUser", {"novy"}, {}, "AUID:X", false, false, {}, "novy"},
    {"UnknownLaunchCodeWithoutAuidWaits", {"novy"}, {}, nullptr, false, false,
     {"wait=!! takýto kód nie je v zozname !!", "focus=kod", "click=ne"}, nullptr},
    {"CloseBoxIsCancel", {"jano"}, {{"jano", "Tajne1"}}, nullptr, false, false, {"close"}, nullptr},
    // The add-on of the service entry chooses the user; the wrong number is no service entry.
    {"ServiceEntryLogsInTheAddOnsUser", {"zarnuc", "slovo", "1234"}, {{"eva", ""}}, nullptr, false, false, {},
     "eva", true},
    {"ServiceEntryNeedsTheNumber", {"zarnuc", "slovo", "1235"}, {{"eva", ""}}, nullptr, false, false, {},
     "zarnuc", true},
};

void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

QWidget* named(KontForm& f, const std::string& name) { return f.findChild<QWidget*>(QString::fromStdString(name)); }

void key(QWidget* target, const std::string& name) {
  static const std::map<std::string, Qt::Key> keys = {{"F3", Qt::Key_F3},     {"Home", Qt::Key_Home},
                                                      {"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape},
                                                      {"Tab", Qt::Key_Tab}};
  QTest::keyClick(target, keys.at(name));
}

void run_steps(KontForm& f, const LoginCase& c) {
  for (const std::string step : c.steps) {
    const std::size_t eq = step.find('=');
    const std::string what = step.substr(0, eq), arg = eq == std::string::npos ? "" : step.substr(eq + 1);
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
    if (what == "kod" || what == "heslo") {
      auto* box = static_cast<QLineEdit*>(named(f, what));
      box->setFocus();
      settle();
      box->clear();
      QTest::keyClicks(box, QString::fromStdString(arg));
    } else if (what == "key") {
      key(focus, arg);
    } else if (what == "click") {
      QTest::mouseClick(named(f, arg), Qt::LeftButton);
    } else if (what == "close") {
      f.close();
    } else if (what == "wait") {
      EXPECT_EQ(zarn::ui::last_wait_window_text(), u(arg.c_str())) << step;
    } else if (what == "focus") {
      settle();
      EXPECT_EQ(QApplication::focusWidget(), named(f, arg)) << step;
    } else if (what == "shown") {
      EXPECT_TRUE(named(f, arg)->isVisible()) << step;
    } else if (what == "blue" || what == "white") {
      // The box's colour just inside its frame, above its text: the control classes' white on
      // blue with the focus, white without.
      settle();
      const QColor seen = named(f, arg)->grab().toImage().pixelColor(5, 4);
      EXPECT_EQ(seen, what == "blue" ? QColor(0, 0, 255) : QColor(255, 255, 255)) << step;
    }
    settle();
    if (!f.isVisible()) return;
  }
}

// A user written into the table: through the start's open table with its index file, or straight
// into the file past its index, as a stale index file leaves it.
void add_user(runtime::dbf::Table* t, const User& user, const zarn::ScrambleShifts& shifts) {
  t->append_blank();
  const auto raw = [&](const char* field, const std::string& text, int number) {
    const int i = t->field_index(field);
    t->replace_raw(i, zarn::zahes(zarn::pad(text, static_cast<size_t>(t->field(i).width)), number, 1250, shifts));
  };
  raw("meno", std::string("Pouzivatel ") + user.code, 1);
  raw("kod", user.code, 2);
  raw("heslo", user.password, 3);
  raw("firma", "FIRMA", 4);
  raw("work", "WORK", 5);
  t->replace(t->field_index("privilegia"), runtime::dbf::Value::text(std::string(42, 'A')));
  for (const char* flag : {"zoznam", "ukonc", "vymazat", "vymazane"})
    t->replace(t->field_index(flag), runtime::dbf::Value::logical(false));
}

void add_unindexed_user(const std::string& table, const User& user, const zarn::ScrambleShifts& shifts) {
  runtime::dbf::OpenOptions o;
  o.raw_fields = {"meno", "kod", "heslo", "firma", "work"};
  o.index_upkeep = false;
  auto t = runtime::dbf::Table::open(table, o);
  add_user(t.get(), user, shifts);
  t->close();
}

void end_every_user(const std::string& table) {
  auto t = runtime::dbf::Table::open(table, {});
  for (uint32_t r = 1; r <= t->record_count(); ++r) {
    t->go_to(r);
    if (!t->value("zoznam").as_logical()) t->replace(t->field_index("ukonc"), runtime::dbf::Value::logical(true));
  }
  t->close();
}

// "code rights ended" of every user record, as python3-dbf reads the table.
std::string users_read_by_python(const std::string& table) {
  const ChildResult r = run_child("/usr/bin/python3", {"-c",
                                                       "import dbf, sys\n"
                                                       "t = dbf.Table(sys.argv[1]); t.open()\n"
                                                       "for r in t:\n"
                                                       "  if not r.zoznam: print(r.privilegia.strip(), r.ukonc)\n",
                                                       table});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  return r.out;
}

// "tag keys" for each of the user index's tags, as Perl XBase reads the compound index file.
std::string user_tags_read_by_xbase(const std::string& cdx) {
  const ChildResult r = run_child("/usr/bin/perl", {"-e",
                                                    "use XBase::Index;\n"
                                                    "my $f = shift;\n"
                                                    "for my $t (@ARGV) {\n"
                                                    "  my $ix = XBase::cdx->new($f, tag => uc $t, type => 'C') or die \"$t\";\n"
                                                    "  $ix->{key_type} = 0;\n"
                                                    "  $ix->prepare_select; my $n = 0; $n++ while $ix->fetch;\n"
                                                    "  print \"$t $n\\n\";\n"
                                                    "}\n",
                                                    cdx, "_kod", "_meno", "_firmaw", "_workw", "_kodw", "_hesl",
                                                    "_firma_x", "_work_x", "_firma", "_work", "_firma_xc", "_work_xc",
                                                    "_kod2", "_wzoz"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  return r.out;
}

class Login : public ::testing::TestWithParam<LoginCase> {
 protected:
  static void SetUpTestSuite() {
    zarn::errors::install_error_handler();
    zarn::core::register_core_procedures();
    zarn::tables::install_table_procedures();
    zarn::startup::install_login();
    // The case's users join the table the start opened, then the real login runs.
    zarn::core::procedures().remove("kont");
    zarn::core::procedures().add("kont", [] {
      runtime::dbf::Table& t = zarn::core::work_areas().find("uzivatel")->table();
      for (const User& user : current()->users)
        if (user.indexed) add_user(&t, user, zarn::tables::scramble_shifts());
      const std::string code = zarn::startup::kont();
      return code.empty() ? Value::boolean(false) : Value::character(code);
    });
    // The service entry's add-on: leaves the user table on the user "eva".
    zarn::core::procedures().add("gexxuziv", [] {
      return Value::boolean(zarn::tables::uzhladaj("uzivatel", 1, "eva"));
    });
    zarn::core::procedures().add("zarnproc", [] {
      seen_code() = zarn::trim(zarn::publics().zarn(6).text);
    });
  }
  static const LoginCase*& current() {
    static const LoginCase* c = nullptr;
    return c;
  }
  static std::string& seen_code() {
    static std::string code;
    return code;
  }
};

TEST_P(Login, Case) {
  const LoginCase& c = GetParam();
  TempDir dir;
  const std::string inst = dir.path() + "/inst";
  install_demo(inst);
  const std::string sys = inst + "/zarn/vavuvuza/";
  const zarn::ScrambleShifts shifts = zarn::core::read_settings(inst + "/zarn.conf").shifts;
  for (const User& user : c.users)
    if (!user.indexed) add_unindexed_user(sys + "uzivatel.dbf", user, shifts);
  current() = &c;
  if (c.end_all_users) end_every_user(sys + "uzivatel.dbf");
  if (c.no_user_table)
    for (const char* f : {"uzivatel.dbf", "uziv.cdx", "uzjr.cdx"}) std::remove((sys + f).c_str());
  if (c.service) {
    zarn::core::InstallationSettings settings = zarn::core::read_settings(inst + "/zarn.conf");
    settings.service = zarn::core::ServiceEntry::make("zarnuc", "slovo", "1234");
    zarn::core::write_settings(inst + "/zarn.conf", settings);
  }
  if (c.settings_line) std::ofstream(sys + "zarntxtw.par", std::ios::app) << c.settings_line << "\r\n";

  bool form_waited = false;
  // A form that waits where none should is closed, so that the case fails instead of hanging.
  zarn::ui::ModalScript::push([&](QDialog& form) {
      form_waited = true;
      if (c.steps.empty()) return form.reject();
      ASSERT_EQ(form.objectName(), "kont");
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
      settle();
      run_steps(static_cast<KontForm&>(form), c);
    });
  seen_code().clear();
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(inst + "/zarn/proghlav"));
  std::vector<Value> params;
  for (const char* a : c.args) params.push_back(Value::character(a));
  const int status = zarn::startup::zarn(params);
  QDir::setCurrent(cwd);
  zarn::ui::ModalScript::clear();

  EXPECT_EQ(form_waited, !c.steps.empty());
  EXPECT_EQ(seen_code(), c.logged_in ? c.logged_in : "");
  EXPECT_EQ(status, c.logged_in ? zarn::startup::kEndedNormally : zarn::startup::kStartEnded);
  const std::string name = c.name;
  // Users with every right that are not ended, as python3-dbf reads them: the one made at this
  // start beside those that were there.
  const std::map<std::string, int> made = {
      {"EmptyTableGetsTheSystemUser", 1}, {"AllUsersEndedGetsAFirstUser", 1}, {"AuidCreatesTheUser", 2}};
  if (made.count(name)) {
    const std::string rows = users_read_by_python(sys + "uzivatel.dbf");
    int active = 0;
    for (std::size_t at = rows.find(std::string(42, 'A') + " False"); at != std::string::npos;
         at = rows.find(std::string(42, 'A') + " False", at + 1))
      ++active;
    EXPECT_EQ(active, made.at(name)) << rows;
  }
  if (name == "F3ShowsIndAndItRebuildsTheIndex") {
    // The user written past the index is in the user tags now beside the demo's, the one list
    // entry in the entry tags, none shelved.
    EXPECT_EQ(user_tags_read_by_xbase(sys + "uziv.cdx"),
              "_kod 2\n_meno 2\n_firmaw 1\n_workw 1\n_kodw 2\n_hesl 1\n_firma_x 0\n_work_x 0\n_firma 1\n"
              "_work 1\n_firma_xc 0\n_work_xc 0\n_kod2 2\n_wzoz 1\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Kont, Login, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
