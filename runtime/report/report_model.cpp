#include "runtime/report/report_model.h"

#include <algorithm>
#include <cmath>

#include "runtime/error/runtime_error.h"
#include "runtime/expr/text.h"

namespace runtime::report {

namespace {

using zarn::expr::Expression;

class Reader {
 public:
  explicit Reader(const Layout& layout) : layout_(layout) {}

  [[noreturn]] void fail(int number, size_t record, const std::string& what) const {
    throw RuntimeError(number, layout_.name() + " record " + std::to_string(record + 1) + ": " + what,
                       layout_.name());
  }

  Expression compile(size_t record, std::string_view field) const {
    std::string text = layout_.text(record, field);
    if (text.find_first_not_of(' ') == std::string::npos) return {};
    try {
      return Expression::compile(text);
    } catch (const RuntimeError& e) {
      throw RuntimeError(e.number(), layout_.name() + " record " + std::to_string(record + 1) + " " +
                                         std::string(field) + " \"" + text + "\": " + e.text(),
                         e.name());
    }
  }

  int integer(size_t record, std::string_view field) const {
    return static_cast<int>(std::lround(layout_.number(record, field)));
  }

  std::optional<Rgb> colour(size_t record, const char* red, const char* green, const char* blue) const {
    Rgb c{integer(record, red), integer(record, green), integer(record, blue)};
    if (c.red < 0 || c.green < 0 || c.blue < 0) return std::nullopt;
    if (layout_.field_index(red) < 0) return std::nullopt;
    return c;
  }

  TotalType total(size_t record) const {
    int t = integer(record, "TOTALTYPE");
    if (t < 0 || t > static_cast<int>(TotalType::kHighest))
      fail(error::kReportUnsupportedOption, record, "TOTALTYPE " + std::to_string(t));
    return static_cast<TotalType>(t);
  }

  int reset(size_t record) const {
    int r = integer(record, "RESETTOTAL");
    return r < kResetReport ? kResetReport : r;
  }

  ObjectSpec object(size_t record, ObjectType type, double band_top) const {
    ObjectSpec o;
    o.record = record;
    o.type = type;
    o.left = layout_.number(record, "HPOS");
    o.top = layout_.number(record, "VPOS") - band_top;
    o.width = layout_.number(record, "WIDTH");
    o.height = layout_.number(record, "HEIGHT");
    std::string face = layout_.text(record, "FONTFACE");
    if (!face.empty()) o.font.family = face;
    if (double size = layout_.number(record, "FONTSIZE"); size > 0) o.font.size = size;
    int style = integer(record, "FONTSTYLE");
    o.font.bold = style & 1;
    o.font.italic = style & 2;
    o.font.underline = style & 4;
    o.pen = colour(record, "PENRED", "PENGREEN", "PENBLUE");
    o.fill = colour(record, "FILLRED", "FILLGREEN", "FILLBLUE");
    o.transparent = integer(record, "MODE") != 0;
    o.pen_size = layout_.number(record, "PENSIZE");
    o.pen_visible = layout_.field_index("PENPAT") < 0 || integer(record, "PENPAT") != 0;
    o.fill_visible = integer(record, "FILLPAT") != 0;
    o.stretch = layout_.logical(record, "STRETCH");
    o.floats = layout_.logical(record, "FLOAT");
    o.print_when = compile(record, "SUPEXPR");
    if (layout_.logical(record, "SUPVALCHNG")) fail(error::kReportUnsupportedOption, record, "SUPVALCHNG");
    switch (type) {
      case ObjectType::kText:
        o.text = unquote(layout_.text(record, "EXPR"));
        o.align = integer(record, "OFFSET");
        break;
      case ObjectType::kField:
        o.expr = compile(record, "EXPR");
        o.picture = unquote(layout_.text(record, "PICTURE"));
        o.align = integer(record, "OFFSET");
        o.total = total(record);
        o.reset = reset(record);
        break;
      case ObjectType::kBox:
        o.radius = layout_.number(record, "OFFSET");
        break;
      case ObjectType::kPicture:
        picture(o, record);
        break;
      default:
        break;
    }
    if (o.align < 0 || o.align > 2) fail(error::kReportUnsupportedOption, record, "OFFSET " + std::to_string(o.align));
    return o;
  }

  void picture(ObjectSpec& o, size_t record) const {
    int source = integer(record, "OFFSET");
    if (source == 0) {
      o.image_file = unquote(layout_.text(record, "NAME"));
    } else if (source == 2) {
      o.expr = compile(record, "NAME");
    } else {
      fail(error::kReportUnsupportedOption, record, "picture source " + std::to_string(source));
    }
    o.scaling = integer(record, "GENERAL");
    if (o.scaling < 0 || o.scaling > 2) o.scaling = 0;
  }

  VariableSpec variable(size_t record) const {
    VariableSpec v;
    v.record = record;
    v.name = layout_.text(record, "NAME");
    if (v.name.empty()) fail(error::kReportInvalid, record, "variable without a name");
    v.value = compile(record, "EXPR");
    v.initial = compile(record, "TAG");
    v.total = total(record);
    v.reset = reset(record);
    return v;
  }

 private:
  const Layout& layout_;
};

}  // namespace

const BandSpec* ReportSpec::band(BandCode code, int group) const {
  for (const BandSpec& b : bands)
    if (b.code == code && b.group == group) return &b;
  return nullptr;
}

bool runs_here(const Layout& layout, size_t record) {
  if (layout.records()[record].deleted) return false;
  std::string platform = zarn::expr::upper_1250(layout.text(record, "PLATFORM"));
  return platform.empty() || platform == "WINDOWS";
}

std::vector<BandPlace> band_places(const Layout& layout) {
  std::vector<BandPlace> places;
  double top = 0;
  for (size_t r = 0; r < layout.records().size(); ++r) {
    if (!runs_here(layout, r) || std::lround(layout.number(r, "OBJTYPE")) != static_cast<int>(ObjectType::kBand))
      continue;
    double height = layout.number(r, "HEIGHT");
    places.push_back({r, top, height});
    top += height + kBandBar;
  }
  return places;
}

const BandPlace* band_at(const std::vector<BandPlace>& places, double vpos) {
  if (places.empty()) return nullptr;
  const BandPlace* found = &places.front();
  for (const BandPlace& p : places)
    if (p.top <= vpos + 0.5) found = &p;
  return found;
}

ReportSpec interpret(const Layout& layout) {
  Reader in(layout);
  ReportSpec plan;
  plan.name = layout.name();
  size_t slash = layout.path().find_last_of('/');
  plan.directory = slash == std::string::npos ? "." : layout.path().substr(0, slash);
  plan.label = layout.label();
  for (const char* needed : {"OBJTYPE", "OBJCODE", "VPOS", "HPOS", "HEIGHT", "WIDTH", "EXPR"})
    if (layout.field_index(needed) < 0)
      throw RuntimeError(error::kReportInvalid, layout.name() + ": no field " + needed, layout.name());

  std::vector<BandPlace> places = band_places(layout);
  bool header = false;
  int group_headers = 0, group_footers = 0;
  for (const BandPlace& p : places) {
    BandSpec band;
    band.record = p.record;
    band.height = p.height;
    int code = in.integer(p.record, "OBJCODE");
    if (code < 0 || code > static_cast<int>(BandCode::kSummary))
      in.fail(error::kReportUnsupportedObject, p.record, "band code " + std::to_string(code));
    band.code = static_cast<BandCode>(code);
    if (band.code == BandCode::kGroupHeader) {
      band.group = ++group_headers;
      band.key = in.compile(p.record, "EXPR");
      band.page_break = layout.logical(p.record, "PAGEBREAK");
      band.reset_page = layout.logical(p.record, "RESETPAGE");
    } else if (band.code == BandCode::kTitle || band.code == BandCode::kSummary) {
      band.page_break = layout.logical(p.record, "PAGEBREAK");  // a page of its own
    } else if (band.code == BandCode::kGroupFooter) {
      // Footers stand in the reverse order of their headers: the innermost first.
      band.group = group_headers - group_footers++;
    }
    band.print_when = in.compile(p.record, "SUPEXPR");
    plan.bands.push_back(std::move(band));
  }
  if (group_headers != group_footers || std::any_of(plan.bands.begin(), plan.bands.end(), [](const BandSpec& b) {
        return b.code == BandCode::kGroupFooter && b.group < 1;
      }))
    throw RuntimeError(error::kReportInvalid, layout.name() + ": group headers and footers do not pair",
                       layout.name());
  plan.groups = group_headers;

  for (size_t r = 0; r < layout.records().size(); ++r) {
    if (!runs_here(layout, r)) continue;
    int kind = in.integer(r, "OBJTYPE");
    switch (static_cast<ObjectType>(kind)) {
      case ObjectType::kHeader:
        header = true;
        plan.columns = std::max(1, in.integer(r, "VPOS"));
        plan.column_width = layout.number(r, "WIDTH");
        plan.column_spacing = layout.number(r, "HPOS");
        plan.left_margin = layout.number(r, "OFFSET");
        plan.top_margin = layout.number(r, "TOPMARGIN");
        break;
      case ObjectType::kText:
      case ObjectType::kLine:
      case ObjectType::kBox:
      case ObjectType::kField:
      case ObjectType::kPicture: {
        if (places.empty()) in.fail(error::kReportInvalid, r, "object outside every band");
        const BandPlace* place = band_at(places, layout.number(r, "VPOS"));
        size_t b = static_cast<size_t>(place - places.data());
        plan.bands[b].objects.push_back(in.object(r, static_cast<ObjectType>(kind), place->top));
        break;
      }
      case ObjectType::kVariable:
        plan.variables.push_back(in.variable(r));
        break;
      case ObjectType::kBand:
      case ObjectType::kComment:
      case ObjectType::kFont:
      case ObjectType::kDataEnvironment:
      case ObjectType::kCursor:
        break;
      default:
        in.fail(error::kReportUnsupportedObject, r, "object type " + std::to_string(kind));
    }
  }
  if (!header) throw RuntimeError(error::kReportInvalid, layout.name() + ": no header record", layout.name());
  return plan;
}

}  // namespace runtime::report
