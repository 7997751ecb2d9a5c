// The handler's rows as one table: an error (raised for real where the fault can be made, by
// number where it cannot), the flags the caller set, the answers given to its boxes -> what
// the statement came to, the first box's lines, code and title, and the journal's entry as
// python3-dbf reads it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <new>

#include "runtime/dbf/table.h"
#include "shell/core/procedures.h"
#include "shell/errors/conditions.h"
#include "shell/errors/journal.h"
#include "shell/errors/zarn_err.h"
#include "shell/tables/maintenance_session.h"
#include "shell/tables/opener.h"
#include "tests/runtime/dbf/background.h"
#include "tests/shell/errors/company.h"
#include "tests/support/installation_dir.h"

namespace zarn::errors {
namespace {

using namespace testing;
using runtime::RuntimeError;
using runtime::dbf::Table;
namespace error = runtime::error;
using DbfValue = runtime::dbf::Value;

// A statement and whatever must live while it runs (a table, another process).
struct Fault {
  std::function<void(int attempt)> statement;
  std::shared_ptr<void> keep;
};
using MakeFault = std::function<Fault(Company&)>;

// Raises the error on the first attempt only.
MakeFault raise(int number, std::string detail = {}, std::string name = {}) {
  return [=](Company&) {
    return Fault{[=](int attempt) {
                   if (attempt == 1) throw RuntimeError(number, detail, name);
                 },
                 nullptr};
  };
}

MakeFault direct(int number, std::string popis, std::string dopor) {
  return [=](Company&) {
    return Fault{[=](int) { zarn_err(number, t1250(popis), t1250(dopor)); }, nullptr};
  };
}

std::string make_book(Company& c, int records = 3) {
  const std::string path = c.dir.file("data/kniha.dbf");
  auto t = Table::create(path, {{"CISLO", 'N', 4, 0}, {"NAZOV", 'C', 10, 0}});
  for (int i = 1; i <= records; ++i) t->append({DbfValue::number(i), DbfValue::text("zaznam")});
  return path;
}

// A disk that is full after a few bytes: the append fails; the second attempt has room.
MakeFault disk_full() {
  return [](Company& c) {
    auto table = std::shared_ptr<Table>(Table::open(make_book(c)).release());
    return Fault{[table](int attempt) {
                   table->set_write_budget_for_testing(attempt == 1 ? 3 : -1);
                   table->append({DbfValue::number(9), DbfValue::text("novy")});
                 },
                 table};
  };
}

// Another process holds a lock (the whole table, or a record) on the shared table; the
// statement writes to what it holds.
MakeFault held_by_another(bool record) {
  return [record](Company& c) {
    const std::string path = make_book(c);
    std::vector<std::string> args{"lock", path, "--hold", "30"};
    if (record) args.insert(args.begin() + 2, {"--record", "1"});
    auto holder = std::make_shared<Background>(bin_path("dbftool"), args);
    EXPECT_TRUE(holder->wait_for_line("locked"));
    auto table = std::shared_ptr<Table>(Table::open(path, {.exclusive = false}).release());
    struct Keep {
      std::shared_ptr<Background> holder;
      std::shared_ptr<Table> table;
    };
    return Fault{[table, record](int) {
                   table->set_append_wait(std::chrono::milliseconds(20));
                   if (record) {
                     table->go_to(1);
                     table->replace(1, DbfValue::text("zmena"));
                   } else {
                     table->append({DbfValue::number(9), DbfValue::text("novy")});
                   }
                 },
                 std::make_shared<Keep>(Keep{holder, table})};
  };
}

// Another process has the table open: an exclusive open is refused (1705) until it ends.
MakeFault exclusive_refused() {
  return [](Company& c) {
    const std::string path = make_book(c);
    auto holder = std::make_shared<Background>(
        bin_path("dbftool"),
        std::vector<std::string>{"lock", path, "--record", "2", "--hold", "30"});
    EXPECT_TRUE(holder->wait_for_line("locked"));
    // The other process ends before a repeated attempt.
    return Fault{[path, holder](int attempt) {
                   if (attempt > 1) holder->kill_now();
                   Table::open(path);
                 },
                 holder};
  };
}

// The table's file permissions taken away (chmod 000); the repeated attempt finds them back.
// Root is refused only while it acts as another user, so the open runs as "nobody" then.
MakeFault permissions_removed() {
  return [](Company& c) {
    const std::string path = make_book(c);
    for (const std::string& d : {c.dir.path(), c.dir.file("data")}) chmod(d.c_str(), 0755);
    chmod(path.c_str(), 0);
    return Fault{[path](int attempt) {
                   if (attempt > 1) chmod(path.c_str(), 0666);
                   struct AsAnotherUser {
                     bool root = geteuid() == 0;
                     AsAnotherUser() {
                       if (root) {
                         EXPECT_EQ(seteuid(65534), 0);
                       }
                     }
                     ~AsAnotherUser() {
                       if (root) {
                         EXPECT_EQ(seteuid(0), 0);
                       }
                     }
                   };
                   std::unique_ptr<Table> table;
                   {
                     AsAnotherUser other;
                     table = Table::open(path);
                   }
                 },
                 nullptr};
  };
}

// The header's bytes damaged, as the opener names the table for the repair.
MakeFault damaged_header(std::function<void(std::string&)> damage) {
  return [damage](Company& c) {
    const std::string path = make_book(c);
    std::string bytes = read_file_bytes(path);
    damage(bytes);
    write_file_bytes(path, bytes);
    publics().vars.set("zarnnaz", Value::character("KNIHA.DBF"));
    publics().vars.set("pt", Value::character("C:\\DATA\\"));
    return Fault{[path](int) { Table::open(path); }, nullptr};
  };
}

// A memo table whose memo file is gone.
MakeFault memo_missing() {
  return [](Company& c) {
    const std::string path = c.dir.file("data/poznamky.dbf");
    Table::create(path, {{"TEXT", 'M', 0, 0}})->append({DbfValue::text("poznamka")});
    std::filesystem::remove(c.dir.file("data/poznamky.fpt"));
    return Fault{[path](int) { Table::open(path); }, nullptr};
  };
}

// A journal of this company opened read-only and written to.
MakeFault read_only_journal() {
  return [](Company& c) {
    const std::string path = c.dir.file("jour/gejour27.dbf");
    Table::create(path, {{"A", 'C', 2, 0}})->append({DbfValue::text("a")});
    auto table = std::shared_ptr<Table>(Table::open(path, {.read_only = true}).release());
    return Fault{[table](int) {
                   table->go_to(1);
                   table->replace(0, DbfValue::text("b"));
                 },
                 table};
  };
}

MakeFault out_of_memory() {
  return [](Company&) {
    // What operator new throws; a real huge allocation would stop the sanitizer build instead.
    return Fault{[](int) { throw std::bad_alloc(); }, nullptr};
  };
}

struct Flag {
  std::string name;
  Value value;
};

struct Case {
  std::string label;
  MakeFault fault;
  std::vector<Flag> flags;
  std::vector<int> answers;
  std::string how;                 // "went on", "retried", "ended"
  int boxes;                       // boxes shown
  std::vector<std::string> lines;  // the first box's first lines (UTF-8)
  int code;
  std::string title;
  std::vector<std::string> journal;  // the case's journal entries: place and note
};

const std::string kReport = "systém ZARNUC: správa o chybe";
const std::string kNotice = "systém ZARNUC - upozornenie";
const std::string kOpening = "Otváranie súborov";
Value T(bool b) { return Value::boolean(b); }
Value N(double n) { return Value::numeric(n); }
Value C(std::string s) { return Value::character(t1250(s)); }

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"9999 direct, O.K.",
       direct(9999, "vlastný popis", "vlastné odporúčanie"),
       {},
       {1},
       "went on",
       1,
       {"chyba číslo: 9999", "popis chyby: vlastný popis", "doporučenie: vlastné odporúčanie"},
       305,
       kReport,
       {"err_out 9999    2: ZARN"}},
      {"9999 direct, Zrušiť",
       direct(9999, "vlastný popis", ""),
       {},
       {2},
       "ended",
       1,
       {"chyba číslo: 9999", "popis chyby: vlastný popis", "doporučenie: obráťte sa na dodávateľa"},
       305,
       kReport,
       {"err_out 9999    2: ZARN"}},
      {"9997 direct",
       direct(9997, "koniec", "x"),
       {},
       {1},
       "ended",
       1,
       {"chyba číslo: 9997"},
       16,
       kReport,
       {"err_out 9997    2: ZARN"}},
      {"no row, empty texts: the run time's text",
       raise(error::kDataTypeMismatch),
       {},
       {1},
       "ended",
       1,
       {"chyba číslo: 9", "popis chyby: Data type mismatch.",
        "doporučenie: obráťte sa na dodávateľa"},
       16,
       kReport,
       {"err_out 9    2: ZARN"}},
      {"56 disk full",
       disk_full(),
       {},
       {1},
       "ended",
       1,
       {"chyba číslo: 56", "popis chyby: na disku málo miesta.",
        "doporučenie: uvoľniť priestor na disku."},
       16,
       kReport,
       {"err_out 56    2: ZARN"}},
      {"56 on a copy to floppy, O.K.",
       disk_full(),
       {{"pt", C("C:\\WORK\\")}},
       {1},
       "retried",
       1,
       {"Na diskete je málo miesta.", "Vymeňte disketu!"},
       65,
       kNotice,
       {}},
      {"108 file held by another, O.K. then Zrušiť",
       held_by_another(false),
       {},
       {1, 2},
       "ended",
       2,
       {"chyba číslo: 108", "popis chyby: táto funkcia vyžaduje, aby ste pracovali na sieti sám",
        "doporučenie: odhláste ostatných užívateľov a zopakujte"},
       305,
       kReport,
       {"err_out 108    2: ZARN", "err_in        108", "err_out 108    2: ZARN"}},
      {"109 record held by another, counted",
       held_by_another(true),
       {{"poc_opak_108", N(0)}},
       {},
       "went on",
       0,
       {},
       0,
       "",
       {}},
      {"108 to a write-protected floppy",
       raise(error::kFileInUseByAnother),
       {{"_novzxx_", T(true)}},
       {4},
       "retried",
       1,
       {"Pokúšate sa kopírovať na disketu,", "ktorá je chránené proti zápisu.",
        "Skúste ju skontrolovať."},
       69,
       "Kopírovanie súborov",
       {}},
      {"1705 exclusive open refused, network",
       exclusive_refused(),
       {{"zarnnaz", C("KNIHA.DBF")}, {"__network", T(true)}},
       {2},
       "went on",
       1,
       {"Súbor KNIHA.DBF sa nedá otvoriť", "exkluzívne - niekto s ním pracuje.", "",
        "Počkajte, až ostatní ukončia prácu so súborom."},
       69,
       kOpening,
       {}},
      {"1705 single-user, Opäť",
       exclusive_refused(),
       {},
       {4},
       "retried",
       1,
       {"Súbor KNIHA.DBF sa nedá otvoriť.", "Program máte spustený viackrát",
        "alebo potrebujete sieťovú verziu", "programového systému ZARNUC."},
       69,
       kOpening,
       {}},
      {"1705 chmod 000, single-user, Opäť",
       permissions_removed(),
       {},
       {4},
       "retried",
       1,
       {"Súbor KNIHA.DBF sa nedá otvoriť.", "Program máte spustený viackrát"},
       69,
       kOpening,
       {}},
      {"1705 module table, network",
       raise(error::kAccessDenied),
       {{"zarnnaz", C("ZARNMODS.PAR")}, {"__network", T(true)}},
       {1},
       "went on",
       1,
       {"Súbor ZARNMODS.PAR sa nedá otvoriť.", "Zrejme nemáte vo WINDOWSe plné práva",
        "alebo je súbor otvorený exkluzívne.", "", "Kontaktujte vášho správcu siete."},
       48,
       kOpening,
       {}},
      {"1705 of an unnamed file", raise(error::kAccessDenied, "lock"), {}, {2}, "went on", 1,
       {"Súbor ????????.??? sa nedá otvoriť."}, 69, kOpening, {}},
      {"1705 counted",
       raise(error::kAccessDenied),
       {{"poc_opak_108", N(3)}},
       {},
       "went on",
       0,
       {},
       0,
       "",
       {}},
      {"1705 deleting",
       raise(error::kAccessDenied),
       {{"zarnnaz", C("?del?")}},
       {4},
       "retried",
       1,
       {"Pokúšate sa zmazať súbor,"},
       69,
       "Mazanie súborov",
       {}},
      {"1705 index in use, Zrušiť",
       raise(error::kAccessDenied),
       {{"zarnnaz", C("KNIHA.CDX")}},
       {2},
       "went on",
       1,
       {"Pokúšate sa zmazať súbor KNIHA.CDX", "a niekto ho používa.", "Opakovať pokus o zmazanie?"},
       291,
       "Mazanie súborov.",
       {}},
      {"15 a header beyond repair: reported again, the user ends",
       damaged_header([](std::string& b) { b.resize(20); }),
       {},
       {1, 1, 2},
       "ended",
       3,
       {"chyba číslo: 15", "popis chyby: pokazená hlavička databázy KNIHA.DBF",
        "doporučenie: prebehne pokus o jej opravu - po nej zopakujte voľbu"},
       305,
       kReport,
       {"err_out 15    2: ZARN", "err_in         15", "err_out 15    2: ZARN"}},
      {"2091 wrong record count: repaired, repeated",
       damaged_header([](std::string& b) { b[4] = 9; }),
       {},
       {1, 6, 1},
       "retried",
       3,
       {"chyba číslo: 2091", "popis chyby: pokazená databáza alebo hlavička databázy KNIHA.DBF"},
       305,
       kReport,
       {"err_out 2091    2: ZARN"}},
      {"2091 with nonhlavicka",
       damaged_header([](std::string& b) { b[4] = 9; }),
       {{"nonhlavicka", T(true)}},
       {},
       "went on",
       0,
       {},
       0,
       "",
       {}},
      {"41 memo file missing",
       memo_missing(),
       {},
       {1},
       "went on",
       1,
       {"chyba číslo: 41",
        "popis chyby: k súboru POZNAMKY.DBF neexistuje súbor .FPT alebo je pokazený",
        "doporučenie: obnovte si súbor z archívu"},
       305,
       kReport,
       {"err_out 41    2: ZARN"}},
      {"111 a journal opened read-only",
       read_only_journal(),
       {},
       {1},
       "went on",
       1,
       {"chyba číslo: 111", "popis chyby: žurnálový súboru je chránený proti zápisu"},
       305,
       kReport,
       {"err_out 111    2: ZARN"}},
      {"out of memory",
       out_of_memory(),
       {},
       {1},
       "ended",
       1,
       {"chyba číslo: 43", "popis chyby: nedostatok operačnej pamäte"},
       16,
       kReport,
       {"err_out 43    2: ZARN"}},
      {"3 with err_hand",
       raise(error::kFileInUse),
       {{"err_hand", C("zarn")}},
       {},
       "ended",
       0,
       {},
       0,
       "",
       {}},
      {"39 with num_over",
       raise(error::kNumericOverflow),
       {{"num_over", T(true)}},
       {},
       "went on",
       0,
       {},
       0,
       "",
       {}},
      {"39",
       raise(error::kNumericOverflow),
       {},
       {1},
       "went on",
       1,
       {"Numerická hodnota mimo rozsahu."},
       64,
       kNotice,
       {}},
      {"1707 repeated", raise(1707), {}, {}, "retried", 0, {}, 0, "", {}},
      {"12 a changed index variable",
       raise(error::kVariableNotFound, {}, "_abc"),
       {},
       {1},
       "went on",
       1,
       {"chyba číslo: 12", "popis chyby: zmenené indexovanie (_abc)",
        "doporučenie: obnovte indexy v moduli RAZOVI"},
       305,
       kReport,
       {"err_out 12    2: ZARN"}},
      {"1105 write-protected disk",
       raise(error::kWriteError),
       {},
       {1},
       "ended",
       1,
       {"chyba číslo: 1105", "popis chyby: chyba na disku alebo je chránený proti zápisu",
        "doporučenie: skontrolujte disketu/disk"},
       16,
       kReport,
       {"err_out 1105    2: ZARN"}},
      {"114 damaged index",
       raise(error::kIndexDamaged),
       {},
       {1},
       "went on",
       1,
       {"chyba číslo: 114", "popis chyby: chyba v indexovaní"},
       305,
       kReport,
       {"err_out 114    2: ZARN"}},
      {"1753 with _decl 0",
       raise(kLibraryMissing),
       {{"_decl", N(0)}},
       {},
       "went on",
       0,
       {},
       0,
       "",
       {}},
      {"1754 entry point",
       raise(kEntryPointMissing),
       {},
       {1},
       "ended",
       1,
       {"chyba číslo: 1754"},
       16,
       kReport,
       {"err_out 1754    2: ZARN"}},
      {"1962",
       raise(1962),
       {},
       {1},
       "went on",
       1,
       {"Mazanie adresára, ktorý nie je prázdny."},
       64,
       "PRIEČINKY",
       {}},
  };
  return all;
}

TEST(ErrorHandler, RowsOfTheActionTable) {
  Company c;
  std::vector<std::string> reported;
  for (const Case& k : cases()) {
    SCOPED_TRACE(k.label);
    publics().zarn(2) = Value::numeric(1200);
    for (const Flag& f : k.flags) {
      if (f.name == "__network")
        publics().zarn(5) = f.value;
      else
        publics().vars.set(f.name, f.value);
    }
    MessBoxSeam::reset();
    for (int a : k.answers) MessBoxSeam::answer_next(a);
    Fault fault = k.fault(c);
    const Outcome o = run_in_shell(fault.statement);
    EXPECT_EQ(o.how, k.how);
    ASSERT_EQ(static_cast<int>(MessBoxSeam::calls().size()), k.boxes);
    if (k.boxes > 0) {
      const MessBoxCall& box = MessBoxSeam::calls()[0];
      for (std::size_t i = 0; i < k.lines.size(); ++i)
        EXPECT_EQ(box.lines[i], t1250(k.lines[i])) << "line " << i + 1;
      EXPECT_EQ(box.code, k.code);
      EXPECT_EQ(box.title, t1250(k.title));
    }
    // An end of the shell leaves zarn(2) negative for the main procedure; a return elsewhere not.
    const bool shell_ends = k.how == "ended" && !(k.label == "3 with err_hand");
    EXPECT_EQ(publics().zarn(2).number < 0, shell_ends);
    reported.insert(reported.end(), k.journal.begin(), k.journal.end());
    fault = {};
    core::work_areas().close_all();
    publics().zarn(5) = Value::boolean(false);
    for (const std::string& flag : kFlags) publics().vars.release(flag);
  }
  // Every report is an "err_out" entry with the call chain; an error that enters while the
  // journal is open is an "err_in" entry first.
  std::vector<std::string> entries;
  for (const auto& row : c.journal()) {
    ASSERT_EQ(row.size(), 12u);
    entries.push_back(row[5] + " " + row[6]);
  }
  EXPECT_EQ(entries, reported);
}

TEST(ErrorHandler, FlagsTheRowsSet) {
  Company c;
  Variables& vars = publics().vars;
  struct FlagCase {
    std::string label;
    MakeFault fault;
    std::vector<Flag> flags;
    std::vector<int> answers;
    std::string flag;
    Value after;  // Logical .F. with null: undefined
  };
  const std::vector<FlagCase> flag_cases = {
      {"56 floppy O.K.: the copy went on",
       disk_full(),
       {{"pt", C("C:\\WORK\\")}},
       {1},
       "cichyba",
       T(false)},
      {"56 floppy Zrušiť: the copy failed",
       disk_full(),
       {{"pt", C("C:\\WORK\\")}},
       {2},
       "cichyba",
       T(true)},
      {"109 counted", held_by_another(true), {{"poc_opak_108", N(4)}}, {}, "poc_opak_108", N(5)},
      {"1705 refused: m_chyba",
       exclusive_refused(),
       {{"zarnnaz", C("KNIHA.DBF")}},
       {2},
       "m_chyba",
       T(true)},
      {"1705 index Zrušiť: koncit",
       raise(error::kAccessDenied),
       {{"zarnnaz", C("X.CDX")}},
       {2},
       "koncit",
       T(true)},
      {"1705 index with m_ciast",
       raise(error::kAccessDenied),
       {{"zarnnaz", C("X.IDX")}, {"m_ciast", T(true)}},
       {},
       "m_chyba",
       T(true)},
      {"1753 _decl", raise(kLibraryMissing), {{"_decl", N(0)}}, {}, "_decl", N(-2)},
      {"1238", raise(1238), {{"_c_h_y_b_a", C("")}}, {}, "_c_h_y_b_a", C("1238")},
      {"1958 counted", raise(1958), {{"err_opak", N(3)}}, {}, "err_opak", N(4)},
  };
  for (const FlagCase& k : flag_cases) {
    SCOPED_TRACE(k.label);
    for (const Flag& f : k.flags) vars.set(f.name, f.value);
    MessBoxSeam::reset();
    for (int a : k.answers) MessBoxSeam::answer_next(a);
    Fault fault = k.fault(c);
    run_in_shell(fault.statement);
    ASSERT_TRUE(vars.defined(k.flag));
    EXPECT_TRUE(expr::identical(vars.find(k.flag)->value, k.after));
    fault = {};
    core::work_areas().close_all();
    for (const std::string& flag : kFlags) vars.release(flag);
  }
}

TEST(ErrorHandler, JournalEntriesAsAnotherReaderSeesThem) {
  Company c;
  publics().vars.set("app_name", Value::character("MY"));
  publics().vars.set("myrok", Value::numeric(2026));
  publics().vars.set("mymes", Value::numeric(11));
  MessBoxSeam::answer_next(1);
  MessBoxSeam::answer_next(1);
  run_in_shell([](int) { zarn_err(9999, "a", "b"); });  // opens the journal: novap
  run_in_shell([](int) { zarn_err(9999, "a", "b"); });  // open: an "err_in" entry first
  EXPECT_TRUE(journal_open());
  EXPECT_TRUE(journalx(42, t1250("vlastná poznámka"), false));
  const auto rows = c.journal();
  ASSERT_EQ(rows.size(), 4u);
  // aplik rokmes ver d_ver c_ver miesto pozn chyba novap kodik datik casik
  const std::vector<std::string> first = {
      "ZARNMY",          "2026.11", "2.6", rows[0][3], "2.60",       "err_out",
      "9999    2: ZARN", "T",       "T",   "tester",   "2026-12-24", "10:11:12"};
  EXPECT_EQ(rows[0], first);
  EXPECT_EQ(rows[1][5], "err_in");
  EXPECT_EQ(rows[1][6], "      9999");
  EXPECT_EQ(rows[1][8], "F");
  EXPECT_EQ(rows[2][5], "err_out");
  EXPECT_EQ(rows[3][5], "    42");
  EXPECT_EQ(rows[3][6], "vlastná poznámka");
  EXPECT_EQ(rows[3][7], "F");
}

TEST(ErrorHandler, AJournalThatCannotBeWrittenStillLetsTheErrorBeReported) {
  Company c;
  // No journal directory before the login; then a damaged journal file.
  for (const std::string dir : {"", "C:\\JOUR\\"}) {
    SCOPED_TRACE(dir);
    publics().pathik(8) = dir;
    if (!dir.empty()) write_file_bytes(c.journal_file(), "not a table");
    MessBoxSeam::reset();
    MessBoxSeam::answer_next(1);
    EXPECT_EQ(run_in_shell([](int) { zarn_err(9999, "x", "y"); }).how, "went on");
    EXPECT_EQ(MessBoxSeam::calls().size(), 1u);
    EXPECT_FALSE(journal_open());
  }
  EXPECT_EQ(read_file_bytes(c.journal_file()), "not a table")
      << "a damaged journal is left as it is";
}

TEST(ErrorHandler, AJournalLockedByAnotherWorkstationAsksAndThenGoesWithoutTheEntry) {
  Company c;
  publics().zarn(5) = Value::boolean(true);  // network: the journal is shared
  MessBoxSeam::answer_next(1);
  run_in_shell([](int) { zarn_err(9999, "prvá", ""); });
  core::work_areas().close_all();
  ASSERT_EQ(c.journal().size(), 1u);

  Background other(bin_path("dbftool"), {"lock", c.journal_file(), "--hold", "30"});
  ASSERT_TRUE(other.wait_for_line("locked"));
  MessBoxSeam::reset();
  MessBoxSeam::answer_next(1);  // the report: O.K.
  MessBoxSeam::answer_next(6);  // the lock's question: stop waiting
  EXPECT_EQ(run_in_shell([](int) { zarn_err(9999, "druhá", ""); }).how, "went on");
  ASSERT_EQ(MessBoxSeam::calls().size(), 2u);
  EXPECT_EQ(MessBoxSeam::calls()[1].lines[0], t1250("so súborom XJOURNAL sa pracuje"));
  other.kill_now();
  core::work_areas().close_all();
  EXPECT_EQ(c.journal().size(), 1u) << "not journalled, nothing half written";
  publics().zarn(5) = Value::boolean(false);
}

TEST(ErrorHandler, RepeatingBoundedForError1707) {
  Company c;
  MessBoxSeam::answer_next(1);
  const Outcome o = run_in_shell([](int) { throw RuntimeError(1707); });
  EXPECT_EQ(o.how, "retried");
  EXPECT_EQ(o.tries, kMaxRetries1707 + 1);
  ASSERT_EQ(MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(MessBoxSeam::calls()[0].lines[0], t1250("chyba číslo: 1707"));
}

TEST(ErrorHandler, StartUpRowsActOnlyOnTheUserTable) {
  Company c;
  set_starting(true);
  struct Restore {
    ~Restore() { set_starting(false); }
  } restore;
  // A denied file that is not the user table: the opener reports it; the user table ends the start.
  EXPECT_EQ(run_in_shell([](int a) {
              if (a == 1) throw RuntimeError(error::kAccessDenied, "/x/zarnmods.par");
            }).how,
            "went on");
  EXPECT_TRUE(MessBoxSeam::calls().empty());
  MessBoxSeam::answer_next(1);
  EXPECT_EQ(run_in_shell([](int a) {
              if (a == 1) throw RuntimeError(error::kAccessDenied, "/x/uzivatel.dbf");
            }).how,
            "ended");
  ASSERT_EQ(MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(MessBoxSeam::calls()[0].lines[0], t1250("chyba číslo: 1705"));

  // A damaged index of another table at start: the index row reports it, nothing is deleted.
  MessBoxSeam::reset();
  MessBoxSeam::answer_next(1);
  EXPECT_EQ(run_in_shell([](int a) {
              if (a == 1) throw RuntimeError(error::kIndexDamaged, "/x/faktury.cdx");
            }).how,
            "went on");
  ASSERT_EQ(MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(MessBoxSeam::calls()[0].lines[1], t1250("popis chyby: chyba v indexovaní"));
}

// On an installation: the open user table's damaged index at start-up is deleted and built
// anew by the shell's opener, without a message.
TEST(ErrorHandler, AtStartUpTheUserTablesDamagedIndexIsBuiltAnew) {
  TempDir tmp;
  InstallationDir inst(tmp.path());
  runtime::disk::DriveMap drives;
  drives.map_drive('C', tmp.path());
  tables::start_maintenance_session(Installation{}, drives);
  tables::enter_company("FIRMA", "WORK");
  install_handler_once();
  ASSERT_TRUE(tables::zarn_ot_("uzivatel").open());
  const std::string index = inst.host("VAVUVUZA/UZIV.CDX");
  ASSERT_TRUE(std::filesystem::exists(index));
  write_file_bytes(index, "damaged");  // what the run time found

  set_starting(true);
  MessBoxSeam::reset();
  MessBoxSeam::record(true);
  const Outcome o = run_in_shell([&](int a) {
    if (a == 1) throw RuntimeError(error::kIndexDamaged, index);
  });
  set_starting(false);
  EXPECT_EQ(o.how, "went on");
  EXPECT_TRUE(MessBoxSeam::calls().empty());
  EXPECT_TRUE(core::work_areas().used("UZIVATEL")) << "open again";
  ASSERT_TRUE(std::filesystem::exists(index));
  const std::string rebuilt = read_file_bytes(index);
  EXPECT_GE(rebuilt.size(), 1024u) << "built anew: a header page and a tag";
  EXPECT_NE(rebuilt.substr(0, 7), "damaged");
  core::work_areas().close_all();
  MessBoxSeam::record(false);
}

}  // namespace
}  // namespace zarn::errors
