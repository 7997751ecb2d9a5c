// What the writer runs of a layout: the bands in their order with their objects, the groups,
// the variables and the label columns, with every expression compiled once.
//
// The subset the writer runs (anything else in a record of the layout's platform is error 1881
// for a kind of record, 1882 for an option, naming the layout and the record; 1883 when the
// layout has no header record or its groups do not pair):
//   header (OBJTYPE 1):  VPOS columns (labels), WIDTH column width, HPOS column spacing,
//                        OFFSET left margin (1/10000 inch), TOPMARGIN in the same unit
//   bands (9):           OBJCODE 0 title, 1 page header, 2 column header, 3 group header,
//                        4 detail, 5 group footer, 6 column footer, 7 page footer, 8 summary;
//                        HEIGHT; group header: EXPR key, PAGEBREAK, RESETPAGE; title and
//                        summary: PAGEBREAK (on a page of their own); SUPEXPR
//   text (5):            EXPR the quoted text
//   field (8):           EXPR, PICTURE clause, TOTALTYPE 0-5 with RESETTOTAL, STRETCH
//   line (6), box (7):   PENSIZE, PENPAT, FILLPAT, colours; box OFFSET corner radius
//   picture (17):        OFFSET 0: NAME the file (beside the layout when relative);
//                        OFFSET 2: NAME an expression giving the file; GENERAL 0 clip,
//                        1 scale keeping the shape, 2 stretch
//   variable (18):       NAME, EXPR value, TAG initial value, TOTALTYPE 0-5, RESETTOTAL
//   every object:        VPOS, HPOS, HEIGHT, WIDTH, FONTFACE, FONTSIZE, FONTSTYLE, OFFSET
//                        alignment, MODE, PENRED..FILLBLUE, FLOAT, SUPEXPR (print when)
//   kept, not run:       comments (0), font resources (23), data environment (25, 26): the
//                        caller's work areas are the report's data; records of other
//                        platforms; deleted records; the printer setup in the header's TAG and
//                        TAG2 (the paper is A4 portrait unless the caller gives another)
//   refused (1882):      TOTALTYPE 6 and 7 (deviation, variance), SUPVALCHNG (print on
//                        change), picture OFFSET 1 (general field)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/expr/expression.h"
#include "runtime/report/layout.h"
#include "runtime/report/layout_fields.h"

namespace runtime::report {

struct Rgb {
  int red = 0, green = 0, blue = 0;
};

struct FontSpec {
  std::string family = "Arial";
  double size = 10;
  bool bold = false, italic = false, underline = false;
};

struct ObjectSpec {
  size_t record = 0;  // place in the layout (for messages)
  ObjectType type = ObjectType::kText;
  double left = 0, top = 0, width = 0, height = 0;  // 1/10000 inch; top inside its band
  std::string text;                 // text objects
  zarn::expr::Expression expr;      // fields; pictures given by an expression
  std::string picture;              // picture clause without quotes
  std::string image_file;           // pictures from a file
  int scaling = 0;                  // pictures: 0 clip, 1 scale, 2 stretch
  int align = 0;                    // 0 left, 1 right, 2 centre
  FontSpec font;
  std::optional<Rgb> pen, fill;     // none: black pen, no fill
  bool transparent = true;
  double pen_size = 1;              // points
  bool pen_visible = true, fill_visible = false;
  double radius = 0;
  bool stretch = false, floats = false;
  zarn::expr::Expression print_when;  // empty: always
  TotalType total = TotalType::kNone;
  int reset = kResetReport;
};

struct BandSpec {
  size_t record = 0;
  BandCode code = BandCode::kDetail;
  double height = 0;
  int group = 0;  // group headers and footers: 1 = the outermost
  zarn::expr::Expression key;  // group headers
  bool page_break = false, reset_page = false;
  zarn::expr::Expression print_when;
  std::vector<ObjectSpec> objects;
};

struct VariableSpec {
  size_t record = 0;
  std::string name;
  zarn::expr::Expression value, initial;
  TotalType total = TotalType::kNone;
  int reset = kResetReport;
};

struct ReportSpec {
  std::string name;       // the layout's file name, for messages
  std::string directory;  // where relative picture files are looked up
  bool label = false;
  int columns = 1;
  double column_width = 0, column_spacing = 0, left_margin = 0, top_margin = 0;
  std::vector<BandSpec> bands;  // in layout order
  std::vector<VariableSpec> variables;
  int groups = 0;

  const BandSpec* band(BandCode code, int group = 0) const;
};

// The layout's records that run, checked against the subset and compiled.
ReportSpec interpret(const Layout& layout);

// The top of each band record in the layout's own coordinates (heights and bars above it), by
// the order of the band records: the designer and the reader place objects by it.
struct BandPlace {
  size_t record;
  double top, height;
};
std::vector<BandPlace> band_places(const Layout& layout);
// The band an object at `vpos` lies in: the last band starting at or above it (positions are
// stored with three decimals, so a band's top is matched to half a unit).
const BandPlace* band_at(const std::vector<BandPlace>& places, double vpos);
// Whether a record belongs to the platform the writer runs.
bool runs_here(const Layout& layout, size_t record);

}  // namespace runtime::report
