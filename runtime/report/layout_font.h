// The Qt font of a layout object, with the run time's substitutions (Arial and the fixed-pitch
// font the layouts name), and text measured as the outputs will draw it.
#pragma once

#include <QFont>
#include <string>
#include <vector>

#include "runtime/report/report_model.h"

namespace runtime::report {

QFont layout_font(const FontSpec& plan);
// Width of a text (1250) in 1/10000 inch, and the height of one line of the font.
double text_width(const QFont& font, const std::string& text);
double line_height(const QFont& font);
// The text broken into lines that fit `width` (at blanks; a word longer than a line on its own).
std::vector<std::string> wrap_text(const QFont& font, const std::string& text, double width);

}  // namespace runtime::report
