// teskfilt: the operations of the marking and sorting menu by number.
//   1 by value or interval    2 by characters     3 by substring     4 mark all
//   5 only-marked view        6 cancel            7 widen/narrow      8 invert
//   9 ascending               10 descending       11 no change
// Any other number is an operation a module added to the menu: its hook app_name + "_query"
// runs with .T.
#pragma once

#include <string>

namespace zarn::filters {

void teskfilt(int operation);

// The module's menu hook, app_name + "_query", called with `added`.
void call_query_hook(bool added);

}  // namespace zarn::filters
