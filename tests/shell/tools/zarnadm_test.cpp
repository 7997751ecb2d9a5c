// zarnadm as an administrator runs it, checked by readers we did not write: python3-dbf lists
// the tables' fields, Perl XBase the index tags.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "tests/support/child_process.h"
#include "tests/support/installation_dir.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

ChildResult zarnadm(const std::vector<std::string>& args) { return run_child(bin_path("zarnadm"), args); }

// "name type(width[,dec])" of each field as python3-dbf reads the table.
std::string fields_of(const std::string& table) {
  ChildResult r = run_child("/usr/bin/python3",
                            {"-c",
                             "import dbf, sys\n"
                             "t = dbf.Table(sys.argv[1]); t.open()\n"
                             "print(len(t), ' '.join(t.structure()))\n",
                             table});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  return r.out;
}

std::vector<std::string> xbase_tag(const std::string& table, const std::string& index, const std::string& tag,
                                   const std::string& type = "C") {
  ChildResult r = run_child("/usr/bin/perl", {std::string(ZARN_SOURCE_DIR) + "/tests/runtime/index/xbase_tag.pl", table,
                                              index, tag, type, "KODIK"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  return lines_of(r.out);
}

class Zarnadm : public ::testing::Test {
 protected:
  TempDir tmp;
  InstallationDir inst{tmp.path()};
};

}  // namespace

TEST_F(Zarnadm, OpenAllCreatesEveryCatalogueTableOfAFreshInstallation) {
  ChildResult r = zarnadm({"open", tmp.path(), "--all"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  const auto out = lines_of(r.out);
  const std::string yy = [] {
    const std::time_t now = std::time(nullptr);
    char text[3];
    std::strftime(text, sizeof text, "%y", std::localtime(&now));
    return std::string(text);
  }();
  const std::vector<std::string> expected = {
      "uzivatel\tcreated\t" + inst.host("vavuvuza/uzivatel.dbf"),
      "uzivjour\tcreated\t" + inst.host("vavuvuza/uziv0000.dbf"),
      "zarnmods\tmissing\t" + inst.host("vavuvuza/zarnmods.par"),
      "zarndate\tcreated\t" + inst.host("vavuvuza/gedatew.dbf"),
      "valdev\tcreated\t" + inst.host("vavuvuza/valdev" + yy + ".dbf"),
      "ge_nazov\tcreated\t" + inst.host("firma/data/ge_nazov.dbf"),
      "gejour27\tcreated\t" + inst.host("firma/jour/gejour27.dbf"),
      "_ar_fi\tcreated\t" + inst.host("vavuvuza/_ar_fi.dbf"),
      "geexpimp\tcreated\t" + inst.host("firma/data/geexpimp.dbf"),
      "gejour46\tcreated\t" + inst.host("firma/jour/gejour46.dbf"),
      "sk_euro\tcreated\t" + inst.host("firma/data/sk_euro.dbf"),
      "ar_zozar\tcreated\t" + inst.host("firma/data/ar_zozar.dbf"),
      "arexpimp\tcreated\t" + inst.host("firma/data/arexpimp.dbf"),
      "arjour03\tcreated\t" + inst.host("firma/jour/arjour03.dbf"),
      "_sysuziv\tmissing\t" + inst.host("obrazy/_syszarn.dbo"),
  };
  EXPECT_EQ(out, expected);

  // The fields as the catalogue lists them, typed here from it; the user table holds the system
  // user and the list entry.
  const std::string audit = " kodik C(8) datik D casik C(8)\n";
  const std::string rows = " riad1 N(3,0) por_min N(10,0) por_max N(10,0)" + audit;
  struct Case {
    std::string file, fields;
  } cases[] = {
      {"vavuvuza/uzivatel.dbf", "2 meno C(30) kod C(8) heslo C(8) firma C(8) work C(8) privilegia C(42) zoznam L "
                                "ukonc L datumzarad D vymazat L maz_dat D vymazane L" + audit},
      {"vavuvuza/uziv0000.dbf", "0 n_verz N(6,2) n_cislo N(9,0) dat_spus D cas_spus C(8) firma C(8) work C(8)" + audit},
      {"vavuvuza/gedatew.dbf", "0 nazov C(8) rok N(4,0) mesiac N(2,0) mesiacblok N(2,0) aktivita L\n"},
      {"vavuvuza/valdev" + yy + ".dbf",
       "0 datum D mena C(3) mnoz N(6,0) dev_nak N(15,6) dev_pred N(15,6) dev_stred N(15,6) val_nak N(15,6) "
       "val_pred N(15,6) val_stred N(15,6) bnk_nak N(15,6) bnk_pred N(15,6) bnk_stred N(15,6) smer L" + audit},
      {"vavuvuza/_ar_fi.dbf", "0 firma C(8) cesta C(40) pozn C(40) poradie N(3,0) work_a C(8) zmena_fir L zmenaruc L" + audit},
      {"firma/data/geexpimp.dbf", "0" + rows},
      {"firma/jour/gejour46.dbf", "0" + rows},
      {"firma/data/arexpimp.dbf", "0" + rows},
      {"firma/jour/arjour03.dbf", "0" + rows},
      {"firma/data/sk_euro.dbf", "0 pocit L typ_kurzu N(1,0) k_euro N(15,4) k_mena C(3) k_desb N(2,0)" + audit},
      {"firma/data/ar_zozar.dbf", "0 mod_ar C(4) rok_od N(4,0) rok_do N(4,0) cas_od T cas_do T rozdiel C(8) bat L "
                                  "mazat L kompres L mail L stav_ar C(1) stopa C(16) cesta C(160)" + audit},
  };
  for (const auto& c : cases) EXPECT_EQ(fields_of(inst.host(c.file)), c.fields) << c.file;

  // The company name data: 132 character fields pof1..pof132, then the rest, 144 in all.
  for (const std::string file : {"firma/data/ge_nazov.dbf", "firma/jour/gejour27.dbf"}) {
    const auto words = lines_of(fields_of(inst.host(file)));
    ASSERT_EQ(words.size(), 1u);
    std::istringstream in(words[0]);
    std::vector<std::string> f;
    for (std::string w; in >> w;) f.push_back(w);
    ASSERT_EQ(f.size(), 1u + 2 * 144) << file;
    auto field = [&](int n) { return f[static_cast<size_t>(2 * n - 1)] + " " + f[static_cast<size_t>(2 * n)]; };
    EXPECT_EQ(field(1), "pof1 C(80)");
    EXPECT_EQ(field(18), "pof18 C(2)");
    EXPECT_EQ(field(23), "pof23 C(80)");
    EXPECT_EQ(field(94), "pof94 C(1)");
    EXPECT_EQ(field(113), "pof113 C(6)");
    EXPECT_EQ(field(132), "pof132 C(1)");
    EXPECT_EQ(field(133), "pofa N(15,2)");
    EXPECT_EQ(field(139), "zastup N(1,0)");
    EXPECT_EQ(field(144), "casik C(8)");
  }
}

// Each index file's tags as Perl XBase reads them: key, FOR condition, and for the user table's
// unique tags the unique flag (options 0x01 beside the compound bits).
TEST_F(Zarnadm, IndexTagsReadByAnotherReader) {
  ASSERT_EQ(zarnadm({"open", tmp.path(), "--all"}).exit_status, 0);
  const std::string users = "!zoznam .AND. !vymazane";
  const std::string active = "zoznam .AND. !ukonc .AND. !vymazane";
  const std::string shelved = "zoznam .AND. !ukonc .AND. vymazane";
  struct Case {
    std::string table, index, tag, key, filter;
    bool unique;
    std::string type = "C";
  } cases[] = {
      {"uzivatel", "uziv", "_KOD", "csx(odhes(kod, 2))", users, false},
      {"uzivatel", "uziv", "_MENO", "csx(odhes(meno, 1))", users, true},
      {"uzivatel", "uziv", "_FIRMAW", "firma", active, true},
      {"uzivatel", "uziv", "_WORKW", "firma + work", active, false},
      {"uzivatel", "uziv", "_KODW", "kod", users, false},
      {"uzivatel", "uziv", "_HESL", "heslo", users, true},
      {"uzivatel", "uziv", "_FIRMA_X", "firma", shelved, true},
      {"uzivatel", "uziv", "_WORK_X", "firma + work", shelved, false},
      {"uzivatel", "uziv", "_FIRMA", "csx(odhes(firma, 6))", active, true},
      {"uzivatel", "uziv", "_WORK", "csx(odhes(firma, 6) + odhes(work, 7))", active, false},
      {"uzivatel", "uziv", "_FIRMA_XC", "csx(odhes(firma, 6))", shelved, true},
      {"uzivatel", "uziv", "_WORK_XC", "csx(odhes(firma, 6) + odhes(work, 7))", shelved, false},
      {"uzivatel", "uziv", "_KOD2", "odhes(kod, 2)", users, false},
      {"uzivatel", "uziv", "_WZOZ", "odhes(work, 7)", active, true},
      {"uziv0000", "uzjr", "_F1", "recno()", "", false, "N"},
      {"uziv0000", "uzjr", "_F2", "n_cislo", "", false, "N"},
      {"uziv0000", "uzjr", "_F3", "kodik", "", false},
      {"uziv0000", "uzjr", "_F4", "dtos(dat_spus) + cas_spus", "", false},
      {"uziv0000", "uzjr", "_F5", "dtos(dat_spus) + cas_spus", "empty(datik)", false},
      {"_ar_fi", "ar_fi_", "_A1", "str(poradie, 3) + firma", "empty(work_a)", false},
      {"_ar_fi", "ar_fi_", "_A2", "work_a + str(poradie, 3) + firma", "!empty(work_a)", false},
      {"_ar_fi", "ar_fi_", "_A3", "firma", "empty(work_a)", false},
      {"_ar_fi", "ar_fi_", "_A4", "work_a + firma", "!empty(work_a)", false},
  };
  for (const auto& c : cases) {
    const auto lines = xbase_tag(inst.host("vavuvuza/" + c.table + ".dbf"), inst.host("vavuvuza/" + c.index + ".cdx"),
                                 c.tag, c.type);
    ASSERT_FALSE(lines.empty()) << c.tag;
    std::istringstream in(lines[0]);
    std::vector<std::string> h;
    for (std::string w; std::getline(in, w, '\t');) h.push_back(w);
    ASSERT_EQ(h.size(), 6u) << lines[0];
    EXPECT_EQ(h[1], c.key) << c.tag;
    EXPECT_EQ(h[2], c.filter) << c.tag;
    EXPECT_EQ((std::stoi(h[4]) & 0x01) != 0, c.unique) << c.tag;
  }
  // The rates: a tag by date and currency, and one currency per entry.
  char yy[3];
  const std::time_t now = std::time(nullptr);
  std::strftime(yy, sizeof yy, "%y", std::localtime(&now));
  const std::string rates = inst.host(std::string("vavuvuza/valdev") + yy + ".dbf");
  const std::string rates_index = inst.host(std::string("vavuvuza/valdev") + yy + "c.cdx");
  auto jedna = xbase_tag(rates, rates_index, "JEDNA");
  auto dva = xbase_tag(rates, rates_index, "DVA");
  ASSERT_FALSE(jedna.empty());
  ASSERT_FALSE(dva.empty());
  EXPECT_EQ(jedna[0].substr(0, jedna[0].find('\t', 7)), "HEADER\tdtos(datum) + upper(mena)");
  EXPECT_EQ(dva[0].substr(0, dva[0].find('\t', 7)), "HEADER\tupper(mena)");
}

TEST_F(Zarnadm, NoCreateReportsTheMissingTablesAndFails) {
  ChildResult r = zarnadm({"open", tmp.path(), "sk_euro", "ge_nazov", "--no-create"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(lines_of(r.out), (std::vector<std::string>{"sk_euro\tmissing\t" + inst.host("firma/data/sk_euro.dbf"),
                                                        "ge_nazov\tmissing\t" + inst.host("firma/data/ge_nazov.dbf")}));
}

TEST_F(Zarnadm, BoxesGoToStandardErrorAndTakeTheGivenAnswers) {
  ChildResult r = zarnadm({"--answers", "7", "open", tmp.path(), "geexp.dbo"});
  EXPECT_EQ(r.exit_status, 1);
  // The box offers only O.K.: the answer 7 is refused, and the default taken.
  EXPECT_NE(r.err.find("box: SYSTÉM\n  Chýba súbor: C:\\ZARN\\OBRAZY\\GEEXP.DBO\n  \n  Preinštalujte systém ZARNUC.\n"
                       "  answer: 1\n"),
            std::string::npos)
      << r.err;
}

// Reindexing overnight: a table another process has open is left alone and said so.
TEST_F(Zarnadm, ReindexClaimsEachTableAndGoesOnPastABusyOne) {
  ASSERT_EQ(zarnadm({"open", tmp.path(), "--all"}).exit_status, 0);
  std::remove(inst.host("vavuvuza/uzjr.cdx").c_str());
  FILE* holder = popen((bin_path("dbftool") + " lock " + inst.host("vavuvuza/_ar_fi.dbf") + " --hold 2").c_str(), "r");
  ASSERT_NE(holder, nullptr);
  char line[32] = {};
  ASSERT_NE(std::fgets(line, sizeof line, holder), nullptr);
  ChildResult r = zarnadm({"reindex", tmp.path()});
  pclose(holder);
  EXPECT_EQ(r.exit_status, 1);
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), 4u) << r.out;
  EXPECT_EQ(out[0], "uzivatel\treindexed\t" + inst.host("vavuvuza/uziv.cdx"));
  EXPECT_EQ(out[1], "uzivjour\treindexed\t" + inst.host("vavuvuza/uzjr.cdx"));
  EXPECT_EQ(out[3].substr(0, 18), "_ar_fi\tfailed 1705");
  EXPECT_NE(r.err.find("_ar_fi is open elsewhere"), std::string::npos) << r.err;
}
