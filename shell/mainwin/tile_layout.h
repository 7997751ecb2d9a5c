// Where the main window's tiles stand: three columns by position code, the help tile at the
// bottom centre, the exit tile at the help tile's height. Pure geometry, no widgets.
#pragma once

#include <vector>

namespace zarn::mainwin {

// Position codes: 1 to 16 the left column, 17 to 31 the middle one, 32 the help tile at the
// bottom centre, 33 to 43 the right column.
enum class Column { kLeft, kMiddle, kHelp, kRight };
Column column_of(int win_porad);

struct TileSize {
  int width = 0;
  int height = 0;
};
// 235 x 50 with pictures, 190 x 40 without.
TileSize tile_size(bool picture_mode);

struct LayoutInput {
  int width = 0;   // the window's inner size
  int height = 0;
  bool picture_mode = false;
  bool header_picture = false;  // "menu_zahlavie" above the tiles
  // The position codes of the tiles to place, in position order; the last one is the exit tile.
  std::vector<int> orders;
  // The most allowed tiles in one column (counted over the allowed modules).
  int largest_column = 0;
};

struct TilePlace {
  int order = 0;
  int x = 0;
  int y = 0;
  int row = -1;  // the row in its column (-1: the help tile and the exit tile at the bottom)
  bool red = false;
};

struct Layout {
  TileSize size;
  int top = 0;    // the top offset of the columns
  int pitch = 0;  // row pitch
  std::vector<TilePlace> tiles;
  // The columns' rows (with their empty rows) would have run past the bottom row at the
  // computed pitch: the pitch was narrowed so that every tile stays visible.
  bool narrowed = false;
};

Layout lay_out_tiles(const LayoutInput& in);

// x of a tile of `order` in a window `width` wide (the help tile centred).
int column_x(int order, int width, TileSize size);

}  // namespace zarn::mainwin
