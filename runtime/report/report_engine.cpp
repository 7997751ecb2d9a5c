#include "runtime/report/report_engine.h"

#include <algorithm>
#include <unordered_map>

#include "runtime/disk/host_path.h"
#include "runtime/error/runtime_error.h"
#include "runtime/expr/number_text.h"
#include "runtime/expr/variables.h"
#include "runtime/report/layout_font.h"

namespace runtime::report {

namespace {

using zarn::expr::Expression;
using zarn::expr::Type;
using zarn::expr::Value;

// A running total of a field or a variable between its resets.
struct Accumulator {
  TotalType type = TotalType::kNone;
  int reset = kResetReport;
  double sum = 0, lowest = 0, highest = 0;
  long count = 0;
  int decimals = -1;

  void clear() {
    sum = lowest = highest = 0;
    count = 0;
  }
  void add(const Value& v) {
    double x = v.type == Type::kNumeric && !v.null ? v.number : 0;
    if (v.type == Type::kNumeric) decimals = std::max<int>(decimals, v.decimals);
    lowest = count == 0 ? x : std::min(lowest, x);
    highest = count == 0 ? x : std::max(highest, x);
    sum += x;
    ++count;
  }
  Value result() const {
    switch (type) {
      case TotalType::kCount: return Value::numeric(static_cast<double>(count), 0);
      case TotalType::kSum: return Value::numeric(sum, decimals);
      case TotalType::kAverage: return Value::numeric(count ? sum / static_cast<double>(count) : 0, decimals);
      case TotalType::kLowest: return Value::numeric(lowest, decimals);
      case TotalType::kHighest: return Value::numeric(highest, decimals);
      case TotalType::kNone: break;
    }
    return Value::numeric(0);
  }
};

// Alignment a picture's functions ask for: @J right, @I centre.
int picture_align(const std::string& picture, int align) {
  if (picture.empty() || picture[0] != '@') return align;
  std::string functions = picture.substr(1, picture.find(' ') - 1);
  for (char c : functions) {
    if (c == 'J' || c == 'j') return 1;
    if (c == 'I' || c == 'i') return 2;
  }
  return align;
}

std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class Run {
 public:
  Run(const ReportSpec& plan, workarea::WorkArea& area, zarn::expr::Context& ctx, const Expression& for_,
      PageSink& sink, const RunOptions& options)
      : spec_(plan), area_(area), ctx_(ctx), for_(for_), sink_(sink), options_(options) {
    if (ctx_.variables == nullptr) throw RuntimeError(error::kInvalidArgument, "report run without variables");
    for (const BandSpec& band : spec_.bands)
      for (const ObjectSpec& o : band.objects)
        if (o.total != TotalType::kNone) totals_[&o] = Accumulator{o.total, o.reset};
    for (const VariableSpec& v : spec_.variables) variable_totals_.push_back(Accumulator{v.total, v.reset});
    keys_.resize(static_cast<size_t>(spec_.groups));
  }

  RunResult go() {
    variables().set("_PAGETOTAL", Value::numeric(options_.total_pages, 0));
    reset_all();
    bool first = true;
    uint32_t previous = 0;
    for (area_.go_top(); !area_.eof(); area_.skip()) {
      if (!for_.empty() && !for_.test(ctx_)) continue;
      std::vector<Value> keys = group_keys();
      int changed = first ? 1 : changed_group(keys);
      if (!first && changed > 0) {
        uint32_t here = area_.recno();
        area_.go_to(previous);  // footers show the last record of their group
        footers(changed);
        area_.go_to(here);
      }
      keys_ = std::move(keys);
      if (changed > 0) headers(changed);
      accumulate();
      place(spec_.band(BandCode::kDetail));
      previous = area_.recno();
      first = false;
    }
    if (!first) {
      area_.go_to(previous);
      footers(1);
    }
    open_page();
    const BandSpec* summary = spec_.band(BandCode::kSummary);
    if (summary && summary->page_break && body_on_page_) {
      finish_row();
      end_page();
      open_page();
    }
    place(summary);
    finish_row();
    end_page();
    sink_.finish();
    return result_;
  }

 private:
  zarn::expr::VariableRegistry& variables() { return *ctx_.variables; }

  std::vector<Value> group_keys() {
    std::vector<Value> keys;
    for (int g = 1; g <= spec_.groups; ++g) {
      const BandSpec* header = spec_.band(BandCode::kGroupHeader, g);
      keys.push_back(header && !header->key.empty() ? header->key.evaluate(ctx_) : Value());
    }
    return keys;
  }

  // The outermost group whose key differs from the previous record's, 0 for none.
  int changed_group(const std::vector<Value>& keys) const {
    for (size_t g = 0; g < keys.size(); ++g)
      if (!zarn::expr::identical(keys[g], keys_[g])) return static_cast<int>(g) + 1;
    return 0;
  }

  void footers(int from_group) {
    for (int g = spec_.groups; g >= from_group; --g) {
      place(spec_.band(BandCode::kGroupFooter, g));
      reset(kResetFirstGroup + g - 1);
    }
  }

  void headers(int from_group) {
    for (int g = from_group; g <= spec_.groups; ++g) {
      const BandSpec* header = spec_.band(BandCode::kGroupHeader, g);
      if (header == nullptr) continue;
      if (header->page_break && body_on_page_) {
        finish_row();
        end_page();
        open_page(header->reset_page);
      }
      place(header);
    }
  }

  void accumulate() {
    for (size_t i = 0; i < spec_.variables.size(); ++i) {
      const VariableSpec& v = spec_.variables[i];
      if (v.value.empty()) continue;
      Value value = v.value.evaluate(ctx_);
      if (v.total == TotalType::kNone) {
        variables().set(v.name, value);
      } else {
        variable_totals_[i].add(value);
        variables().set(v.name, variable_totals_[i].result());
      }
    }
    for (auto& [object, total] : totals_) total.add(object->expr.evaluate(ctx_));
  }

  void reset(int level) {
    for (auto& [object, total] : totals_)
      if (total.reset == level) total.clear();
    for (size_t i = 0; i < spec_.variables.size(); ++i)
      if (spec_.variables[i].reset == level) start_variable(i);
  }

  void reset_all() {
    for (auto& entry : totals_) entry.second.clear();
    for (size_t i = 0; i < spec_.variables.size(); ++i) start_variable(i);
  }

  void start_variable(size_t i) {
    const VariableSpec& v = spec_.variables[i];
    variable_totals_[i].clear();
    if (!v.initial.empty())
      variables().set(v.name, v.initial.evaluate(ctx_));
    else if (v.total != TotalType::kNone || !variables().defined(v.name))
      variables().set(v.name, Value::numeric(0, 0));
  }

  // Pages.
  double body_bottom() const {
    const BandSpec* footer = spec_.band(BandCode::kPageFooter);
    return options_.paper.height - options_.paper.bottom - (footer ? footer->height : 0);
  }
  double left() const { return options_.paper.left + spec_.left_margin; }

  void open_page(bool reset_number = false) {
    if (page_open_) return;
    page_open_ = true;
    body_on_page_ = false;
    number_ = reset_number ? 1 : number_ + 1;
    page_ = Page{number_, ++ordinal_, {}};
    variables().set("_PAGENO", Value::numeric(number_, 0));
    reset(kResetPage);
    reset(kResetColumn);
    y_ = options_.paper.top + spec_.top_margin;
    const BandSpec* title = ordinal_ == 1 ? spec_.band(BandCode::kTitle) : nullptr;
    if (title && title->page_break) {
      put(title, left(), y_);
      end_page();
      open_page();
      return;
    }
    put(title, left(), y_);
    put(spec_.band(BandCode::kPageHeader), left(), y_);
    put(spec_.band(BandCode::kColumnHeader), left(), y_);
  }

  void end_page() {
    if (!page_open_) return;
    const BandSpec* column_footer = spec_.band(BandCode::kColumnFooter);
    put(column_footer, left(), y_);
    if (const BandSpec* footer = spec_.band(BandCode::kPageFooter)) {
      double y = options_.paper.height - options_.paper.bottom - footer->height;
      put(footer, left(), y);
    }
    page_open_ = false;
    ++result_.pages;
    result_.last_page_number = page_.number;
    bool wanted = page_.ordinal >= options_.first_page && (options_.last_page == 0 || page_.ordinal <= options_.last_page);
    if (wanted) {
      sink_.page(page_);
      ++result_.pages_output;
    }
  }

  // Lays a band out at (x, y), adds its items to the page and moves y below it.
  void put(const BandSpec* band, double x, double& y) {
    if (band == nullptr || !shows(band->print_when)) return;
    std::vector<DrawItem> items;
    y += lay_out(*band, x, y, items);
    page_.items.insert(page_.items.end(), items.begin(), items.end());
  }

  // A body band: on a new page when it does not fit below what the page holds.
  void place(const BandSpec* band) {
    if (band == nullptr || !shows(band->print_when)) return;
    open_page();
    bool in_columns = spec_.columns > 1 && band->code == BandCode::kDetail;
    if (!in_columns) finish_row();
    double x = left() + (in_columns ? column_ * (spec_.column_width + spec_.column_spacing) : 0);
    std::vector<DrawItem> items;
    double height = lay_out(*band, x, y_, items);
    if (column_ == 0 && y_ + height > body_bottom() && body_on_page_) {
      end_page();
      open_page();
      items.clear();
      height = lay_out(*band, x, y_, items);
    }
    page_.items.insert(page_.items.end(), items.begin(), items.end());
    body_on_page_ = true;
    if (!in_columns) {
      y_ += height;
      return;
    }
    row_height_ = std::max(row_height_, height);
    if (++column_ == spec_.columns) finish_row();
  }

  void finish_row() {
    if (column_ == 0) return;
    y_ += row_height_;
    column_ = 0;
    row_height_ = 0;
  }

  bool shows(const Expression& when) { return when.empty() || when.test(ctx_); }

  std::string object_text(const ObjectSpec& o) {
    if (o.type == ObjectType::kText) return o.text;
    auto total = totals_.find(&o);
    Value value = total != totals_.end() ? total->second.result() : o.expr.evaluate(ctx_);
    return trim_right(zarn::expr::transform(value, o.picture, ctx_.settings));
  }

  std::string picture_file(const ObjectSpec& o) {
    std::string name = o.expr.empty() ? o.image_file : trim_right(o.expr.evaluate(ctx_).text);
    if (name.empty()) return {};
    std::string path = name[0] == '/' ? name : spec_.directory + "/" + name;
    if (!disk::path_exists(path)) throw RuntimeError(error::kFileNotFound, spec_.name + ": picture " + path, path);
    return path;
  }

  // The band's items at (x, y); gives the band's height, grown by stretched fields.
  double lay_out(const BandSpec& band, double x, double y, std::vector<DrawItem>& out) {
    struct Growth {
      double bottom, by;
    };
    std::vector<Growth> growths;
    std::vector<std::pair<const ObjectSpec*, std::vector<std::string>>> texts;
    for (const ObjectSpec& o : band.objects) {
      if (!shows(o.print_when)) continue;
      std::vector<std::string> lines;
      if (o.type == ObjectType::kText || o.type == ObjectType::kField) {
        std::string text = object_text(o);
        if (o.stretch) {
          QFont font = layout_font(o.font);
          lines = wrap_text(font, text, o.width);
          double grown = static_cast<double>(lines.size()) * line_height(font) - o.height;
          if (grown > 0) growths.push_back({o.top + o.height, grown});
        } else {
          lines.push_back(std::move(text));
        }
      }
      texts.emplace_back(&o, std::move(lines));
    }
    double height = band.height;
    for (auto& [o, lines] : texts) {
      double shift = 0;
      if (o->floats)
        for (const Growth& g : growths)
          if (o->top >= g.bottom) shift = std::max(shift, g.by);
      DrawItem item;
      item.object = o;
      item.x = x + o->left;
      item.y = y + o->top + shift;
      item.width = o->width;
      item.height = o->height;
      switch (o->type) {
        case ObjectType::kLine: item.kind = DrawItem::Kind::kLine; break;
        case ObjectType::kBox: item.kind = DrawItem::Kind::kBox; break;
        case ObjectType::kPicture:
          item.kind = DrawItem::Kind::kImage;
          item.image = picture_file(*o);
          if (item.image.empty()) continue;
          break;
        default: item.kind = DrawItem::Kind::kText; break;
      }
      if (item.kind != DrawItem::Kind::kText) {
        out.push_back(item);
        height = std::max(height, item.y + item.height - y);
        continue;
      }
      item.align = picture_align(o->picture, o->align);
      double step = lines.size() > 1 ? line_height(layout_font(o->font)) : o->height;
      item.height = step;
      for (std::string& line : lines) {
        item.text = std::move(line);
        out.push_back(item);
        item.y += step;
      }
      height = std::max(height, item.y - y);
    }
    return height;
  }

  const ReportSpec& spec_;
  workarea::WorkArea& area_;
  zarn::expr::Context& ctx_;
  const Expression& for_;
  PageSink& sink_;
  const RunOptions& options_;

  std::unordered_map<const ObjectSpec*, Accumulator> totals_;
  std::vector<Accumulator> variable_totals_;
  std::vector<Value> keys_;
  Page page_;
  bool page_open_ = false, body_on_page_ = false;
  int number_ = 0, ordinal_ = 0;
  double y_ = 0;
  int column_ = 0;
  double row_height_ = 0;
  RunResult result_;
};

class CountingSink : public PageSink {
 public:
  void page(const Page&) override {}
};

}  // namespace

ReportEngine::ReportEngine(const ReportSpec& plan, workarea::WorkArea& area, zarn::expr::Context& ctx)
    : spec_(plan), area_(area), ctx_(ctx) {}

void ReportEngine::set_for(const std::string& condition) {
  for_ = condition.find_first_not_of(' ') == std::string::npos ? Expression() : Expression::compile(condition);
}

RunResult ReportEngine::run(PageSink& sink, const RunOptions& options) {
  Run run(spec_, area_, ctx_, for_, sink, options);
  return run.go();
}

RunResult count_pages(const ReportSpec& plan, workarea::WorkArea& area, zarn::expr::Context& ctx,
                      const std::string& for_condition, const PageGeometry& paper) {
  ReportEngine engine(plan, area, ctx);
  engine.set_for(for_condition);
  CountingSink sink;
  RunOptions options;
  options.paper = paper;
  return engine.run(sink, options);
}

}  // namespace runtime::report
