// Every launch check through the real program: the box's title and lines, the bold lines, exit
// status 1, and no table touched. The user table is taken out of the installation first, so that
// a start that went on to open it would create it again.
#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/shell/app/zarn_run.h"
#include "tests/support/temp_dir.h"

namespace {

class LaunchChecks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new TempDir;
    inst_ = scratch_->path() + "/inst";
    install_demo(inst_);
    QFile::remove(QString::fromStdString(users()));
    QFile::remove(QString::fromStdString(inst_ + "/zarn/vavuvuza/uziv.cdx"));
    // D: is the same installation, E: a drive without one, F: a drive with a bare root,
    // \\SERVER\DATA a share; every one beside the installation's own C:.
    for (const char* d : {"empty", "bare/zarn", "share", "inst/other"}) QDir().mkpath(QString::fromStdString(scratch_->path() + "/" + d));
    std::string conf = read_file_bytes(inst_ + "/zarn.conf");
    conf += "\n[drives]\nD = " + inst_ + "\nE = " + scratch_->path() + "/empty\nF = " + scratch_->path() + "/bare\n" +
            "\\\\SERVER\\DATA = " + scratch_->path() + "/share\n";
    write_file_bytes(inst_ + "/zarn.conf", conf);
  }
  static void TearDownTestSuite() { delete scratch_; }
  static std::string users() { return inst_ + "/zarn/vavuvuza/uzivatel.dbf"; }

  static inline TempDir* scratch_ = nullptr;
  static inline std::string inst_;
};

struct Check {
  std::vector<std::string> args;
  const char* dir;  // below the scratch directory
  const char* title;
  QStringList lines;
  std::vector<int> bold;
};

TEST_F(LaunchChecks, EachFailedCheckShowsItsBoxAndEndsWithoutATable) {
  QFile::remove(QString::fromStdString(users()));
  const char* call = "CHYBA VYVOLANIA PROGRAMU";
  const char* install = "CHYBA INŠTALÁCIE ver. 2.60";
  const Check cases[] = {
      {{"A,B,C,D,E,XY"}, "inst/zarn/proghlav", call, {"6. parameter je nesprávny"}, {}},
      {{"a", "b", "c", "d", "e", "G:"}, "inst/zarn/proghlav", call, {"Disk udaný ako 6. parameter", "G:", "neexistuje."}, {}},
      {{",,,,,E"}, "inst/zarn/proghlav", call, {"Na udanom disku nie je základný adresár."}, {}},
      {{}, "share", install,
       {"Nesprávne nainštalovanie.", "Systém ZARNUC musí byť na jednopísmenovom disku.", "",
        "Momentálne spúšťate z: \\\\SERVER\\DATA", "Obráťte sa na Vašich správcov siete."}, {}},
      {{"a,b,c,d,e,f,g"}, "inst/zarn/proghlav", call, {"Nesprávny počet parametrov.", "Použite najviac 6 parametrov."}, {}},
      {{"a", "b", "c", "d", "e", "f", "g"}, "inst/zarn/proghlav", call,
       {"Nesprávny počet parametrov.", "Použite najviac 6 parametrov."}, {}},
      {{"ABCDEFGHI"}, "inst/zarn/proghlav", call,
       {"Nesprávna dĺžka parametrov.", "Prvé 3 parametre môžu mať najviac 8 znakov."}, {}},
      {{"ADAM", "ZARN UC"}, "inst/zarn/proghlav", call, {"Medzera sa nepripúšťa v prvých 3 parametroch."}, {}},
      {{"..", "ZARNUC"}, "inst/zarn/proghlav", call,
       {"Nepovolený znak v prvých 3 parametroch.", "Povolené sú písmená, číslice, \"_\" a \"-\",",
        "v 2. parametri aj jedna bodka pred príponou."}, {}},
      {{"ADAM", "", "FI/../X"}, "inst/zarn/proghlav", call,
       {"Nepovolený znak v prvých 3 parametroch.", "Povolené sú písmená, číslice, \"_\" a \"-\",",
        "v 2. parametri aj jedna bodka pred príponou."}, {}},
      {{",,,,,F"}, "empty", install,
       {"Na disku F:, z ktorého chcete spúšťať program,", "chýba adresár \\ZARN\\VAVUVUZA", "alebo adresár \\ZARN\\PROGHLAV",
        "Bez nich program nevie pracovať.", "", "Vytvorte príslušné adresáre!"}, {4, 6}},
      {{}, "inst/other", "Spustenie programu",
       {"Program ZARN.EXE je spustený z nesprávneho adresára.", "V ikone, ktorou spúšťate ZARNUC, treba zmeniť adresáre",
        "v údajoch \"Cieľ\" a \"Začať v priečinku\" na:", "C:\\ZARN\\PROGHLAV\\"}, {4}},
  };
  for (const Check& c : cases) {
    const std::string where = scratch_->path() + "/" + c.dir;
    const ZarnRun r = run_zarn(c.args, {where, "1", inst_ + "/zarn.conf"});
    const std::string label = c.args.empty() ? c.dir : c.args[0];
    EXPECT_EQ(r.status, 1) << label << r.err;
    const auto boxes = r.boxes();
    ASSERT_EQ(boxes.size(), 1u) << label;
    EXPECT_EQ(boxes[0]["title"].toString(), QString::fromUtf8(c.title)) << label;
    EXPECT_EQ(box_lines(boxes[0]), c.lines) << label;
    QJsonArray bold;
    for (int b : c.bold) bold.append(b);
    EXPECT_EQ(boxes[0]["bold"].toArray(), bold) << label;
    EXPECT_EQ(boxes[0]["code"].toInt(), 16) << label;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(users()))) << label << ": the user table was made";
  }
}

// Outside every mapped drive the start is not from a one-letter drive either: the box names
// the host directory.
TEST_F(LaunchChecks, AStartOutsideEveryDriveIsNotFromAOneLetterDrive) {
  QFile::remove(QString::fromStdString(users()));
  const ZarnRun r = run_zarn({}, {scratch_->path(), "1", inst_ + "/zarn.conf"});
  EXPECT_EQ(r.status, 1) << r.err;
  const auto boxes = r.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]["title"].toString(), QString::fromUtf8("CHYBA INŠTALÁCIE ver. 2.60"));
  const QStringList lines = box_lines(boxes[0]);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[1], QString::fromUtf8("Systém ZARNUC musí byť na jednopísmenovom disku."));
  EXPECT_TRUE(lines[3].startsWith(QString::fromUtf8("Momentálne spúšťate z: /"))) << lines[3].toStdString();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(users())));
}

// Starts that pass every check go on to open (and here create) the user table and reach the
// login: from the program directory, from the drive's root, with "ABC,UC" as one parameter, a
// module file name in field 2, and with the sixth parameter naming the installation's drive from
// outside every mapped drive.
TEST_F(LaunchChecks, StartsThatPassReachTheLogin) {
  struct Pass {
    std::vector<std::string> args;
    const char* dir;
  } cases[] = {
      {{}, "inst/zarn/proghlav"},
      {{}, "inst"},
      {{"ABC,UC"}, "inst/zarn/proghlav"},
      {{"ABC", "DEMO.APP"}, "inst/zarn/proghlav"},
      {{"ABC", "UC", "FIRMA", "x y", "", "D"}, ""},
  };
  for (const Pass& c : cases) {
    QFile::remove(QString::fromStdString(users()));
    const std::string where = *c.dir ? scratch_->path() + "/" + c.dir : std::string("/");
    // The login form is left with ZRUŠ.
    const ZarnRun r = run_zarn(c.args, {where, "2", inst_ + "/zarn.conf"});
    const std::string label = c.args.empty() ? c.dir : c.args[0];
    EXPECT_EQ(r.status, 1) << label << r.err;
    EXPECT_TRUE(r.boxes().empty()) << label;
    EXPECT_TRUE(std::any_of(r.lines.begin(), r.lines.end(), [](const QJsonObject& l) {
      return l["form"].toString() == "kont" && l["caption"].toString() == QString::fromUtf8("VSTUP DO SYSTÉMU");
    })) << label;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(users()))) << label;
  }
}

}  // namespace
