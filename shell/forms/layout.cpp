#include "shell/forms/layout.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

#include "runtime/ui/fonts.h"
#include "runtime/ui/qt_text.h"
#include "shell/forms/control_base.h"

namespace zarn::forms {
namespace {

int caption_width(const std::string& text, bool bold) {
  return ui::text_width(ui::run_font("Arial", 10, bold), ui::qs(text + " "));
}

std::set<int> numbers(const std::string& list) {
  std::set<int> out;
  std::stringstream in(list);
  for (std::string part; std::getline(in, part, ',');)
    if (part.find_first_of("0123456789") != std::string::npos) out.insert(std::atoi(part.c_str()));
  return out;
}

}  // namespace

int dlzlab(const std::string& text, bool last) {
  return ui::text_width(ui::run_font("Arial", 10), ui::qs(last ? text : text + " "));
}

int maxdlzspc(std::string_view array, int left, bool bold, const std::string& bold_captions) {
  expr::Variable* a = vars().find(array);
  if (!a || !a->is_array || a->rows < 2) return 0;
  int count = a->columns > 0 ? a->columns : a->rows / 2;
  std::set<int> bold_ones = numbers(bold_captions);
  std::vector<int> widths;
  for (int i = 1; i <= count; ++i) {
    const expr::Value& caption = vars().element(array, 1, i);
    widths.push_back(caption_width(caption.text, bold || bold_ones.count(i)));
  }
  int widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
  for (int i = 1; i <= count; ++i)
    vars().element(array, 2, i) = expr::Value::numeric(left + widest - widths[static_cast<size_t>(i - 1)]);
  return widest;
}

int maxdlz(std::string_view array, int left, bool bold) { return maxdlzspc(array, left, bold, {}); }

}  // namespace zarn::forms
