// Room for a map label beside its marker.
#include "draw/label_room.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// How far a label may stand above or below its marker's row, in label heights.
constexpr double LABEL_REACH = 0.75;

}  // namespace

// Finds room for a map label that overlaps no text already placed. Under boxes_meet, two boxes
// meet only when their interiors share area on both axes, so boxes that merely touch do not meet.
// label_place keeps a label in its own place when that is clear, and otherwise calls label_room.
// label_room tries vertical moves on the label's own side and then on its mirrored side, smallest
// move first. It takes the first box that stays within the band about the marker's row, meets
// nothing and lies wholly inside the view.
bool boxes_meet(const MapTextBox& a, const MapTextBox& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool meets_any(const MapTextBox& b, std::span<const MapTextBox> taken) {
  return std::any_of(taken.begin(), taken.end(), [&](const MapTextBox& o) { return boxes_meet(b, o); });
}

bool label_place(GfxGraphics* g, const LabelSpot& spot, std::span<const MapTextBox> taken, MapTextBox& out) {
  const MapTextBox at{spot.lx, spot.top, spot.lx + std::fabs(spot.width), spot.top + std::fabs(spot.height)};
  if (meets_any(at, taken)) return label_room(g, spot, taken, out);
  out = at;
  return true;
}

bool label_room(GfxGraphics* g, const LabelSpot& spot, std::span<const MapTextBox> taken, MapTextBox& out) {
  const double width = std::fabs(spot.width), height = std::fabs(spot.height);
  const double reach = LABEL_REACH * height;
  // The marker's row, widened to reach the label's own place where that stands further off.
  const double low = std::min(spot.marker_y - reach, spot.top + height);
  const double high = std::max(spot.marker_y + reach, spot.top);
  auto box_at = [&](double x, double dy) { return MapTextBox{x, spot.top + dy, x + width, spot.top + dy + height}; };
  auto clear = [&](const MapTextBox& b) {
    return b.y1 >= low && b.y0 <= high && !meets_any(b, taken) &&
           gfx_rect_view(g, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0) == GFX_VIEW_WITHIN;
  };
  for (double x : {spot.lx, spot.other_lx}) {
    const MapTextBox at = box_at(x, 0);
    std::vector<double> moves = {0.0};
    for (const MapTextBox& o : taken)
      if (o.x0 < at.x1 && at.x0 < o.x1) moves.insert(moves.end(), {o.y0 - at.y1, o.y1 - at.y0});
    for (int32_t q = 1; q <= 4; ++q) moves.insert(moves.end(), {q * reach / 4, -q * reach / 4});
    // The stable sort keeps 0 first, and among moves of equal size keeps the text-derived moves
    // ahead of the quarter steps.
    std::stable_sort(moves.begin(), moves.end(), [](double p, double q) { return std::fabs(p) < std::fabs(q); });
    for (double dy : moves) {
      const MapTextBox b = box_at(x, dy);
      if (!clear(b)) continue;
      out = b;
      return true;
    }
  }
  return false;
}
