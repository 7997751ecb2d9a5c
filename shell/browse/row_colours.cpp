#include "shell/browse/row_colours.h"

#include <array>

#include "shell/forms/control_colours.h"

namespace zarn::browse {
namespace {

enum class Shade { kGreen, kRed, kCyan, kBlack, kWhite, kBlue, kDarkGrey, kLightGrey, kFr01, kFr02, kFr06 };

struct Rule {
  bool (*applies)(const RowFacts&);
  Shade background;
  Shade text;
};

// The editable look (a browse that allows A, R, E, M or Q, or has a block expression).
constexpr std::array kEditLook{
    Rule{[](const RowFacts& r) { return r.marked && r.deletion_mode; }, Shade::kGreen, Shade::kRed},
    Rule{[](const RowFacts& r) { return r.marked && r.sum_row; }, Shade::kCyan, Shade::kBlack},
    Rule{[](const RowFacts& r) { return r.marked; }, Shade::kGreen, Shade::kBlack},
    Rule{[](const RowFacts& r) { return r.sum_row; }, Shade::kWhite, Shade::kBlue},
    Rule{[](const RowFacts& r) { return r.blocked; }, Shade::kFr06, Shade::kBlack},
    Rule{[](const RowFacts&) { return true; }, Shade::kFr02, Shade::kBlack},
};

// The plain look.
constexpr std::array kPlainLook{
    Rule{[](const RowFacts& r) { return r.marked && r.sum_row; }, Shade::kCyan, Shade::kBlack},
    Rule{[](const RowFacts& r) { return r.marked && r.blocked && !r.has_sum_rows; }, Shade::kDarkGrey,
         Shade::kGreen},
    Rule{[](const RowFacts& r) { return r.marked; }, Shade::kGreen, Shade::kBlack},
    Rule{[](const RowFacts& r) { return r.blocked && r.has_sum_rows; }, Shade::kFr06, Shade::kBlack},
    Rule{[](const RowFacts& r) { return r.blocked; }, Shade::kLightGrey, Shade::kBlack},
    Rule{[](const RowFacts& r) { return r.sum_row; }, Shade::kWhite, Shade::kBlue},
    Rule{[](const RowFacts&) { return true; }, Shade::kFr01, Shade::kBlack},
};

QColor colour(Shade s, const BrowseColours& c) {
  switch (s) {
    case Shade::kGreen: return {0, 255, 0};
    case Shade::kRed: return {255, 0, 0};
    case Shade::kCyan: return {0, 255, 255};
    case Shade::kBlack: return {0, 0, 0};
    case Shade::kWhite: return {255, 255, 255};
    case Shade::kBlue: return {0, 0, 255};
    case Shade::kDarkGrey: return {128, 128, 128};
    case Shade::kLightGrey: return {192, 192, 192};
    case Shade::kFr01: return c.fr01;
    case Shade::kFr02: return c.fr02;
    case Shade::kFr06: return c.fr06;
  }
  return {};
}

}  // namespace

BrowseColours BrowseColours::from_publics() {
  // Before the colours are read the run's defaults stand: white lists, light yellow blocked rows.
  return {forms::colour_public("fr01rgb", QColor(255, 255, 255)),
          forms::colour_public("fr02rgb", QColor(255, 255, 255)),
          forms::colour_public("fr06rgb", QColor(255, 255, 128))};
}

ui::RowColours row_colours(bool edit_look, const RowFacts& row, const BrowseColours& colours) {
  auto pick = [&](const auto& rules) {
    for (const Rule& r : rules)
      if (r.applies(row)) return ui::RowColours{colour(r.background, colours), colour(r.text, colours)};
    return ui::RowColours{};
  };
  return edit_look ? pick(kEditLook) : pick(kPlainLook);
}

}  // namespace zarn::browse
