// The colour scheme publics fr01rgb .. fr13rgb and tl_ciara, with the per-user overrides of the
// workspace file "zarncolw.txt".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/disk/disk.h"
#include "shell/util/variables.h"

namespace zarn {

inline constexpr int kColourPublics = 13;

// A colour as the run time numbers it: red + 256 * green + 65536 * blue.
constexpr double rgb(int red, int green, int blue) { return red + 256.0 * green + 65536.0 * blue; }

// The colour value of an override line's value text: "RGB(r,g,b)" with 0..255 each, or a
// plain colour number. Nothing for anything else.
std::optional<double> parse_colour(std::string_view value);

// Releases and recreates the colour publics with their defaults, then applies the override
// file in the workspace directory pathik4 when it exists and can be read.
void dajrgb(Variables& vars, const runtime::disk::Disk& disk, const std::string& pathik4,
            bool dark = false);

}  // namespace zarn
