// The fields of the xBase report table (.frx with its .frt memo; labels .lbx/.lbt use the same
// table), in the published order. A layout is a DBF table with one record per band, object,
// variable and header; positions and sizes are in 1/10000 inch. A new layout is created with
// exactly these fields; an existing one is read with whatever fields it has (fields not named
// here are kept as they are), and the fields below that a reader needs are looked up by name.
#pragma once

#include <array>
#include <string_view>

namespace runtime::report {

struct LayoutField {
  std::string_view name;
  char type;
  int width;
  int decimals;
};

// Published structure, field by field.       // row  what the writer reads it for
inline constexpr std::array kLayoutFields = {
    LayoutField{"PLATFORM", 'C', 8, 0},        //  1   records of "WINDOWS" (or blank) run
    LayoutField{"UNIQUEID", 'C', 10, 0},       //  2
    LayoutField{"TIMESTAMP", 'N', 10, 0},      //  3
    LayoutField{"OBJTYPE", 'N', 2, 0},         //  4   kind of record (ObjectType)
    LayoutField{"OBJCODE", 'N', 3, 0},         //  5   band kind (BandCode)
    LayoutField{"NAME", 'M', 10, 0},           //  6   variable name; picture file
    LayoutField{"EXPR", 'M', 10, 0},           //  7   field expression, quoted text, group key
    LayoutField{"VPOS", 'N', 9, 3},            //  8   top; header: label columns
    LayoutField{"HPOS", 'N', 9, 3},            //  9   left; header: column spacing
    LayoutField{"HEIGHT", 'N', 9, 3},          // 10
    LayoutField{"WIDTH", 'N', 9, 3},           // 11   header: column width
    LayoutField{"STYLE", 'M', 10, 0},          // 12
    LayoutField{"PICTURE", 'M', 10, 0},        // 13   picture clause of a field
    LayoutField{"ORDER", 'M', 10, 0},          // 14
    LayoutField{"UNIQUE", 'L', 1, 0},          // 15
    LayoutField{"COMMENT", 'M', 10, 0},        // 16
    LayoutField{"ENVIRON", 'L', 1, 0},         // 17
    LayoutField{"BOXCHAR", 'C', 1, 0},         // 18
    LayoutField{"FILLCHAR", 'C', 1, 0},        // 19   type letter of a field's value
    LayoutField{"TAG", 'M', 10, 0},            // 20   variable: initial value expression
    LayoutField{"TAG2", 'M', 10, 0},           // 21
    LayoutField{"PENRED", 'N', 5, 0},          // 22   pen colour, -1 default
    LayoutField{"PENGREEN", 'N', 5, 0},        // 23
    LayoutField{"PENBLUE", 'N', 5, 0},         // 24
    LayoutField{"FILLRED", 'N', 5, 0},         // 25   fill colour
    LayoutField{"FILLGREEN", 'N', 5, 0},       // 26
    LayoutField{"FILLBLUE", 'N', 5, 0},        // 27
    LayoutField{"PENSIZE", 'N', 5, 0},         // 28   line width in points
    LayoutField{"PENPAT", 'N', 5, 0},          // 29   0 no line, else solid
    LayoutField{"FILLPAT", 'N', 5, 0},         // 30   0 no fill, else solid
    LayoutField{"FONTFACE", 'M', 10, 0},       // 31
    LayoutField{"FONTSTYLE", 'N', 3, 0},       // 32   1 bold, 2 italic, 4 underline
    LayoutField{"FONTSIZE", 'N', 3, 0},        // 33   points
    LayoutField{"MODE", 'N', 3, 0},            // 34   0 opaque, 1 transparent
    LayoutField{"RULER", 'N', 1, 0},           // 35
    LayoutField{"RULERLINES", 'N', 1, 0},      // 36
    LayoutField{"GRID", 'L', 1, 0},            // 37
    LayoutField{"GRIDV", 'N', 2, 0},           // 38
    LayoutField{"GRIDH", 'N', 2, 0},           // 39
    LayoutField{"FLOAT", 'L', 1, 0},           // 40   moves down below stretched objects
    LayoutField{"STRETCH", 'L', 1, 0},         // 41   field grows to show its whole text
    LayoutField{"STRETCHTOP", 'L', 1, 0},      // 42
    LayoutField{"TOP", 'L', 1, 0},             // 43
    LayoutField{"BOTTOM", 'L', 1, 0},          // 44
    LayoutField{"SUPTYPE", 'N', 1, 0},         // 45
    LayoutField{"SUPREST", 'N', 1, 0},         // 46
    LayoutField{"NOREPEAT", 'L', 1, 0},        // 47
    LayoutField{"RESETRPT", 'N', 2, 0},        // 48
    LayoutField{"PAGEBREAK", 'L', 1, 0},       // 49   group: new page for each group
    LayoutField{"COLBREAK", 'L', 1, 0},        // 50
    LayoutField{"RESETPAGE", 'L', 1, 0},       // 51   group: page numbers start again at 1
    LayoutField{"GENERAL", 'N', 3, 0},         // 52   picture: 0 clip, 1 scale, 2 stretch
    LayoutField{"SPACING", 'N', 3, 0},         // 53
    LayoutField{"DOUBLE", 'L', 1, 0},          // 54
    LayoutField{"SWAPHEADER", 'L', 1, 0},      // 55
    LayoutField{"SWAPFOOTER", 'L', 1, 0},      // 56
    LayoutField{"EJECTBEFOR", 'L', 1, 0},      // 57
    LayoutField{"EJECTAFTER", 'L', 1, 0},      // 58
    LayoutField{"PLAIN", 'L', 1, 0},           // 59
    LayoutField{"SUMMARY", 'L', 1, 0},         // 60
    LayoutField{"ADDALIAS", 'L', 1, 0},        // 61
    LayoutField{"OFFSET", 'N', 3, 0},          // 62   text: 0 left, 1 right, 2 centre;
                                               //      picture: 0 file, 2 expression; header: left margin
    LayoutField{"TOPMARGIN", 'N', 3, 0},       // 63
    LayoutField{"BOTMARGIN", 'N', 3, 0},       // 64
    LayoutField{"TOTALTYPE", 'N', 2, 0},       // 65   TotalType
    LayoutField{"RESETTOTAL", 'N', 2, 0},      // 66   ResetAt
    LayoutField{"RESOID", 'N', 3, 0},          // 67
    LayoutField{"CURPOS", 'L', 1, 0},          // 68
    LayoutField{"SUPALWAYS", 'L', 1, 0},       // 69
    LayoutField{"SUPOVFLOW", 'L', 1, 0},       // 70
    LayoutField{"SUPRPCOL", 'N', 1, 0},        // 71
    LayoutField{"SUPGROUP", 'N', 2, 0},        // 72
    LayoutField{"SUPVALCHNG", 'L', 1, 0},      // 73   print only when the value changed: not run
    LayoutField{"SUPEXPR", 'M', 10, 0},        // 74   print-when condition
    LayoutField{"USER", 'M', 10, 0},           // 75
};

// OBJTYPE values.
enum class ObjectType : int {
  kComment = 0,
  kHeader = 1,
  kText = 5,
  kLine = 6,
  kBox = 7,
  kField = 8,
  kBand = 9,
  kPicture = 17,
  kVariable = 18,
  kFont = 23,
  kDataEnvironment = 25,
  kCursor = 26,
};

// OBJCODE of a band record, in the order the bands stand in the layout.
enum class BandCode : int {
  kTitle = 0,
  kPageHeader = 1,
  kColumnHeader = 2,
  kGroupHeader = 3,
  kDetail = 4,
  kGroupFooter = 5,
  kColumnFooter = 6,
  kPageFooter = 7,
  kSummary = 8,
};

// TOTALTYPE of a field or a variable.
enum class TotalType : int { kNone = 0, kCount = 1, kSum = 2, kAverage = 3, kLowest = 4, kHighest = 5 };

// RESETTOTAL: when a total or a variable starts again. Group n (1 = the outermost) is 4 + n.
inline constexpr int kResetReport = 1;
inline constexpr int kResetPage = 2;
inline constexpr int kResetColumn = 3;
inline constexpr int kResetFirstGroup = 5;

// The bar under each band in the layout's own coordinates: an object's VPOS counts the heights
// of the bands above it and one bar for each of them.
inline constexpr double kBandBar = 2083.333;

inline constexpr double kUnitsPerInch = 10000.0;
inline constexpr int kHeaderObjCode = 53;

}  // namespace runtime::report
