// Finished pages of a report run, as the outputs take them: what to draw where, in 1/10000
// inch from the paper's top left corner. The run hands over each page as soon as it is full,
// so a long report never holds more than one page.
#pragma once

#include <string>
#include <vector>

#include "runtime/report/report_model.h"

namespace runtime::report {

struct DrawItem {
  enum class Kind { kText, kLine, kBox, kImage };
  Kind kind = Kind::kText;
  double x = 0, y = 0, width = 0, height = 0;
  std::string text;    // code page 1250; one line
  std::string image;   // pictures: the file
  const ObjectSpec* object = nullptr;  // font, colours, alignment
  int align = 0;       // 0 left, 1 right, 2 centre
};

struct Page {
  int number = 0;   // the page number the layout shows (_PAGENO)
  int ordinal = 0;  // 1, 2, ... in the run, the counting of page ranges
  std::vector<DrawItem> items;
};

// The paper: A4 portrait unless the caller says otherwise, and the margins the bands start in.
struct PageGeometry {
  double width = 82677;   // 210 mm
  double height = 116929; // 297 mm
  double left = 4000, top = 4000, bottom = 4000;
};

class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual void page(const Page& page) = 0;
  virtual void finish() {}
};

}  // namespace runtime::report
