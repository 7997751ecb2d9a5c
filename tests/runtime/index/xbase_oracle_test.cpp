// Perl's XBase module, a reader we did not write, lists the tags we build: the same keys and
// record numbers in the same order as our engine, each key matching the record it names.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "runtime/index/key_forms.h"
#include "tests/runtime/index/table_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using namespace runtime::index;

namespace {

struct PerlTag {
  std::vector<std::string> header;
  struct Row {
    uint32_t recno;
    std::string key, field;
  };
  std::vector<Row> rows;
};

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) out.push_back(cell);
  if (!line.empty() && line.back() == '\t') out.push_back("");
  return out;
}

PerlTag perl_tag(const std::string& dbf, const std::string& index, const std::string& tag,
                 const std::string& type, const std::string& field) {
  ChildResult r = run_child("/usr/bin/perl",
                            {std::string(ZARN_SOURCE_DIR) + "/tests/runtime/index/xbase_tag.pl",
                             dbf, index, tag, type, field});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  PerlTag out;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells = split_tabs(line);
    if (cells.size() > 0 && cells[0] == "HEADER") {
      out.header = cells;
      continue;
    }
    if (cells.size() < 3) continue;
    out.rows.push_back({uint32_t(std::stoul(cells[0])), cells[1], cells[2]});
  }
  return out;
}

std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct Case {
  const char* tag;     // "-" for the .idx file
  TagDefinition def;
  const char* type;    // how Perl decodes the keys
  const char* field;
};

TEST(PerlXBase, ReadsOurTagsAsOurEngineOrdersThem) {
  TempDir dir;
  const std::string dbf = dir.file("ucty.dbf");
  auto table = fixture::Table::create(dbf, {{"MENO", 'C', 20}, {"SUMA", 'N', 12, 2}, {"DATUM", 'D'}});
  std::mt19937 rng(5);
  const char* first[] = {"Novak", "adam", "BALAZ", "Cierny", "Zeleny", "Kral", "Horvath", "Toth"};
  for (int i = 0; i < 4000; ++i) {
    std::string meno = std::string(first[rng() % 8]) + " " + std::to_string(rng() % 700);
    double suma = (int(rng() % 2000001) - 1000000) / 100.0;
    if (rng() % 10 == 0) suma = 0;
    std::vector<fixture::Value> v{fixture::Value::text(meno), fixture::Value::number(suma),
                                  rng() % 15 ? fixture::Value::date(2451545 + int(rng() % 9000))
                                             : fixture::Value::null()};
    table->append(v);
  }
  TableIndexes ix(*table);
  const std::vector<Case> cases = {
      {"MENO",  {"meno", "upper(meno)"},                   "C", "MENO"},
      {"SUMA",  {"suma", "suma"},                          "N", "SUMA"},
      {"DATUM", {"datum", "datum"},                        "N", "DATUM"},
      {"KLADNE", {"kladne", "meno", "suma > 0"},           "C", "MENO"},
      {"PRVE",  {"prve", "left(meno,8)", "", true},        "C", "MENO"},
      {"SUMA_D", {"suma_d", "suma", "", false, true},      "N", "SUMA"},
      {"-",     {"", "datum", "suma < 0"},                 "N", "DATUM"},
  };
  const std::string idx = dir.file("zaporne.idx");
  for (const Case& c : cases) {
    if (std::string(c.tag) == "-") ix.create_idx(idx, c.def);
    else ix.create_tag(c.def);
  }
  ASSERT_EQ(ix.check(), cases.size());
  const std::string cdx = ix.structural_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    bool single = std::string(c.tag) == "-";
    if (single) ix.set_order_file(idx);
    else ix.set_order(c.tag);
    std::vector<IndexEntry> ours = ix.order_entries();
    PerlTag perl = perl_tag(dbf, single ? idx : cdx, c.tag, c.type, c.field);
    ASSERT_GE(perl.header.size(), 6u);
    EXPECT_EQ(perl.header[1], c.def.key);
    EXPECT_EQ(perl.header[2], c.def.filter);
    EXPECT_EQ(perl.header[3], c.def.descending ? "1" : "0");
    int options = std::stoi(perl.header[4]);
    EXPECT_EQ((options & 0x01) != 0, c.def.unique);
    EXPECT_EQ((options & 0x08) != 0, !c.def.filter.empty());
    // Perl reads the file front to back; a descending tag is the same file read backwards.
    if (c.def.descending) std::reverse(ours.begin(), ours.end());
    ASSERT_EQ(perl.rows.size(), ours.size());
    EXPECT_GT(ours.size(), 300u);
    for (size_t i = 0; i < ours.size(); ++i) {
      const auto& p = perl.rows[i];
      ASSERT_EQ(p.recno, ours[i].recno) << "entry " << i;
      if (std::string(c.type) == "C") {
        EXPECT_EQ(p.key, rtrim(ours[i].key)) << "entry " << i;
        std::string want = std::string(c.def.key) == "upper(meno)" ? upper(p.field)
                           : std::string(c.def.key) == "left(meno,8)" ? p.field.substr(0, 8)
                                                                      : p.field;
        EXPECT_EQ(p.key, rtrim(want)) << "entry " << i;
      } else if (std::string(c.field) == "SUMA") {
        EXPECT_EQ(std::stod(p.key), numeric_from_key(ours[i].key)) << "entry " << i;
        EXPECT_NEAR(std::stod(p.key), std::stod(p.field), 1e-9) << "entry " << i;
      } else {
        // Dates: the stored double is the julian day of the table's date (0 when empty).
        double jd = std::stod(p.key);
        std::string f = rtrim(p.field);
        double want = f.empty() ? 0
                                : double(runtime::dbf::julian_day(std::stoi(f.substr(0, 4)), std::stoi(f.substr(4, 2)),
                                                    std::stoi(f.substr(6, 2))));
        EXPECT_EQ(jd, want) << "entry " << i << " " << f;
      }
    }
  }
}

}  // namespace
