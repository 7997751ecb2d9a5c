// zarnadm install as an administrator runs it: the installation's files read by python3-dbf, a
// directory that is not empty refused without a change, and the hosted root.
#include <QDir>
#include <QFile>
#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "tests/shell/app/zarn_run.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ZarnadmInstall, MakesACompleteInstallationAndPrintsItsPaths) {
  TempDir dir;
  const std::string inst = dir.path() + "/demo";
  const ChildResult r = run_child(bin_path("zarnadm"), {"install", inst});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, inst + "/zarn.conf\n" + inst + "/zarn/proghlav\n");
  for (const char* d : {"vavuvuza", "obrazy", "proghlav", "upgrzarn", "obr_pom", "prirucky", "blocky", "import", "export",
                        "my_scan/firma", "firma/data", "firma/indexy", "firma/pomocne", "firma/faktury", "firma/jour",
                        "firma/jazyk", "firma/zakazky", "firma/foto", "firma/export", "firma/import", "firma/faktscan",
                        "firma/prikazypdf", "firma/obrazypdf", "firma/mailmypdf", "firma/work"})
    EXPECT_TRUE(QDir(QString::fromStdString(inst + "/zarn/" + d)).exists()) << d;
  const std::string root = inst + "/zarn/";
  EXPECT_EQ(python_dbf("for r in t: print(int(r.cislo_modu), r.nazov_modu.strip(), int(r.win_porad))\n",
                       root + "vavuvuza/zarnmods.par"),
            "-1 POMC3260 32\n9 ZARNDM 1\n0 KONIEC 43\n");
  EXPECT_EQ(python_dbf("print(len(t), int(t[0].por_max))\n", root + "obrazy/geexpimp.dbo"), "1 15\n");
  EXPECT_EQ(python_dbf("print(len(t), t[0].privilegia.strip() == 'A' * 42)\n", root + "obrazy/_syszarn.dbo"), "2 True\n");
  EXPECT_EQ(python_dbf("print(t[0].pof23.strip())\n", root + "firma/data/ge_nazov.dbf"), "Ukážková firma, s.r.o.\n");
  EXPECT_EQ(python_dbf("print(t[-1].typ_kurzu, t[-1].k_mena)\n", root + "firma/data/sk_euro.dbf"), "2 USD\n");
  EXPECT_EQ(python_dbf("print(len(t) >= 2, set(r.mena for r in t))\n",
                       root + "vavuvuza/valdev" + std::to_string(QDate::currentDate().year() % 100) + ".dbf"),
            "True {'USD'}\n");
  for (const char* icon : {"zarn_1.ico", "zarn_2.ico"})
    EXPECT_FALSE(QImage(QString::fromStdString(root + "proghlav/" + icon)).isNull()) << icon;
  for (const char* picture : {"maska", "maska_72", "kalvent", "menu_zahlavie", "zarndm", "pomoc"})
    EXPECT_FALSE(QImage(QString::fromStdString(root + "proghlav/" + picture + ".jpg")).isNull()) << picture;
  EXPECT_TRUE(QFile::exists(QString::fromStdString(root + "proghlav/zarndm.app")));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(root + "vavuvuza/zarntxtw.par")));
  // The demo module's help where help looks for it: topics, handbook, first aid, viewer file.
  for (const char* f : {"obrazy/dm_prirp.dbo", "obrazy/help_prirp.dbo", "prirucky/dm_prir.pdf",
                        "proghlav/zarnhelp.txt", "vavuvuza/nastacro.bat"})
    EXPECT_TRUE(QFile::exists(QString::fromStdString(root + f))) << f;
}

TEST(ZarnadmInstall, RefusesADirectoryThatIsNotEmpty) {
  TempDir dir;
  write_file_bytes(dir.file("note.txt"), "x");
  const ChildResult r = run_child(bin_path("zarnadm"), {"install", dir.path()});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"note.txt"});
}

TEST(ZarnadmInstall, AHostedInstallationLivesUnderItsNumber) {
  TempDir dir;
  const std::string inst = dir.path() + "/hosted";
  const ChildResult r = run_child(bin_path("zarnadm"), {"install", inst, "--kind", "hosted", "--number", "1234",
                                                        "--codepage", "852"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, inst + "/zarn.conf\n" + inst + "/1234/zarn/proghlav\n");
  const std::string conf = read_file_bytes(inst + "/zarn.conf");
  EXPECT_NE(conf.find("kind = hosted"), std::string::npos);
  EXPECT_NE(conf.find("code_page = 852"), std::string::npos);
  for (const char* table : {"vavuvuza/uzivatel.dbf", "firma/data/sk_euro.dbf", "firma/data/geexpimp.dbf"})
    EXPECT_EQ(python_dbf("print(t.codepage)\n", inst + "/1234/zarn/" + table).substr(0, 4), "cp85") << table;
}

}  // namespace
