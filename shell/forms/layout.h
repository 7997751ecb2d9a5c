// Column layout of captions: their widths in the forms' fonts and right-aligned columns.
#pragma once

#include <string>
#include <string_view>

namespace zarn::forms {

// Width in pixels of the text in Arial 10 with a blank appended unless `last`.
int dlzlab(const std::string& text, bool last = false);
// Right-aligns the captions of row 1 of the array `array` (by name): row 2 receives each
// caption's left position, all captions ending at one point. Returns the widest caption's width.
int maxdlz(std::string_view array, int left = 15, bool bold = false);
// The same; the captions whose numbers the list names ("1,3") are measured bold.
int maxdlzspc(std::string_view array, int left, bool bold, const std::string& bold_captions);

}  // namespace zarn::forms
