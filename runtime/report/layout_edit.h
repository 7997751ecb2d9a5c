// Changes to a layout as the designer and the generators make them. Positions of objects are
// stored counting the bands above them (layout_fields.h), so every change of a band's height
// or of the bands themselves moves the objects below it with their bands; positions given
// here are inside the object's band. New records get the defaults a fresh object has (Arial
// 10, black pen, transparent), everything else of a record is left as it was.
#pragma once

#include <optional>
#include <string>

#include "runtime/report/layout.h"
#include "runtime/report/layout_fields.h"

namespace runtime::report {

// A band in its place among the bands (a group header after the other group headers, its
// footer before the other footers); gives its record.
size_t add_band(Layout& layout, BandCode code, double height, const std::string& group_key = {});
void remove_band(Layout& layout, size_t band_record);  // with its objects
void set_band_height(Layout& layout, size_t band_record, double height);

size_t add_object(Layout& layout, size_t band_record, ObjectType type, double left, double top, double width,
                  double height);
void remove_object(Layout& layout, size_t record);
// Moves by (dx, dy) inside its band (kept inside it), or resizes.
void move_object(Layout& layout, size_t record, double dx, double dy);
void resize_object(Layout& layout, size_t record, double width, double height);

size_t add_variable(Layout& layout, const std::string& name, const std::string& value, const std::string& initial,
                    TotalType total, int reset);

// The header record, which holds the layout's own settings (nullopt: the layout has none), and
// the labels across the page kept there: how many, each how wide, the gap between them (a
// layout without a header is left as it is).
std::optional<size_t> header_record(const Layout& layout);
void set_label_columns(Layout& layout, int columns, double width, double gap);

// The band record an object lies in, and its top inside that band.
std::optional<size_t> band_of(const Layout& layout, size_t record);
double top_in_band(const Layout& layout, size_t record);

}  // namespace runtime::report
