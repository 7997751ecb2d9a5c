// The settings file "zarntxtw.par": keyed lines of the installation (in the system directory)
// and of a workspace (its own window geometry).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn::startup {

inline constexpr std::string_view kZarntxtw = "zarntxtw.par";

// The values of the keys this program knows; a key that is absent stays unset. For a repeated
// key the last line wins (SCRN: is kept per line, the workspace takes its first).
struct Zarntxtw {
  std::optional<std::string> dsky, priv, fi07, work, auid, afrm, awrk, akcf, uctf, exuc, roky;
  bool arfi = false;
  std::vector<std::string> scrn;  // every SCRN: value in file order
};

// Lines are read up to 100 characters with trailing blanks removed.
Zarntxtw parse_zarntxtw(std::string_view text);

// The window geometry of a SCRN: value: width and height, and where the left and top corner
// goes. A value without a comma gives nothing.
struct Geometry {
  std::optional<int> width, height, left, top;
  bool centre = false;  // centre first; left and top then move the window
};
std::optional<Geometry> parse_scrn(std::string_view value);

}  // namespace zarn::startup
