#include "shell/browse/row_colours.h"

#include <array>

#include "shell/forms/control_colours.h"

namespace zarn::browse {
namespace {

enum class Shade { green, red, cyan, black, white, blue, dark_grey, light_grey, fr01, fr02, fr06 };

struct Rule {
  bool (*applies)(const RowFacts&);
  Shade background;
  Shade text;
};

// The editable look (a browse that allows A, R, E, M or Q, or has a block expression).
constexpr std::array kEditLook{
    Rule{[](const RowFacts& r) { return r.marked && r.deletion_mode; }, Shade::green, Shade::red},
    Rule{[](const RowFacts& r) { return r.marked && r.sum_row; }, Shade::cyan, Shade::black},
    Rule{[](const RowFacts& r) { return r.marked; }, Shade::green, Shade::black},
    Rule{[](const RowFacts& r) { return r.sum_row; }, Shade::white, Shade::blue},
    Rule{[](const RowFacts& r) { return r.blocked; }, Shade::fr06, Shade::black},
    Rule{[](const RowFacts&) { return true; }, Shade::fr02, Shade::black},
};

// The plain look.
constexpr std::array kPlainLook{
    Rule{[](const RowFacts& r) { return r.marked && r.sum_row; }, Shade::cyan, Shade::black},
    Rule{[](const RowFacts& r) { return r.marked && r.blocked && !r.has_sum_rows; }, Shade::dark_grey,
         Shade::green},
    Rule{[](const RowFacts& r) { return r.marked; }, Shade::green, Shade::black},
    Rule{[](const RowFacts& r) { return r.blocked && r.has_sum_rows; }, Shade::fr06, Shade::black},
    Rule{[](const RowFacts& r) { return r.blocked; }, Shade::light_grey, Shade::black},
    Rule{[](const RowFacts& r) { return r.sum_row; }, Shade::white, Shade::blue},
    Rule{[](const RowFacts&) { return true; }, Shade::fr01, Shade::black},
};

QColor colour(Shade s, const BrowseColours& c) {
  switch (s) {
    case Shade::green: return {0, 255, 0};
    case Shade::red: return {255, 0, 0};
    case Shade::cyan: return {0, 255, 255};
    case Shade::black: return {0, 0, 0};
    case Shade::white: return {255, 255, 255};
    case Shade::blue: return {0, 0, 255};
    case Shade::dark_grey: return {128, 128, 128};
    case Shade::light_grey: return {192, 192, 192};
    case Shade::fr01: return c.fr01;
    case Shade::fr02: return c.fr02;
    case Shade::fr06: return c.fr06;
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
