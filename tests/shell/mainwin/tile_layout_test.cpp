// The main window's tiles as placed on a window of a given size, and which records become tiles.
#include <gtest/gtest.h>

#include "shell/mainwin/tile_layout.h"
#include "shell/mainwin/zarnmods.h"

namespace {

using zarn::mainwin::lay_out_tiles;
using zarn::mainwin::LayoutInput;
using zarn::mainwin::ModuleRecord;

struct LayoutCase {
  const char* name;
  bool picture;
  bool header;
  int width, height;
  std::vector<int> orders;  // the last is the exit tile
  int largest_column;
  std::vector<int> rows;    // expected rows; -1 the bottom row
  std::vector<int> xs;      // expected x of each tile
  int pitch;
  bool narrowed;
};

// 1000 x 700: text tiles 190 x 40, bottom row at 700 - 20 - 40 = 640; pictures 235 x 50 at 630.
const LayoutCase kLayouts[] = {
    {"LeftColumnEmptyRowsBeforeNineAndTen", false, false, 1000, 700, {1, 2, 9, 10, 43}, 4,
     {0, 1, 3, 5, -1}, {15, 15, 15, 15, 795}, 50, false},
    {"MiddleAndRightMarks", false, false, 1000, 700, {17, 25, 33, 41, 43}, 2,
     {0, 2, 0, 2, -1}, {405, 405, 795, 795, 795}, 50, false},
    {"HelpTileCentredThenAtTheLeftEdge", true, false, 1000, 700, {1, 32, 43}, 1,
     {0, -1, -1}, {15, 15, 750}, 60, false},
    {"TextModeKeepsTheHelpTileCentred", false, false, 1000, 700, {1, 32, 43}, 1,
     {0, -1, -1}, {15, 405, 795}, 50, false},
    {"HeaderPictureLowersThePitchCap", true, true, 1000, 700, {1, 2, 43}, 2,
     {0, 1, -1}, {15, 15, 750}, 55, false},
    {"SmallWindowKeepsThePitchOf48", false, false, 800, 250, {1, 2, 43}, 4,
     {0, 1, -1}, {15, 15, 595}, 48, false},
    // Twelve left tiles with their empty rows need 16 rows: at the pitch of 50 they would run past the
    // bottom row, so the pitch narrows and every tile stays above it.
    {"LongColumnNarrowsThePitch", false, false, 1000, 800, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 43}, 12,
     {0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 15, -1}, {}, 45, true},
    // Sixteen need 24 rows: at 25 points the tiles would overlap, so the empty rows go.
    {"OverlongColumnDropsTheEmptyRows", false, false, 1000, 700,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 43}, 16,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1}, {}, 39, true},
};

class TileLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TileLayout, Case) {
  const LayoutCase& c = GetParam();
  LayoutInput in{c.width, c.height, c.picture, c.header, c.orders, c.largest_column};
  const auto out = lay_out_tiles(in);
  ASSERT_EQ(out.tiles.size(), c.orders.size());
  EXPECT_EQ(out.pitch, c.pitch);
  EXPECT_EQ(out.narrowed, c.narrowed);
  EXPECT_EQ(out.size.width, c.picture ? 235 : 190);
  EXPECT_EQ(out.size.height, c.picture ? 50 : 40);
  const int bottom = c.height - 20 - out.size.height;
  for (std::size_t i = 0; i < c.orders.size(); ++i) {
    const auto& t = out.tiles[i];
    EXPECT_EQ(t.row, c.rows[i]) << "order " << t.order;
    EXPECT_EQ(t.y, t.row < 0 ? bottom : out.top + t.row * out.pitch) << "order " << t.order;
    if (!c.xs.empty()) {
      EXPECT_EQ(t.x, c.xs[i]) << "order " << t.order;
    }
    EXPECT_EQ(t.red, i + 1 == c.orders.size()) << "order " << t.order;
    // Every tile inside the window and clear of the bottom row.
    EXPECT_LE(t.y + out.size.height, c.height) << "order " << t.order;
    if (t.row >= 0) {
      EXPECT_LT(t.y + out.size.height, bottom) << "order " << t.order;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Zarnproc, TileLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

ModuleRecord rec(int number, const char* name, int order) { return {number, name, order, "", "", ""}; }

const std::vector<ModuleRecord> kDemo = {rec(-1, "POMC3260", 32), rec(9, "ZARNDM", 1), rec(3, "ZARNUC", 2),
                                         rec(0, "KONIEC", 43)};

TEST(ShownTiles, ByRightFileAndHelp) {
  struct Case {
    const char* what;
    std::string rights;
    bool help;
    std::vector<std::string> names;
  } cases[] = {
      {"every right", std::string(42, 'A'), true, {"POMC3260", "ZARNDM", "KONIEC"}},
      {"no right to module 9", std::string(8, 'A') + "N" + std::string(33, 'A'), true, {"POMC3260", "KONIEC"}},
      {"without help", std::string(42, 'A'), false, {"ZARNDM", "KONIEC"}},
      {"short rights text", "AA", true, {"POMC3260", "KONIEC"}},
  };
  // ZARNUC is listed and allowed but its file is missing.
  const auto exists = [](const std::string& name) { return name == "ZARNDM"; };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const ModuleRecord& r : zarn::mainwin::shown_tiles(kDemo, c.rights, exists, c.help)) got.push_back(r.nazov_modu);
    EXPECT_EQ(got, c.names) << c.what;
  }
}

TEST(ModuleTable, ValidityRules) {
  struct Case {
    const char* what;
    std::vector<ModuleRecord> records;
    bool valid;
  } cases[] = {
      {"demo", kDemo, true},
      {"header 2999", {rec(-1, "POMC2999", 32), rec(0, "KONIEC", 43)}, false},
      {"header 3000", {rec(-1, "POMC3000", 32), rec(0, "KONIEC", 43)}, true},
      {"no header", {rec(0, "KONIEC", 43)}, false},
      {"header name without number", {rec(-1, "POMOC", 32), rec(0, "KONIEC", 43)}, false},
      {"two exits", {rec(-1, "POMC3260", 32), rec(0, "KONIEC", 42), rec(0, "KONIEC", 43)}, false},
      {"exit misnamed", {rec(-1, "POMC3260", 32), rec(0, "KONEC", 43)}, false},
      {"no exit", {rec(-1, "POMC3260", 32)}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(zarn::mainwin::valid_modules(c.records), c.valid) << c.what;
}

TEST(TileCaption, HotKey) {
  EXPECT_EQ(zarn::mainwin::hot_key_caption("\\<DEMO"), "\\<D ");
  EXPECT_EQ(zarn::mainwin::hot_key_caption("DEMO"), "");
  EXPECT_EQ(zarn::mainwin::qt_hot_key("\\<KONIEC"), "&KONIEC");
  EXPECT_EQ(zarn::mainwin::qt_hot_key("A & B"), "A && B");
}

}  // namespace
