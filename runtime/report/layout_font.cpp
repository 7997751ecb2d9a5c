#include "runtime/report/layout_font.h"

#include <QFontMetricsF>
#include <QImage>

#include "runtime/report/layout_fields.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/qt_text.h"

namespace runtime::report {

namespace {

// Measured on an image of printer resolution, so that widths do not depend on the screen.
constexpr double kMeasureDpi = 1200;

const QImage& measuring_device() {
  static const QImage image = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(static_cast<int>(kMeasureDpi / 0.0254));
    i.setDotsPerMeterY(static_cast<int>(kMeasureDpi / 0.0254));
    return i;
  }();
  return image;
}

double to_units(double pixels) { return pixels * kUnitsPerInch / kMeasureDpi; }

}  // namespace

QFont layout_font(const FontSpec& plan) {
  QFont font = zarn::ui::run_font(zarn::ui::qs(plan.family), plan.size, plan.bold, plan.italic);
  font.setUnderline(plan.underline);
  return font;
}

double text_width(const QFont& font, const std::string& text) {
  QFontMetricsF metrics(font, &measuring_device());
  return to_units(metrics.horizontalAdvance(zarn::ui::qs(text)));
}

double line_height(const QFont& font) {
  QFontMetricsF metrics(font, &measuring_device());
  return to_units(metrics.height());
}

std::vector<std::string> wrap_text(const QFont& font, const std::string& text, double width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    std::string tried = line.empty() ? word : line + " " + word;
    if (!line.empty() && text_width(font, tried) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = tried;
    }
    at = end + 1;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace runtime::report
