// tlacacro: shows a PDF file in the viewer that the command file names, at a page.
#pragma once

#include <string>

namespace zarn::print {

struct TlacacroArgs {
  std::string naz;   // the PDF file's shell path; empty: the variable `nazsub`
  double vx = 0;     // the lowest viewer version required; 0: none
  int strn = 0;      // the page, from 1; 0: the first
  std::string tx1, tx2, tx3;  // more lines for the message about a missing file
};

// Its effect is a started viewer or a message box; nothing is returned.
void tlacacro(const TlacacroArgs& a);

}  // namespace zarn::print
