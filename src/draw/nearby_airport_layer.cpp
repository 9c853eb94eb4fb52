// Nearby-airport map layer.
#include "draw/nearby_airport_layer.h"

#include <cstring>
#include <vector>

#include "draw/draw_toolkit.h"
#include "draw/ink_reach.h"
#include "draw/map_layer_frame.h"
#include "guidance/fms_state.h"
#include "module/display_state.h"

namespace {

constexpr uint32_t COLOUR_C17_CYAN = 0xFF18C2E7;

struct AirportMember {
  // Records beyond 2 × range + margin NM from the reference are skipped.
  double margin;
  bool glyph;                 // "*" text instead of a circle
  double sym_dx, sym_dy;      // circle box corner or glyph position
  double sym_w, sym_h;        // circle box size
  uint32_t colour;
  double pen_width;           // world units, times kx when pen_scaled
  bool pen_scaled;
  bool cut_to_5;
  double label_size;          // times kx
  double label_dx, label_dy;
  double label_dx_per_char;   // added times the whole ident's length
  // The first four members list fourteen values and keep this false. DU1000 and PROLINE4 set it
  // true, so they never label an airport of the active plan.
  bool route_labelled = false;  // the display's route labels the active plan's airports
};

// margin, glyph, symbol box (dx, dy, w, h), colour, pen width, pen times kx, cut to 5, label size, offset, per char
const AirportMember B737 = {10, false, -5, -5, 10, 10, COLOUR_BLUE, 4, false, true, 10, -3, -20, 0};
// The pen width scales with kx: 2 × kx. The MD-80 EHSI member uses this style too.
const AirportMember MD11 = {50, false, -4, -4, 8, 8, COLOUR_BLUE, 2, true, false, 10, 3, -14, 0};
const AirportMember P1000 = {10, false, -5, -5, 10, 10, COLOUR_BLUE, 4, false, true, 10, 2, -15, 0};
// A glyph member: its box size and pen width go unused, and no pen is made.
const AirportMember DU1000 = {50, true, -6, -8, 0, 0, COLOUR_MAGENTA, 0, false, false, 12, 4, -14, 0, true};
// With per-character -9, "ABCD" puts the label at 0 - 36 = -36 design units from the point, ending
// near it.
const AirportMember C17 = {10, false, -5, -5, 10, 10, COLOUR_C17_CYAN, 4, false, true, 10, 0, 2, -9};
const AirportMember PROLINE4 = {50, false, -3, -4, 10, 10, COLOUR_BLUE, 4, false, false, 10, 9, -6, 0, true};

// Glyph font size in design units, multiplied by kx.
constexpr double DU1000_GLYPH_SIZE = 17;

// One draw: refresh the lists, then plot the close list from the reference
// point. `f` gives the frame; map_px_per_nm is set.
void draw_airports(GfxGraphics* g, const AirportMember& m, const LayerFrame& f, double ref_lat, double ref_lon,
                   double heading_deg, double range, double refresh_lat, double refresh_lon, double build_lat,
                   double build_lon, std::vector<MapTextBox>* labels = nullptr, int32_t route_labelled_from = -1,
                   std::span<const MapTextBox> keep_clear = {}) {
  // Every pen, brush and font made below is released when obj leaves scope, including on the early
  // return.
  LayerObjects obj(g);
  GfxFont* label_font = obj.font(FONT_ARIAL, m.label_size * f.label_scale(), GFX_FONT_BOLD);
  GfxBrush* brush = obj.brush(m.colour);
  GfxFont* glyph_font = m.glyph ? obj.font(FONT_ARIAL, DU1000_GLYPH_SIZE * f.kx, GFX_FONT_BOLD) : nullptr;
  double pen_width = m.pen_scaled ? m.pen_width * f.kx : m.pen_width;
  // A glyph member draws text only, so it gets no pen.
  GfxPen* pen = m.glyph ? nullptr : obj.pen(m.colour, pen_width);
  // An unusable frame draws nothing and leaves the nearby lists as they were.
  if (!f.ok) return;

  refresh_near_lists(NEAR_AIRPORT_LISTS, refresh_lat, refresh_lon, refresh_lat, refresh_lon, build_lat, build_lon);

  // For a range of 40 and margin 10, airports beyond 90 NM are skipped.
  double limit = 2.0 * range + m.margin;
  int32_t count = near_airports_count < near_close_limit ? near_airports_count : near_close_limit;
  // Records run from 1 to count; slot 0 is not plotted.
  for (int32_t i = 1; i <= count; ++i) {
    // Requests the data for the record MEASURE_AHEAD places later. The bound keeps that read
    // inside the list.
    if (i + MEASURE_AHEAD <= count)
      measure_ahead(ref_lat, ref_lon, near_airports[i + MEASURE_AHEAD].lat, near_airports[i + MEASURE_AHEAD].lon);
    const NavRecord& r = near_airports[i];
    if (!measure_from(ref_lat, ref_lon, r.lat, r.lon)) continue;
    // Written as a negation so a NaN distance is also skipped.
    if (!(gc_distance_nm <= limit)) continue;
    // Stored in the shared global, which polar_to_screen's caller reads as the projected distance.
    map_distance_px = gc_distance_nm * map_px_per_nm;
    double x, y;
    polar_to_screen(heading_deg, gc_course_deg, f.x0, f.y0, map_distance_px, x, y);
    // World position of the projected point.
    double wx = x * f.kx, wy = y * f.ky;
    // The symbol's corner, or the glyph's position, offset from the projected point in design
    // units.
    double sx = wx + m.sym_dx * f.kx, sy = wy + m.sym_dy * f.ky;
    if (m.glyph) {
      // Skips symbols lying wholly off the image.
      if (text_reaches_image(g, DU1000_GLYPH_SIZE * f.kx, sx, sy, 1))
        draw_text(g, glyph_font, brush, sx, sy, MAP_LABEL_CAPACITY, "*");
    } else if (ellipse_reaches_image(g, pen_width, sx, sy, m.sym_w * f.kx, m.sym_h * f.ky)) {
      draw_ellipse_d(g, pen, sx, sy, m.sym_w * f.kx, m.sym_h * f.ky);
    }
    // Bounded by nav_ident_size so an ident that fills its field is still measured.
    size_t chars = strnlen(r.ident, nav_ident_size);
    double lx = m.label_dx + m.label_dx_per_char * double(chars);
    double tx = wx + lx * f.kx, ty = wy + m.label_dy * f.ky;
    // The symbol is already drawn; only the label is left to the route.
    if (m.route_labelled && on_active_plan(r)) continue;
    if (route_labelled_from >= 0 && on_active_plan(r, route_labelled_from)) continue;
    const double size = m.label_size * f.label_scale();
    // The cull check uses the ident's character count.
    if (!text_reaches_image(g, size, tx, ty, int32_t(chars))) continue;
    draw_layer_label(g, label_font, brush, size, tx, ty, wx, wy, r.ident, m.cut_to_5, keep_clear, labels);
  }
}

void draw_self_framed(const GaugeSurface* ctx, GfxGraphics* g, const AirportMember& m, DesignCanvas canvas,
                      double cx, double cy, double radius, double range, double heading_deg, bool plan_mode,
                      bool refresh_from_present, std::span<const MapTextBox> keep_clear = {},
                      int32_t route_labelled_from = -1) {
  LayerFrame f = scaled_layer_frame(g, ctx, canvas, cx, cy);
  map_px_per_nm = radius / range;
  double ref_lat, ref_lon;
  // The result is not needed: ref_lat and ref_lon fall back to the present position.
  plan_centre_point(plan_mode, ref_lat, ref_lon);
  double rlat = refresh_from_present ? present_lat : ref_lat;
  double rlon = refresh_from_present ? present_lon : ref_lon;
  // The boxes_in_frame temporary lives until this call returns, so the span stays valid
  // throughout.
  draw_airports(g, m, f, ref_lat, ref_lon, heading_deg, range, rlat, rlon, rlat, rlon, nullptr, route_labelled_from,
                boxes_in_frame(keep_clear, f));
}

}  // namespace

void draw_b737_nd_airports_layer(const GaugeSurface* ctx, GfxGraphics* g, std::span<const MapTextBox> route_idents,
                                 int32_t route_labelled_from) {
  if (nd_apt_on != 1 || !range_within(b737_nd_range, 160)) return;
  bool centred = b737_nd_mode == 6 || b737_nd_mode == 7;
  // Mode 7 draws north up; modes 7 and above use the plan-centre reference.
  draw_self_framed(ctx, g, B737, CANVAS_B737_ND, 122, centred ? 171 : 249, b737_nd_map_radius, b737_nd_range,
                   b737_nd_mode == 7 ? 0.0 : map_heading, b737_nd_mode >= 7, true, route_idents, route_labelled_from);
}

void draw_md11_nd_airports_layer(const GaugeSurface* ctx, GfxGraphics* g, std::span<const MapTextBox> route_idents) {
  // Unlike the navaid member, the limit is 160 in both modes.
  if (md11_nd_apt_on != 1 || !range_within(md11_nd_range, 160)) return;
  bool plan = md11_nd_mode == 2;
  draw_self_framed(ctx, g, MD11, CANVAS_MD11_ND, md11_nd_center_x, md11_nd_center_y, md11_nd_map_radius,
                   md11_nd_range, plan ? 0.0 : map_heading, plan, false, route_idents);
}

void draw_md80_ehsi_airports_layer(const GaugeSurface* ctx, GfxGraphics* g) {
  if (md80_ehsi_apt_on != 1 || !range_within(md80_ehsi_range, 160)) return;
  bool plan = md80_ehsi_mode == 2;
  draw_self_framed(ctx, g, MD11, CANVAS_MD80_EHSI, md80_ehsi_center_x, md80_ehsi_center_y, md80_ehsi_map_radius,
                   md80_ehsi_range, plan ? 0.0 : map_heading, plan, false);
}

void draw_p1000_mfd_airports_layer(const GaugeSurface* ctx, GfxGraphics* g) {
  if (p1000_show_airports != 1 || !range_within(p1000_mfd_range, 80)) return;
  LayerFrame f = half_layer_frame(g, ctx, p1000_map_cx, p1000_map_cy, p1000_map_radius,
                                  p1000_mfd_range);
  double ref_lat, ref_lon;
  active_or_present_point(p1000_plan_view != 0, ref_lat, ref_lon);
  // Refreshed by the reference point, but built around the present position.
  draw_airports(g, P1000, f, ref_lat, ref_lon, p1000_map_heading(), p1000_mfd_range, ref_lat, ref_lon, present_lat,
                present_lon);
  restore_p1000_scale(g, ctx);
}

void draw_du1000_ehsi_airports_layer(GfxGraphics* g, double ref_lat, double ref_lon, double px_per_nm, double kx,
                                     double ky, double range_nm, double heading_deg,
                                     std::span<const MapTextBox> keep_clear) {
  if (du1000_show_apt != 1 || !range_within(range_nm, 120)) return;
  map_px_per_nm = px_per_nm;
  // The projection centre stays at (0, 0), as the caller framed it.
  LayerFrame f;
  f.kx = kx;
  f.ky = ky;
  f.ok = true;
  draw_airports(g, DU1000, f, ref_lat, ref_lon, heading_deg, range_nm, ref_lat, ref_lon, ref_lat, ref_lon, nullptr,
                -1, keep_clear);
}

void draw_c17_mfd_airports_layer(const GaugeSurface*, GfxGraphics* g, double kx, double ky, double ref_lat,
                                 double ref_lon, double heading_deg, bool route_labelled,
                                 std::vector<MapTextBox>* labels, std::span<const MapTextBox> keep_clear) {
  if (mfd_apt_on != 1 || !range_within(c17_mfd_range, 160)) return;
  LayerFrame f;
  f.kx = kx;
  f.ky = ky;
  f.ok = true;
  draw_airports(g, C17, f, ref_lat, ref_lon, heading_deg, c17_mfd_range, ref_lat, ref_lon, present_lat, present_lon,
                labels, route_labelled ? 0 : -1, keep_clear);
}

void draw_proline4_mfd_airports_layer(const GaugeSurface* size, GfxGraphics* g, double ref_lat, double ref_lon,
                                      std::span<const MapTextBox> keep_clear) {
  if (mfd_apt_on != 1 || !range_within(proline4_mfd_range, 80)) return;
  // The image size sets kx, ky and validity; PROLINE4 already leaves active-plan airports
  // unlabelled.
  LayerFrame f = image_size_frame(size, CANVAS_PROLINE4_MFD);
  double heading_deg = proline4_mfd_format == 2 ? 0.0 : map_heading;
  draw_airports(g, PROLINE4, f, ref_lat, ref_lon, heading_deg, proline4_mfd_range, ref_lat, ref_lon, ref_lat, ref_lon,
                nullptr, -1, keep_clear);
}
