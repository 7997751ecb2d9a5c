#include "shell/mainwin/tile_layout.h"

#include <algorithm>
#include <array>

namespace zarn::mainwin {
namespace {

constexpr int kSideMargin = 15;
constexpr int kBottomMargin = 20;
// A tile whose order is above its column's mark follows an empty row.
constexpr std::array<int, 4> kEmptyRowAbove = {8, 24, 0, 40};  // left, middle, help, right

int index_of(Column c) { return static_cast<int>(c); }

// Rows of every tile in its column (the help tile and the last tile get none).
std::vector<int> column_rows(const std::vector<int>& orders, bool empty_rows, int& most_rows) {
  std::array<int, 4> next{}, held{};
  std::vector<int> rows(orders.size(), -1);
  for (std::size_t i = 0; i + 1 < orders.size(); ++i) {
    const Column c = column_of(orders[i]);
    if (c == Column::kHelp) continue;
    const int k = index_of(c);
    if (empty_rows && orders[i] > kEmptyRowAbove[k] && held[k] > 0) ++next[k];
    rows[i] = next[k]++;
    ++held[k];
  }
  most_rows = *std::max_element(next.begin(), next.end());
  return rows;
}

}  // namespace

Column column_of(int win_porad) {
  if (win_porad <= 16) return Column::kLeft;
  if (win_porad <= 31) return Column::kMiddle;
  if (win_porad == 32) return Column::kHelp;
  return Column::kRight;
}

TileSize tile_size(bool picture_mode) { return picture_mode ? TileSize{235, 50} : TileSize{190, 40}; }

int column_x(int order, int width, TileSize size) {
  switch (column_of(order)) {
    case Column::kLeft: return kSideMargin;
    case Column::kMiddle:
    case Column::kHelp: return (width - size.width) / 2;
    case Column::kRight: return width - kSideMargin - size.width;
  }
  return kSideMargin;
}

Layout lay_out_tiles(const LayoutInput& in) {
  Layout out;
  out.size = tile_size(in.picture_mode);
  const TileSize s = out.size;
  out.top = in.header_picture ? 95 : 10;
  const int cap = in.picture_mode ? (in.header_picture ? 55 : 60) : 50;
  out.pitch = std::max(48, std::min(cap, (in.height - 10 - out.top) / (in.largest_column + 1)));
  const int bottom_y = in.height - kBottomMargin - s.height;

  // The empty rows may make a column longer than the pitch was reckoned for (the pitch counts
  // tiles, not rows): the pitch narrows until the column's last tile ends above the bottom row,
  // and when the tiles would then overlap, the empty rows go first.
  int most_rows = 0;
  std::vector<int> rows = column_rows(in.orders, true, most_rows);
  const auto fits = [&](int pitch, int n) { return n <= 1 || out.top + (n - 1) * pitch + s.height <= bottom_y - 2; };
  if (!fits(out.pitch, most_rows)) {
    out.narrowed = true;
    const auto pitch_for = [&](int n) { return (bottom_y - 2 - s.height - out.top) / std::max(1, n - 1); };
    out.pitch = pitch_for(most_rows);
    if (out.pitch < s.height) {
      rows = column_rows(in.orders, false, most_rows);
      out.pitch = pitch_for(most_rows);
    }
  }

  const bool has_help = std::find(in.orders.begin(), in.orders.end(), 32) != in.orders.end();
  int left_end = 0;
  for (std::size_t i = 0; i < in.orders.size(); ++i) {
    TilePlace p;
    p.order = in.orders[i];
    p.row = rows[i];
    p.x = column_x(p.order, in.width, s);
    p.y = p.row >= 0 ? out.top + p.row * out.pitch : bottom_y;
    if (p.row >= 0 && column_of(p.order) == Column::kLeft) left_end = std::max(left_end, p.y + s.height);
    out.tiles.push_back(p);
  }
  if (out.tiles.empty()) return out;
  // The help tile moves to the left edge when the left column leaves room for it there.
  if (has_help && in.picture_mode && left_end < bottom_y)
    for (TilePlace& p : out.tiles)
      if (p.order == 32 && &p != &out.tiles.back()) p.x = kSideMargin;
  TilePlace& last = out.tiles.back();
  last.row = -1;
  last.y = bottom_y;
  last.red = true;
  return out;
}

}  // namespace zarn::mainwin
