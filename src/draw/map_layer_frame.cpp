// What the map layers share.
#include "draw/map_layer_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "flightplan/flight_plan.h"
#include "draw/ink_reach.h"
#include "draw/label_room.h"
#include "draw/map_symbols.h"
#include "guidance/fms_state.h"


// Holds what the point map layers share: near-list refreshing, frame and view builders, label
// sizing and placement, a cache of great-circle measurements, and an owner for drawing objects.
// draw_point_layer ties these together. It takes a view from self_framed_view or
// caller_framed_view and measures each record with measure_from, which leaves its result in
// gc_distance_nm and gc_course_deg. It then projects the record with map_px_per_nm, draws its
// symbol and places its label through draw_layer_label. refresh_near_lists keeps each list pair
// centred near the point the caller gives.
const NearListPair NEAR_AIRPORT_LISTS{&near_airports_wide_centre, &near_airports_centre, build_near_airports,
                                      build_near_airports_close};
const NearListPair NEAR_NAVAID_LISTS{&near_navaids_wide_centre, &near_navaids_centre, build_near_navaids,
                                     build_near_navaids_close};
const NearListPair NEAR_AIRWAY_FIX_LISTS{&near_airway_fixes_wide_centre, &near_airway_fixes_centre,
                                         build_near_airway_fixes, build_near_airway_fixes_close};

namespace {

bool usable_position(double lat, double lon) {
  // NaN and out-of-range coordinates both fail, so a centre that was never set counts as unusable.
  return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90.0 && std::fabs(lon) <= 180.0;
}

// Whether a list built around `centre` is older than `limit` NM from the point.
bool list_stale(const NavPoint& centre, double lat, double lon, double limit) {
  // A list whose centre is unusable is always stale, so the first call builds it.
  if (!usable_position(centre.lat, centre.lon)) return true;
  // Writes the distance into the shared map_distance_px and the course into gc_course_deg.
  compute_gc_distance_course(lat, lon, centre.lat, centre.lon, map_distance_px, gc_course_deg);
  // A NaN distance fails the test and counts as stale.
  return !(map_distance_px <= limit);
}

}  // namespace

// Starts from the present position and returns true only when a waypoint replaces it. The waypoint
// is plan_center_index when that is at least 1 and valid, else the active index. If
// fpl_placed_from gives a negative index, the present position stays.
bool plan_centre_point(bool plan_mode, double& lat, double& lon) {
  lat = present_lat;
  lon = present_lon;
  if (!plan_mode || !fpl_valid_index(fpl_active_index, fpl_active_last)) return false;
  int32_t k = fpl_active_index;
  if (plan_center_index >= 1 && fpl_valid_index(plan_center_index, fpl_active_last)) k = plan_center_index;
  k = fpl_placed_from(fpl_active, fpl_active_last, k);
  if (k < 0) return false;
  lat = fpl_active[k].lat;
  lon = fpl_active[k].lon;
  return true;
}

void active_or_present_point(bool use_active, double& lat, double& lon) {
  lat = present_lat;
  lon = present_lon;
  // Like plan_centre_point, but always uses the active waypoint and ignores plan_center_index.
  if (!use_active || !fpl_valid_index(fpl_active_index, fpl_active_last)) return;
  const int32_t k = fpl_placed_from(fpl_active, fpl_active_last, fpl_active_index);
  if (k < 0) return;
  lat = fpl_active[k].lat;
  lon = fpl_active[k].lon;
}

void refresh_near_lists(const NearListPair& lists, double refresh_lat, double refresh_lon, double close_lat,
                        double close_lon, double build_lat, double build_lon) {
  // Each list is checked against its own point and its own distance limit, and both are rebuilt
  // around the build point.
  if (list_stale(*lists.wide_centre, refresh_lat, refresh_lon, NEAR_WIDE_REFRESH_NM))
    lists.build_wide(build_lat, build_lon);
  if (list_stale(*lists.close_centre, close_lat, close_lon, NEAR_CLOSE_REFRESH_NM))
    lists.build_close(build_lat, build_lon);
}

LayerFrame scaled_layer_frame(GfxGraphics* g, const GaugeSurface* ctx, DesignCanvas canvas, double cx, double cy) {
  LayerFrame f;
  // With no surface, the transform is reset and the frame is left at its defaults.
  if (!ctx) {
    gfx_reset_transform(g);
    return f;
  }
  f.ok = set_scaled_frame(g, ctx->width, ctx->height, canvas, cx, cy, f.kx, f.ky);
  return f;
}

LayerFrame half_layer_frame(GfxGraphics* g, const GaugeSurface* ctx, double cx, double cy, double radius,
                            double range) {
  LayerFrame f;
  gfx_reset_transform(g);
  if (!ctx || ctx->width <= 0 || ctx->height <= 0) return f;
  // Drawing runs at half scale, so the scales double to make up for it. A surface exactly the
  // canvas size gets kx 2, which still maps one design unit to one pixel.
  gfx_scale(g, 0.5, 0.5, GFX_PREPEND);
  f.kx = 2.0 * ctx->width / CANVAS_P1000_MFD.width;
  f.ky = 2.0 * ctx->height / CANVAS_P1000_MFD.height;
  // Labels by the smaller scale, as the display's own texts: one height on any gauge's shape.
  f.klabel = f.kx < f.ky ? f.kx : f.ky;
  f.x0 = cx;
  f.y0 = cy;
  // For example, a radius of 200 with a range of 50 gives 4 px per NM.
  map_px_per_nm = radius / range;
  f.ok = true;
  return f;
}

LayerFrame image_size_frame(const GaugeSurface* size, DesignCanvas canvas) {
  LayerFrame f;
  if (!size || size->width <= 0 || size->height <= 0) return f;
  // Both scales divide the same sum of width and height, each by its own canvas dimension.
  double sum = double(size->width) + double(size->height);
  f.kx = sum / canvas.width;
  f.ky = sum / canvas.height;
  f.ok = true;
  return f;
}

void restore_p1000_scale(GfxGraphics* g, const GaugeSurface* ctx) {
  if (ctx)
    set_canvas_scale(g, ctx->width, ctx->height, CANVAS_P1000_MFD);
  else
    gfx_reset_transform(g);
}

// Plan view 1 draws north up.
double p1000_map_heading() { return p1000_plan_view == 1 ? 0.0 : map_heading; }

namespace {

// The ident as a label shows it.
void label_text(const char* ident, bool cut_to_5, char (&text)[nav_ident_size + 1]) {
  // strnlen stops at nav_ident_size even without a terminator, and the buffer has room for one
  // more character. With cut_to_5, the ident "ABCDEFG" becomes "ABCDE".
  size_t n = strnlen(ident, nav_ident_size);
  if (cut_to_5 && n > 5) n = 5;
  std::memcpy(text, ident, n);
  text[n] = '\0';
}

}  // namespace

void draw_map_label(GfxGraphics* g, const GfxFont* font, const GfxBrush* brush, double x, double y,
                    const char* ident, bool cut_to_5) {
  char text[nav_ident_size + 1];
  label_text(ident, cut_to_5, text);
  draw_text(g, font, brush, x, y, MAP_LABEL_CAPACITY, text);
}

MapTextBox map_label_box(GfxGraphics* g, const GfxFont* font, double x, double y, double size, const char* ident,
                         bool cut_to_5) {
  char text[nav_ident_size + 1];
  label_text(ident, cut_to_5, text);
  // A line of the font is about 1.2 of its size high.
  return {x, y, x + text_width(g, font, MAP_LABEL_CAPACITY, text), y + 1.2 * size};
}

void draw_layer_label(GfxGraphics* g, const GfxFont* font, const GfxBrush* brush, double size, double x, double y,
                      double mx, double my, const char* ident, bool cut_to_5, std::span<const MapTextBox> keep_clear,
                      std::vector<MapTextBox>* labels) {
  // Nothing to keep clear of and no box wanted: no text to measure.
  if (keep_clear.empty() && !labels) return draw_map_label(g, font, brush, x, y, ident, cut_to_5);
  MapTextBox box = map_label_box(g, font, x, y, size, ident, cut_to_5);
  // Its other side mirrors it about the point.
  const double w = box.x1 - box.x0;
  // The other side's left edge mirrors the label about mx. A marker at 100 with a label at 108 and
  // width 20 gives 72, which ends 8 left of the marker. If no place is found, the label is neither
  // drawn nor recorded.
  if (!label_place(g, {x, 2 * mx - x - w, y, my, w, box.y1 - box.y0}, keep_clear, box)) return;
  draw_map_label(g, font, brush, box.x0, box.y0, ident, cut_to_5);
  // The box is recorded so that later labels can keep clear of it.
  if (labels) labels->push_back(box);
}

std::vector<MapTextBox> boxes_in_frame(std::span<const MapTextBox> design, const LayerFrame& f) {
  std::vector<MapTextBox> out;
  // Scales the boxes only, with no shift, so they stay about the same origin.
  for (const MapTextBox& b : design) out.push_back({b.x0 * f.kx, b.y0 * f.ky, b.x1 * f.kx, b.y1 * f.ky});
  return out;
}

// NaN, zero and negative ranges fail.
bool range_within(double range, double limit) { return std::isfinite(range) && range > 0.0 && range <= limit; }

namespace {

// Measurements kept by the four values they were measured from: every map display of a
// frame measures the same points from the same reference. One entry a slot.
struct KeptMeasure {
  uint64_t from[4];  // the bits of ref_lat, ref_lon, lat, lon (NaN bits: none yet)
  double nm, course;
};
// A power of two, so masking the hash selects a slot.
constexpr size_t MEASURE_SLOTS = size_t(1) << 14;
std::vector<KeptMeasure> kept_measures;

// The slot of the measurement from these values, their bits into `from`.
KeptMeasure& measure_slot(double ref_lat, double ref_lon, double lat, double lon, uint64_t (&from)[4]) {
  const double values[4] = {ref_lat, ref_lon, lat, lon};
  std::memcpy(from, values, sizeof from);
  // The table is built on first use with every from-bit set. This is a NaN pattern that no finite
  // input can match, and only finite inputs reach the table.
  if (kept_measures.empty()) kept_measures.assign(MEASURE_SLOTS, KeptMeasure{{~0ull, ~0ull, ~0ull, ~0ull}, NAN, NAN});
  // One entry per slot: a measurement that hashes to the same slot replaces the one kept there.
  return kept_measures[values_hash(values, 4, 0) & (MEASURE_SLOTS - 1)];
}

}  // namespace

// Hashes the bit patterns rather than the values, so 0.0 and -0.0 hash to different slots.
uint64_t values_hash(const double* values, size_t n, uint64_t seed) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  auto mix = [&h](uint64_t w) { h = (h ^ w) * 0xBF58476D1CE4E5B9ull, h ^= h >> 31; };
  mix(seed);
  for (size_t i = 0; i < n; ++i) {
    uint64_t w;
    std::memcpy(&w, &values[i], sizeof w);
    mix(w);
  }
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 29);
}

// Only prefetches both ends of the slot and computes nothing, although the first call still builds
// the table.
void measure_ahead(double ref_lat, double ref_lon, double lat, double lon) {
  uint64_t from[4];
  const KeptMeasure& k = measure_slot(ref_lat, ref_lon, lat, lon, from);
  __builtin_prefetch(&k);
  __builtin_prefetch(reinterpret_cast<const char*>(&k) + sizeof k - 1);
}

namespace {

// The distance routine would measure a position that is not finite as 0 NM.
bool measurable(double ref_lat, double ref_lon, double lat, double lon) {
  return std::isfinite(ref_lat) && std::isfinite(ref_lon) && std::isfinite(lat) && std::isfinite(lon);
}

}  // namespace

bool measure_afresh(double ref_lat, double ref_lon, double lat, double lon) {
  if (!measurable(ref_lat, ref_lon, lat, lon)) return false;
  // Always computes and never reads or fills the cache.
  compute_gc_distance_course(ref_lat, ref_lon, lat, lon, gc_distance_nm, gc_course_deg);
  return std::isfinite(gc_distance_nm) && std::isfinite(gc_course_deg);
}

bool measure_from(double ref_lat, double ref_lon, double lat, double lon) {
  if (!measurable(ref_lat, ref_lon, lat, lon)) return false;
  uint64_t from[4];
  KeptMeasure& k = measure_slot(ref_lat, ref_lon, lat, lon, from);
  // A hit needs all four bit patterns to match exactly. Otherwise the slot is measured again and
  // overwritten.
  if (std::memcmp(k.from, from, sizeof from) != 0) {
    compute_gc_distance_course(ref_lat, ref_lon, lat, lon, k.nm, k.course);
    std::memcpy(k.from, from, sizeof from);
  }
  gc_distance_nm = k.nm;
  gc_course_deg = k.course;
  // A non-finite result is still kept, and later hits return false too.
  return std::isfinite(gc_distance_nm) && std::isfinite(gc_course_deg);
}

LayerObjects::~LayerObjects() {
  for (int32_t i = 0; i < npens; ++i) gfx_pen_delete(pens[i]);
  for (int32_t i = 0; i < nbrushes; ++i) gfx_brush_delete(brushes[i]);
  for (int32_t i = 0; i < nfonts; ++i) gfx_font_delete(fonts[i]);
  for (int32_t i = 0; i < nfamilies; ++i) gfx_family_delete(families[i]);
  gfx_arrow_cap_delete(cap);
}

// Returns null when full, without creating anything.
GfxPen* LayerObjects::pen(uint32_t argb, double width, int32_t dash) {
  if (npens >= CAPACITY) return nullptr;
  GfxPen* p = gfx_pen_create(g, argb, width);
  if (p && dash != GFX_DASH_SOLID) gfx_pen_set_dash(g, p, dash);
  pens[npens++] = p;
  return p;
}

GfxBrush* LayerObjects::brush(uint32_t argb) {
  if (nbrushes >= CAPACITY) return nullptr;
  GfxBrush* b = gfx_brush_create(g, argb);
  brushes[nbrushes++] = b;
  return b;
}

GfxFont* LayerObjects::font(const char* family, double size_px, int32_t style) {
  // The family takes a slot as well, and stays alive until destruction with the font built on it.
  if (nfonts >= CAPACITY || nfamilies >= CAPACITY) return nullptr;
  GfxFontFamily* fam = gfx_family_create(g, family);
  families[nfamilies++] = fam;
  GfxFont* f = gfx_font_create(g, fam, size_px, style);
  fonts[nfonts++] = f;
  return f;
}

GfxPen* LayerObjects::arrow_pen(uint32_t argb, double width) {
  GfxPen* p = pen(argb, width);
  if (!p) return p;
  // The cap is made once and shared by every arrow pen of this object.
  if (!cap) cap = gfx_arrow_cap_create(g, 3, 3, true);
  gfx_pen_set_end_cap(g, p, cap);
  return p;
}

PointLayerView self_framed_view(GfxGraphics* g, const GaugeSurface* ctx, DesignCanvas canvas, double cx, double cy,
                                double range, bool plan_mode, bool north_up) {
  PointLayerView v;
  v.f = scaled_layer_frame(g, ctx, canvas, cx, cy);
  // The return value is ignored: outside plan mode, or without a usable waypoint, the reference is
  // the present position.
  plan_centre_point(plan_mode, v.ref_lat, v.ref_lon);
  v.heading = north_up ? 0.0 : map_heading;
  v.range = range;
  return v;
}

PointLayerView caller_framed_view(double kx, double ky, double ref_lat, double ref_lon, double heading_deg,
                                  double range) {
  PointLayerView v;
  v.f.kx = kx;
  v.f.ky = ky;
  // Always set usable; callers overwrite it where their own frame can fail.
  v.f.ok = true;
  v.ref_lat = ref_lat;
  v.ref_lon = ref_lon;
  v.heading = heading_deg;
  v.range = range;
  return v;
}

bool on_active_plan(const NavRecord& r, int32_t from) {
  if (!fpl_valid_index(fpl_active_index, fpl_active_last)) return false;
  const int32_t last = std::min(fpl_active_last, FPL_MAX_LAST);
  // Scans from max(from, 0) to the plan's last entry, capped at FPL_MAX_LAST. A match needs the
  // same ident within 0.02 degrees on both axes.
  for (int32_t i = std::max(from, 0); i <= last; ++i) {
    const FlightPlanWpt& w = fpl_active[i];
    // An airport's record stands on its reference point, a little off the list's.
    if (std::fabs(w.lat - r.lat) < 0.02 && std::fabs(w.lon - r.lon) < 0.02 &&
        std::strncmp(w.ident, r.ident, std::min(sizeof w.ident, sizeof r.ident)) == 0)
      return true;
  }
  return false;
}

void draw_point_layer(GfxGraphics* g, const PointLayerStyle& style, const PointLayerView& view,
                      const NavRecord* list, int32_t count) {
  const LayerFrame& f = view.f;
  LayerObjects obj(g);
  // The objects are made before the ok check so that obj frees them on either path.
  GfxFont* font = obj.font(FONT_ARIAL, style.label_size * f.label_scale(), GFX_FONT_BOLD);
  GfxBrush* brush = obj.brush(style.label_colour);
  bool rings = style.vor.code == SYMBOL_TWO_CIRCLES || style.other.code == SYMBOL_TWO_CIRCLES;
  GfxPen* ring_pen = rings ? obj.pen(style.ring_colour, f.kx) : nullptr;
  if (!f.ok) return;

  // For example, a range of 40 NM with no margin keeps records within 80 NM.
  double limit = 2.0 * view.range + view.margin;
  double label_px = style.label_size * f.label_scale();
  bool half_offset_set = false;  // the hex-lobe symbol sets the half pixel offset
  // Lists are counted from 1. The record MEASURE_AHEAD places ahead has its slot fetched early.
  for (int32_t i = 1; i <= count; ++i) {
    if (i + MEASURE_AHEAD <= count)
      measure_ahead(view.ref_lat, view.ref_lon, list[i + MEASURE_AHEAD].lat, list[i + MEASURE_AHEAD].lon);
    const NavRecord& r = list[i];
    bool vor = std::strcmp(r.type, "V") == 0;
    // Switched styles keep VORs only while vor_on is 1 and NDBs only while ndb_on is 1. Records of
    // any other type are skipped.
    if (style.switched) {
      bool ndb = std::strcmp(r.type, "N") == 0;
      if (!(vor && view.vor_on == 1) && !(ndb && view.ndb_on == 1)) continue;
    }
    if (!measure_from(view.ref_lat, view.ref_lon, r.lat, r.lon)) continue;
    // A NaN distance fails this test as well.
    if (!(gc_distance_nm <= limit)) continue;
    map_distance_px = gc_distance_nm * map_px_per_nm;
    double x, y;
    polar_to_screen(view.heading, gc_course_deg, f.x0, f.y0, map_distance_px, x, y);
    // Symbol point in world units.
    double px = (x + style.sx) * f.kx;
    double py = (y + style.sy) * f.ky;
    const PointSymbol& sym = vor ? style.vor : style.other;
    // Both rings are drawn only when the outer one reaches the image.
    if (sym.code == SYMBOL_TWO_CIRCLES) {
      if (ellipse_reaches_image(g, f.kx, px, py, 10 * f.kx, 10 * f.ky)) {
        draw_ellipse_d(g, ring_pen, px, py, 10 * f.kx, 10 * f.ky);
        draw_ellipse_d(g, ring_pen, px + 2 * f.kx, py + 2 * f.ky, 6 * f.kx, 6 * f.ky);
      }
    } else if (map_symbol_reaches_image(g, px, py, sym.code, f.kx, f.ky)) {
      draw_map_symbol(g, px, py, sym.code, -99, f.kx, f.ky, sym.colour, view.range);
    } else if (sym.code == SYMBOL_HEX_LOBES && !half_offset_set) {
      gfx_set_pixel_offset(g, GFX_PIXEL_OFFSET_HALF);  // what the symbol not drawn would have left
    }
    // Once a hex-lobe record has been seen, the half offset is not set again.
    if (sym.code == SYMBOL_HEX_LOBES) half_offset_set = true;
    size_t chars = strnlen(r.ident, nav_ident_size);
    double lx = style.lx + style.lx_per_char * double(chars);
    double ax = px, ay = py;
    // The label is then measured from the projected point rather than from the offset symbol
    // point.
    if (style.label_from_point) {
      ax -= style.sx * f.kx;
      ay -= style.sy * f.ky;
    }
    double tx = ax + lx * f.kx, ty = ay + style.ly * f.ky;
    // Records on the plan from route_labelled_from onward keep their symbols, but their labels are
    // left to the route.
    if (view.route_labelled_from >= 0 && on_active_plan(r, view.route_labelled_from)) continue;
    if (!text_reaches_image(g, label_px, tx, ty, int32_t(chars))) continue;
    // The marker passed for mirroring is the projected point, without the symbol offset.
    draw_layer_label(g, font, brush, label_px, tx, ty, px - style.sx * f.kx, py - style.sy * f.ky, r.ident, false,
                     view.keep_clear, view.labels);
  }
}
