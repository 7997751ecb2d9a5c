#include "runtime/report/layout_edit.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "runtime/report/report_model.h"

namespace runtime::report {

namespace {

int type_of(const Layout& layout, size_t r) { return static_cast<int>(std::lround(layout.number(r, "OBJTYPE"))); }

bool placed_object(const Layout& layout, size_t r) {
  if (!runs_here(layout, r)) return false;
  switch (static_cast<ObjectType>(type_of(layout, r))) {
    case ObjectType::kText:
    case ObjectType::kLine:
    case ObjectType::kBox:
    case ObjectType::kField:
    case ObjectType::kPicture:
      return true;
    default:
      return false;
  }
}

// Where each object stands: its record, its band's record, its top inside the band.
struct Placement {
  size_t object, band;
  double top;
};

std::vector<Placement> placements(const Layout& layout) {
  std::vector<Placement> out;
  for (size_t r = 0; r < layout.records().size(); ++r) {
    if (!placed_object(layout, r)) continue;
    if (std::optional<size_t> band = band_of(layout, r)) out.push_back({r, *band, top_in_band(layout, r)});
  }
  return out;
}

// After a change of the bands, puts every object back at its place inside its band; `moved`
// gives a record's new place (records are inserted or erased by the change, never reordered).
void put_back(Layout& layout, const std::vector<Placement>& before, const std::function<size_t(size_t)>& moved) {
  std::vector<BandPlace> places = band_places(layout);
  for (const Placement& p : before) {
    size_t band = moved(p.band), object = moved(p.object);
    for (const BandPlace& place : places)
      if (place.record == band) layout.set_number(object, "VPOS", place.top + p.top);
  }
}

int band_rank(BandCode code) { return static_cast<int>(code); }

// A record's name in the layout, as the designers of the format make them: "_" and nine
// letters and digits from the time, so that records added in two sessions do not share one.
std::string unique_id() {
  static uint64_t last = 0;
  uint64_t now = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count());
  last = std::max(last + 1, now);
  std::string id;
  for (uint64_t v = last; id.size() < 9; v /= 36) id.insert(id.begin(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[v % 36]);
  return "_" + id;
}

// The values a new record starts with; fields an older layout does not have are left out.
void set_defaults(Layout& layout, size_t r, ObjectType type) {
  auto number = [&](const char* field, double value) {
    if (layout.field_index(field) >= 0) layout.set_number(r, field, value);
  };
  auto text = [&](const char* field, std::string value) {
    if (layout.field_index(field) >= 0) layout.set_text(r, field, std::move(value));
  };
  text("PLATFORM", "WINDOWS");
  text("UNIQUEID", unique_id());
  number("OBJTYPE", static_cast<int>(type));
  number("OBJCODE", 0);
  if (type == ObjectType::kBand) return;
  text("FONTFACE", "Arial");
  number("FONTSIZE", 10);
  number("FONTSTYLE", 0);
  for (const char* f : {"PENRED", "PENGREEN", "PENBLUE"}) number(f, 0);
  for (const char* f : {"FILLRED", "FILLGREEN", "FILLBLUE"}) number(f, 255);
  number("PENSIZE", 1);
  number("PENPAT", 8);
  number("FILLPAT", 0);
  number("MODE", 1);
}

}  // namespace

std::optional<size_t> header_record(const Layout& layout) {
  for (size_t r = 0; r < layout.records().size(); ++r)
    if (runs_here(layout, r) && type_of(layout, r) == static_cast<int>(ObjectType::kHeader)) return r;
  return std::nullopt;
}

void set_label_columns(Layout& layout, int columns, double width, double gap) {
  std::optional<size_t> header = header_record(layout);
  if (!header) return;
  layout.set_number(*header, "VPOS", columns);
  layout.set_number(*header, "WIDTH", width);
  layout.set_number(*header, "HPOS", gap);
}

std::optional<size_t> band_of(const Layout& layout, size_t record) {
  std::vector<BandPlace> places = band_places(layout);
  const BandPlace* place = band_at(places, layout.number(record, "VPOS"));
  if (place == nullptr) return std::nullopt;
  return place->record;
}

double top_in_band(const Layout& layout, size_t record) {
  std::optional<size_t> band = band_of(layout, record);
  if (!band) return 0;
  for (const BandPlace& p : band_places(layout))
    if (p.record == *band) return layout.number(record, "VPOS") - p.top;
  return 0;
}

size_t add_band(Layout& layout, BandCode code, double height, const std::string& group_key) {
  size_t at = layout.records().size();
  bool found_place = false;
  for (size_t r = 0; r < layout.records().size() && !found_place; ++r) {
    if (!runs_here(layout, r) || type_of(layout, r) != static_cast<int>(ObjectType::kBand)) continue;
    BandCode other = static_cast<BandCode>(std::lround(layout.number(r, "OBJCODE")));
    // A new group is the innermost: its header after the other headers, its footer before
    // the other footers.
    bool before = code == BandCode::kGroupFooter ? band_rank(other) >= band_rank(code)
                                                  : band_rank(other) > band_rank(code);
    if (before) found_place = true;
    at = before ? r : r + 1;
  }
  std::vector<Placement> before = placements(layout);
  size_t record = layout.insert_record(at);
  set_defaults(layout, record, ObjectType::kBand);
  layout.set_number(record, "OBJCODE", static_cast<int>(code));
  layout.set_number(record, "HEIGHT", height);
  if (!group_key.empty()) layout.set_text(record, "EXPR", group_key);
  put_back(layout, before, [&](size_t r) { return r >= record ? r + 1 : r; });
  return record;
}

void remove_band(Layout& layout, size_t band_record) {
  std::vector<size_t> doomed;
  for (size_t r = 0; r < layout.records().size(); ++r)
    if (placed_object(layout, r) && band_of(layout, r) == band_record) doomed.push_back(r);
  doomed.push_back(band_record);
  std::sort(doomed.rbegin(), doomed.rend());
  std::vector<Placement> before;
  for (const Placement& p : placements(layout))
    if (p.band != band_record) before.push_back(p);
  for (size_t r : doomed) layout.remove_record(r);
  put_back(layout, before, [&](size_t r) {
    return r - static_cast<size_t>(std::count_if(doomed.begin(), doomed.end(), [r](size_t d) { return d < r; }));
  });
}

void set_band_height(Layout& layout, size_t band_record, double height) {
  std::vector<Placement> before = placements(layout);
  layout.set_number(band_record, "HEIGHT", std::max(0.0, height));
  put_back(layout, before, [](size_t r) { return r; });
}

size_t add_object(Layout& layout, size_t band_record, ObjectType type, double left, double top, double width,
                  double height) {
  double band_top = 0;
  for (const BandPlace& p : band_places(layout))
    if (p.record == band_record) band_top = p.top;
  size_t r = layout.add_record();
  set_defaults(layout, r, type);
  layout.set_number(r, "HPOS", left);
  layout.set_number(r, "VPOS", band_top + top);
  layout.set_number(r, "WIDTH", width);
  layout.set_number(r, "HEIGHT", height);
  return r;
}

void remove_object(Layout& layout, size_t record) { layout.remove_record(record); }

void move_object(Layout& layout, size_t record, double dx, double dy) {
  std::optional<size_t> band = band_of(layout, record);
  double top = top_in_band(layout, record) + dy;
  double band_height = 0, band_top = 0;
  for (const BandPlace& p : band_places(layout))
    if (band && p.record == *band) {
      band_height = p.height;
      band_top = p.top;
    }
  top = std::clamp(top, 0.0, std::max(0.0, band_height - layout.number(record, "HEIGHT")));
  layout.set_number(record, "VPOS", band_top + top);
  layout.set_number(record, "HPOS", std::max(0.0, layout.number(record, "HPOS") + dx));
}

void resize_object(Layout& layout, size_t record, double width, double height) {
  layout.set_number(record, "WIDTH", std::max(0.0, width));
  layout.set_number(record, "HEIGHT", std::max(0.0, height));
}

size_t add_variable(Layout& layout, const std::string& name, const std::string& value, const std::string& initial,
                    TotalType total, int reset) {
  size_t r = layout.add_record();
  set_defaults(layout, r, ObjectType::kVariable);
  layout.set_text(r, "NAME", name);
  layout.set_text(r, "EXPR", value);
  layout.set_text(r, "TAG", initial);
  layout.set_number(r, "TOTALTYPE", static_cast<int>(total));
  layout.set_number(r, "RESETTOTAL", reset);
  return r;
}

}  // namespace runtime::report
