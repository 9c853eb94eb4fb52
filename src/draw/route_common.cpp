// Route-overlay helpers shared by the navigation displays.
#include "draw/route_common.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "draw/label_room.h"
#include "guidance/fms_state.h"

// Projects about (0, 0), the map centre. Returns false when the distance or either screen
// coordinate is not finite.
bool route_point(const RouteView& v, double lat, double lon, double& x, double& y) {
  if (!measure_from(v.lat, v.lon, lat, lon)) return false;
  map_distance_px = gc_distance_nm * map_px_per_nm;
  polar_to_screen(v.heading, gc_course_deg, 0, 0, map_distance_px, x, y);
  return std::isfinite(x) && std::isfinite(y);
}

void draw_route_label(GfxGraphics* g, const GfxFont* font, const GfxBrush* brush, double x, double y,
                      const FlightPlanWpt& w) {
  // The ident may fill its field without a terminator. %.*s copies at most that many characters,
  // and the extra byte holds the terminator.
  char text[sizeof w.ident + 1];
  std::snprintf(text, sizeof text, "%.*s", int(sizeof w.ident), w.ident);
  draw_text(g, font, brush, x, y, int32_t(sizeof text), text);
}

bool PlacedIdents::place(GfxGraphics* g, const GfxFont* font, double size, double x, double y, double px, double py,
                         int32_t i, const FlightPlanWpt& w) {
  char text[sizeof w.ident + 1];
  std::snprintf(text, sizeof text, "%.*s", int(sizeof w.ident), w.ident);
  // The whole buffer size is passed as the text length bound.
  const double width = text_width(g, font, int32_t(sizeof text), text);
  // A line of the font is about 1.2 of its size high; the other side mirrors the ident
  // about its point.
  MapTextBox b;
  // Mirroring: with point 100, x 110 and width 30, the other side starts at 60, so the box ends 10
  // left of the point. When neither side fits, nothing is recorded.
  if (!label_place(g, {x, 2 * px - x - width, y, py, width, 1.2 * size}, box, b)) return false;
  index.push_back(i);
  box.push_back(b);
  return true;
}

void PlacedIdents::keep_clear(const std::vector<MapTextBox>& boxes) {
  // Entries tagged -1 block later placements, but first() never reports them.
  index.insert(index.end(), boxes.size(), -1);
  box.insert(box.end(), boxes.begin(), boxes.end());
}

// The smallest plan index that got an ident, or -1 if none did.
int32_t PlacedIdents::first() const {
  int32_t f = -1;
  for (int32_t i : index)
    if (i >= 0 && (f < 0 || i < f)) f = i;
  return f;
}

// The box placed for plan record i, found by linear search; null when that record was not placed.
const MapTextBox* PlacedIdents::of(int32_t i) const {
  for (size_t k = 0; k < index.size(); ++k)
    if (index[k] == i) return &box[k];
  return nullptr;
}

PlacedIdents place_route_idents(GfxGraphics* g, const GfxFont* font, double size, const RouteView& v, double kx,
                                double ky, double dx, double dy, int32_t last, bool skip_repeats) {
  PlacedIdents out;
  walk_route(v, fpl_active, 0, last, false, [&](const RouteStop& s) {
    if (skip_repeats && repeats_active_fix(s.index)) return;
    // Truncated to whole world units before the dx, dy offset is added.
    const double x = std::trunc(s.x * kx), y = std::trunc(s.y * ky);
    out.place(g, font, size, x + dx, y + dy, x, y, s.index, s.w);
  });
  return out;
}

bool repeats_active_fix(int32_t index) {
  // The active fix itself, or an index outside the plan, never counts as a repeat.
  if (index == fpl_active_index || !fpl_valid_index(fpl_active_index, fpl_active_last) ||
      !fpl_valid_index(index, fpl_active_last))
    return false;
  const FlightPlanWpt& a = fpl_active[fpl_active_index];
  const FlightPlanWpt& w = fpl_active[index];
  // A repeat has the same ident and lies within 1e-6 degrees of the active fix on both axes.
  return std::strcmp(a.ident, w.ident) == 0 && std::fabs(a.lat - w.lat) < 1e-6 && std::fabs(a.lon - w.lon) < 1e-6;
}

// s holds x1, y1, x2, y2.
void route_line(GfxGraphics* g, const GfxPen* pen, const double* s) { draw_line_d(g, pen, s[0], s[1], s[2], s[3]); }

bool intercept_end(const RouteView& v, const FlightPlanWpt& w, double& x, double& y) {
  double qlat, qlon, dist, course;
  // Adding magvar turns the magnetic intercept course into a true course for the 200 NM leg.
  compute_dest_point(w.lat, w.lon, wrap360(w.intc_course + magvar), 200, qlat, qlon);
  compute_gc_distance_course(w.lat, w.lon, qlat, qlon, dist, course);
  gc_distance_nm = dist;
  gc_course_deg = course;
  // x, y is the 200 NM leg as an offset from the map centre along the course, not a position about
  // the reference point.
  polar_to_screen(v.heading, course, 0, 0, 200 * map_px_per_nm, x, y);
  return std::isfinite(x) && std::isfinite(y);
}

const RwyRecord* block_runway(int32_t block, int32_t index) {
  if (block < 1 || block >= apt_block_slots) return nullptr;
  const AptBlock& a = apt_blocks[block];
  // Valid runways run from 1 to the smaller of rwy_count and apt_rwy_limit; valid blocks run from
  // 1 to apt_block_slots - 1.
  if (index < 1 || index > a.rwy_count || index > apt_rwy_limit) return nullptr;
  return &a.rwys[index];
}

namespace {

bool place(const RouteView& v, double lat, double lon, double* out) {
  return route_point(v, lat, lon, out[0], out[1]);
}

// out receives start x, y, then end x, y; returns false if either point fails.
bool segment(const RouteView& v, double lat, double lon, double course, double dist, double* out) {
  double elat, elon;
  compute_dest_point(lat, lon, course, dist, elat, elon);
  if (!place(v, lat, lon, out)) return false;
  return route_point(v, elat, elon, out[2], out[3]);
}

}  // namespace

bool runway_lines(const RouteView& v, const RwyRecord& r, RunwayLines& out) {
  // Runways 100 NM or more from the reference are not drawn.
  if (!measure_from(v.lat, v.lon, r.lat, r.lon) || !(gc_distance_nm < 100)) return false;
  const double L = r.length_ft / 5280.0;
  const double H = r.heading + magvar;
  double alat, alon, clat, clon, elat, elon, glat, glon;
  compute_dest_point(r.lat, r.lon, wrap360(H), 0.7 * L, alat, alon);
  compute_dest_point(r.lat, r.lon, wrap360(H - 180), 0.2 * L, clat, clon);
  compute_dest_point(r.lat, r.lon, wrap360(H - 90), 0.5, elat, elon);
  compute_dest_point(r.lat, r.lon, wrap360(H + 90), 0.5, glat, glon);
  // The && chain stops at the first failure, leaving the later lines of out unset.
  return segment(v, r.lat, r.lon, wrap360(H), L, out.centre) && segment(v, alat, alon, wrap360(H), 18, out.far_end) &&
         segment(v, clat, clon, wrap360(H - 180), 18, out.approach) &&
         segment(v, elat, elon, wrap360(H), L, out.side_a) && segment(v, glat, glon, wrap360(H), L, out.side_b);
}
