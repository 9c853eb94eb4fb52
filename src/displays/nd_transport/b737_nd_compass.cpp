// B737 ND heading references: the full compass rose (modes 1 and 2), the expanded
// heading arc (modes 3 to 7) and the tuned NAV 1 station with its course line.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "draw/nd_common.h"
#include "displays/nd_transport/nd_transport.h"
#include "draw/map_symbols.h"
#include "flightplan/flight_plan.h"
#include "flightplan/route_progress.h"
#include "guidance/fms_state.h"
#include "guidance/settings.h"
#include "module/display_state.h"
#include "module/sim_vars.h"

namespace {

// Design canvas of 266 by 230 units for the compass-mode glideslope scale. The compass draw also
// returns to it, at the origin and unrotated, before it finishes.
constexpr DesignCanvas GLIDESLOPE_CANVAS{266, 230};

// Holds the pens and brushes for one compass or arc draw. They are made once through o. o is
// declared first because members are built in declaration order, and every initialiser after it
// calls o.
struct B737Objects {
  LayerObjects o;
  GfxPen* white1;
  GfxPen* white2;
  GfxPen* magenta2;
  GfxPen* magenta_dash;
  GfxPen* blue2;
  GfxPen* vor1;
  GfxPen* vor2;
  GfxBrush* white;
  GfxBrush* magenta;
  GfxBrush* blue;
  GfxBrush* green;
  explicit B737Objects(GfxGraphics* g)
      : o(g),
        white1(o.pen(COLOUR_WHITE, 1)),
        white2(o.pen(COLOUR_WHITE, 2)),
        magenta2(o.pen(COLOUR_MAGENTA, 2)),
        magenta_dash(o.pen(COLOUR_MAGENTA, 2, GFX_DASH_DASH)),
        blue2(o.pen(COLOUR_BLUE, 2)),
        vor1(o.pen(COLOUR_LIGHT_GREEN, 1)),
        vor2(o.pen(COLOUR_LIGHT_GREEN, 2)),
        white(o.brush(COLOUR_WHITE)),
        magenta(o.brush(COLOUR_MAGENTA)),
        blue(o.brush(COLOUR_BLUE)),
        green(o.brush(COLOUR_GREEN)) {}
};

// Deviation in design units and the course-frame rotation of the FMS course:
// cross-track limited to 5 NM, 0.132 NM a unit; no active waypoint leaves the
// pointer straight up.
void fms_course_frame(int32_t& dev, double& rot) {
  // With no active waypoint, this tiny start value divides and truncates to a deviation of 0, and
  // rot stays 0, so the pointer stands straight up.
  double xtk = 1e-10;
  rot = 0;
  if (fpl_active_index != FPL_NO_PLAN) {
    // The value -99 is handled like the no-plan start. A non-finite cross-track falls back to 0
    // through finite_or.
    xtk = xtk_nm == -99 ? 1e-10 : finite_or(xtk_nm, 0);
    // When xtk_side is 1 the sign flips, so the bar moves to the other side of the pointer.
    if (xtk_side == 1) xtk = -xtk;
    // The frame turns by desired track relative to heading, because the rose is heading-up.
    rot = desired_track - heading;
  }
  // Clamping to 5 NM before dividing bounds the bar. For example, 2 NM gives 15.15 and truncates
  // to 15. Any 5 NM or more gives 37.88, which truncates to 37, close to the outer dots' centres
  // at ±37.5.
  dev = int32_t(std::clamp(xtk, -5.0, 5.0) / 0.132);
}

// Both callers pass 127/37, about 3.432. A reading of 127 gives 37 units, and -63.5 gives -18.5,
// which the int conversion truncates toward zero to -18.
int32_t nav_deviation(double divisor) {
  double d = finite_or(nav_token40, 0) / divisor;
  return int32_t(std::clamp(d, -1000.0, 1000.0));
}

// The four circles have 5-unit boxes, so their centres are x = -37.5, -22.5, 22.5 and 37.5. They
// are drawn in whatever course frame is current, so they turn with the course.
void deviation_dots(GfxGraphics* g, const GfxPen* pen) {
  draw_ellipse_d(g, pen, -25, -3, 5, 5);
  draw_ellipse_d(g, pen, -40, -3, 5, 5);
  draw_ellipse_d(g, pen, 20, -3, 5, 5);
  draw_ellipse_d(g, pen, 35, -3, 5, 5);
}

// The apex is at the frame origin, which is the aircraft position. The base lies 18 units below
// it.
void aircraft_triangle(GfxGraphics* g, const GfxPen* pen) {
  draw_line_d(g, pen, 0, 0, -7, 18);
  draw_line_d(g, pen, -7, 18, 7, 18);
  draw_line_d(g, pen, 7, 18, 0, 0);
}

// The half range beside the centre line, with its decimals at ranges below 10 NM. Whole
// values fill three cells ending left of the line; a longer text moves left by the cells
// it adds (Arial Bold 10 digits are about 5.6 units wide).
void half_range_label(GfxGraphics* g, const GfxFont* font, const GfxBrush* brush, double y) {
  char text[16];
  // "%3g" prints the half range with no trailing zeros. Range 40 gives " 20", range 5 gives "2.5",
  // and range 0.5 gives "0.25".
  int len = std::snprintf(text, sizeof text, "%3g", b737_nd_range * 0.5);
  // Text of three characters or fewer stays at x = -20. "0.25" has one extra cell, so it starts at
  // -25.6.
  double x = -20.0 - 5.6 * std::clamp(len - 3, 0, 8);
  draw_text(g, font, brush, x, y, ND_TEXT_CAPACITY, text);
}

// A heading figure of the arc over the map: its cell is wiped to the background first,
// so a map label or line under it does not run through the figure.
void arc_figure(GfxGraphics* g, const GfxFont* font, const GfxBrush* brush, const GfxBrush* background, double x,
                double y, int32_t figure) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", figure);
  // The wipe covers one unit beyond the text on each side, from y + 1 over 11 units.
  // b737_nd_figure_cells rebuilds these same bounds.
  fill_rect_d(g, background, x - 1, y + 1, text_width(g, font, ND_TEXT_CAPACITY, text) + 2, 11);
  draw_text(g, font, brush, x, y, ND_TEXT_CAPACITY, text);
}

}  // namespace

// Returns, for modes 6 and 7 only, a box for each heading figure the arc draw shows. Each box is
// in unrotated canvas units, with y measured from origin_y.
std::vector<MapTextBox> b737_nd_figure_cells(GfxGraphics* g, double origin_y) {
  std::vector<MapTextBox> out;
  const int32_t mode = b737_nd_mode;
  // All other modes return an empty vector.
  if (mode != 6 && mode != 7) return out;
  LayerObjects o(g);
  GfxFont* font12 = o.font(FONT_ARIAL, 12, GFX_FONT_BOLD);
  // As b737_nd_arc_draw draws them: the centred rose's figures 100 above its centre at
  // (122, 171), the arc's 207 above (122, 249) within 55 degrees of the heading.
  const bool rose = mode == 6;
  // Mode 7 is not the centred rose here, so its figures follow the arc geometry about (122, 249).
  const double cy = rose ? 171 : 249, up = rose ? 100 : 207;
  for (int32_t d = 0; d < 360; d += 30) {
    // std::remainder folds the angle into [-180, 180]. For example, d = 30 at heading 350 gives
    // 40, which passes the 55-degree window.
    const double r = std::remainder(d - heading, 360.0);
    // Written as a negation, this test also drops every figure when heading is NaN.
    if (!rose && !(std::fabs(r) < 55)) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%d", d / 10);
    // These x offsets repeat the ones b737_nd_arc_draw passes for one-digit and two-digit figures.
    const double x = d / 10 < 10 ? (rose ? -5 : -7) : -9;
    const double w = text_width(g, font12, ND_TEXT_CAPACITY, text) + 2;
    const double c = std::cos(r * M_PI / 180), s = std::sin(r * M_PI / 180);
    // The box starts inverted, so the first corner sets all four edges.
    MapTextBox b{1e9, 1e9, -1e9, -1e9};
    for (double px : {x - 1, x - 1 + w})
      for (double py : {-up + 1, -up + 12}) {
        // Each corner of the wiped cell is rotated by r about the figure's centre, then shifted
        // down by cy - origin_y. At r = 0 this gives tx = px and ty = py + cy - origin_y.
        const double tx = px * c - py * s, ty = px * s + py * c + cy - origin_y;
        // Taking the min and max over the four rotated corners gives the axis-aligned bound of the
        // turned cell.
        b = {std::min(b.x0, tx), std::min(b.y0, ty), std::max(b.x1, tx), std::max(b.y1, ty)};
      }
    out.push_back(b);
  }
  return out;
}

// Draws modes 1 and 2. Mode 1 takes the FMS course and mode 2 takes NAV 1, on a heading-up rose of
// radius 80 about (122, 151).
void b737_nd_compass_draw(const GaugeSurface* ctx, GfxGraphics* g) {
  B737Objects k(g);
  GfxFont* font12 = k.o.font(FONT_ARIAL, 12, GFX_FONT_BOLD);
  const DesignCanvas C = CANVAS_B737_ND;
  const int32_t mode = b737_nd_mode;

  // Aircraft symbol.
  nd_frame(g, ctx, C, 122, 151);
  draw_line_d(g, k.white2, -3, 0, -12, 0);
  draw_line_d(g, k.white2, -3, -12, -3, 12);
  draw_line_d(g, k.white2, 3, 0, 12, 0);
  draw_line_d(g, k.white2, 3, -12, 3, 12);
  draw_line_d(g, k.white2, -3, 11, -10, 11);
  draw_line_d(g, k.white2, 3, 11, 10, 11);

  // Rose.
  for (int32_t d = 0; d < 360; d += 5) {
    // Each tick frame turns by d - heading, so bearing d sits where it belongs on a heading-up
    // rose.
    nd_frame(g, ctx, C, 122, 151, d - heading);
    if (d % 10 == 0) {
      // Ten-degree ticks are 15 units long and five-degree ticks are 10. Every 30 degrees a figure
      // of d/10 goes inside the rose at radius 60. The figure 27 starts one unit further right
      // than the others.
      draw_line_d(g, k.white2, 0, -65, 0, -80);
      if (d % 30 == 0) draw_textf(g, font12, k.white, d == 270 ? -7 : -8, -60, ND_TEXT_CAPACITY, "%d", d / 10);
    } else {
      draw_line_d(g, k.white2, 0, -70, 0, -80);
    }
  }
  for (int32_t a = 0; a < 360; a += 45) {
    // These eight marks turn by a alone, not by heading, so they stay fixed on the display while
    // the rose turns.
    nd_frame(g, ctx, C, 122, 151, a);
    draw_line_d(g, k.white2, 0, -80, 0, -95);
  }

  // Course frame.
  int32_t dev = 0;
  double rot = 0;
  if (mode == 1) {
    fms_course_frame(dev, rot);
  } else {
    // Modes other than 1 take the NAV 1 deviation and course.
    dev = nav_deviation(127.0 / 37.0);
    rot = nav1_course - heading;
  }
  // Read once, because it gates the deviation bar, the TO/FROM triangle and the VOR pointer.
  const bool signal = nav1_received();
  // The pointer, dots, bar and tail below are all drawn in this course-rotated frame.
  nd_frame(g, ctx, C, 122, 151, rot);
  deviation_dots(g, k.white2);
  const DrawPoint pointer[] = {{3, -30},  {3, -35},   {6, -35},  {6, -40},   {3, -40},   {3, -65},  {0, -70},
                               {-3, -65}, {-3, -40}, {-6, -40}, {-6, -35}, {-3, -35}, {-3, -30}, {3, -30}};
  nd_polyline(g, k.white2, pointer);
  // Mode 1 always shows the bar. Mode 2 shows it only while NAV 1 is received.
  if (mode == 1 || signal) {
    const DrawPoint bar[] = {{dev - 3.0, -27}, {dev + 3.0, -27}, {dev + 3.0, 27}, {dev - 3.0, 27}, {dev - 3.0, -27}};
    nd_polyline(g, k.magenta2, bar);
  }
  const DrawPoint tail[] = {{-3, 30}, {3, 30}, {3, 65}, {0, 70}, {-3, 65}, {-3, 30}};
  nd_polyline(g, k.white2, tail);
  // The triangle points toward the head at y = -18 for TO, and toward the tail at y = 18 for FROM.
  if (mode == 2 && signal) {
    if (nav_shows_to(station_bearing(nav_rel_bearing, heading), nav1_course)) {
      const DrawPoint to[] = {{0, -18}, {4, -14}, {-4, -14}, {0, -18}};
      nd_polyline(g, k.white2, to);
    } else {
      const DrawPoint from[] = {{0, 18}, {4, 14}, {-4, 14}, {0, 18}};
      nd_polyline(g, k.white2, from);
    }
  }

  // Glideslope.
  if (has_nav1_glideslope()) {
    // The glideslope scale uses its own canvas and origin, unrotated.
    nd_frame(g, ctx, GLIDESLOPE_CANVAS, 129, 114, 0);
    for (double y : {-15.0, -30.0, 10.0, 25.0}) draw_ellipse_d(g, k.white2, 120, y, 5, 5);
    const DrawPoint box[] = {{117, -2}, {127, -2}, {127, 4}, {117, 4}, {117, -2}};
    nd_polyline(g, k.white2, box);
    if (get_token_852() != 0) {
      // Each design unit is 3.42 of nav_token41. A value of 102.6 lands at 30; non-finite values
      // give 0, and results are clamped to ±1000 before truncation.
      double gs = std::trunc(std::clamp(finite_or(nav_token41, 0) / 3.42, -1000.0, 1000.0));
      const DrawPoint diamond[] = {{117, gs}, {123, gs - 5}, {127, gs}, {123, gs + 5}, {117, gs}};
      nd_fill(g, k.magenta, diamond);
    }
  }

  // Bearing pointers.
  if (nd_vor_adf_on == 1 && mode == 2) {
    // The ADF needle shows only when adf1_bearing is above 1.0. The same test gates the ADF 1
    // readout in the text overlay.
    if (adf1_bearing > 1.0) {
      // Unlike the VOR pointer, this rotation does not subtract heading. Adding 360 leaves the
      // angle unchanged.
      nd_frame(g, ctx, C, 122, 151, nav_token39 + 360);
      const DrawPoint head[] = {{0, -90}, {5, -82}, {-5, -82}, {0, -90}};
      nd_fill(g, k.blue, head);
      draw_line_d(g, k.blue2, 0, -60, 0, -90);
      draw_line_d(g, k.blue2, 0, 60, 0, 90);
      draw_line_d(g, k.blue2, 0, 81, 8, 87);
      draw_line_d(g, k.blue2, 0, 81, -8, 87);
    }
    if (signal) {
      // Turns by station bearing relative to heading, so the pointer aims at the station on the
      // heading-up rose.
      nd_frame(g, ctx, C, 122, 151, station_bearing(nav_rel_bearing, heading) - heading);
      const DrawPoint head[] = {{0, -60},  {-6, -60}, {-6, -65}, {-3, -65}, {-3, -85}, {0, -90},
                                {3, -85},  {3, -65},  {6, -65},  {6, -60},  {0, -60}};
      // The head and tail are drawn as double outlines in the 2-unit pen, with a 1-unit centre
      // line through each.
      nd_polyline(g, k.vor2, head);
      draw_line_d(g, k.vor1, 0, -60, 0, -90);
      const DrawPoint tail2[] = {{0, 60},  {3, 65},  {3, 80},   {8, 85},   {8, 90},  {0, 85},
                                 {-8, 90}, {-8, 85}, {-3, 80}, {-3, 65}, {0, 60}};
      nd_polyline(g, k.vor2, tail2);
      draw_line_d(g, k.vor1, 0, 60, 0, 90);
      draw_line_d(g, k.vor2, 0, 81, 8, 88);
      draw_line_d(g, k.vor2, 0, 81, -8, 88);
    }
  }

  // Leaves the frame at the glideslope canvas origin, unrotated.
  nd_frame(g, ctx, GLIDESLOPE_CANVAS, 0, 0, 0);
  // Sets the shared map scale from a 50-unit radius. For example, range 10 gives 5 px per NM.
  map_px_per_nm = 50.0 / b737_nd_range;
}

// Draws modes 3 to 7. Mode 6 gets the centred rose and stops early. Modes 3 to 5 add the aircraft,
// half-range marks and centre line, and modes 3 and 4 add the course frame.
void b737_nd_arc_draw(const GaugeSurface* ctx, GfxGraphics* g) {
  B737Objects k(g);
  GfxFont* font10 = k.o.font(FONT_ARIAL, 10, GFX_FONT_BOLD);
  GfxFont* font12 = k.o.font(FONT_ARIAL, 12, GFX_FONT_BOLD);
  const DesignCanvas C = CANVAS_B737_ND;
  const int32_t mode = b737_nd_mode;
  // This brush wipes each heading figure's cell so map items under it do not show through.
  GfxBrush* background =
      k.o.brush(nd_background_colour(HWB737NDBkgrdColorRed, HWB737NDBkgrdColorGreen, HWB737NDBkgrdColorBlue));

  if (mode == 6) {
    nd_frame(g, ctx, C, 122, 171);
    draw_line_d(g, k.white1, 0, 0, 0, -130);
    // The tick at 55 is half of the centred map radius of 110, so the label gives the range at
    // that tick.
    half_range_label(g, font10, k.white, -60);
    draw_line_d(g, k.white1, -3, -55, 3, -55);
    aircraft_triangle(g, k.white2);
    // Every 30 degrees the figure takes the place of the tick. The other ten-degree steps get a
    // tick from radius 90 to 100.
    for (int32_t d = 0; d < 360; d += 10) {
      nd_frame(g, ctx, C, 122, 171, d - heading);
      if (d % 30 == 0)
        arc_figure(g, font12, k.white, background, d / 10 < 10 ? -5 : -9, -100, d / 10);
      else
        draw_line_d(g, k.white2, 0, -90, 0, -100);
    }
    // Mode 6 draws no heading arc and no course frame.
    return;
  }

  if (mode >= 3 && mode <= 5) {
    nd_frame(g, ctx, C, 122, 249);
    aircraft_triangle(g, k.white2);
    half_range_label(g, font10, k.white, -120);
    // The tick at 108 is about half of the arc map radius of 215.
    draw_line_d(g, k.white1, -3, -108, 3, -108);
    draw_line_d(g, k.white1, 0, 0, 0, -217);
  }

  // Heading arc: the part of the radius-217 rose within 55 degrees of the heading.
  nd_frame(g, ctx, C, 122, 249);
  // The whole circle is stroked. Only ticks and figures are limited to the window.
  draw_ellipse_d(g, k.white2, -217, -217, 434, 434);
  for (int32_t d = 0; d < 360; d += 5) {
    double r = d - heading;
    // r = d - heading can fall on either side of zero. For example, heading 10 with d = 350 gives
    // r = 340, and heading 350 with d = 20 gives r = -330. Both wrap bands count like the central
    // ±55 band, and exactly ±55 is excluded.
    bool shown = (r > 305 && r < 360) || (r > -360 && r < -305) || (r > -55 && r < 55);
    if (!shown) continue;
    // Rotating by 340 equals rotating by -20, so the unreduced r is used as it stands.
    nd_frame(g, ctx, C, 122, 249, r);
    if (d % 10 == 0) {
      draw_line_d(g, k.white2, 0, -207, 0, -217);
      if (d % 30 == 0) arc_figure(g, font12, k.white, background, d / 10 < 10 ? -7 : -9, -207, d / 10);
    } else {
      draw_line_d(g, k.white2, 0, -212, 0, -217);
    }
  }

  if (mode == 4 && has_nav1_glideslope()) {
    nd_frame(g, ctx, C, 122, 249);
    for (double y : {-55.0, -70.0, -30.0, -15.0}) draw_ellipse_d(g, k.white2, 103, y, 5, 5);
    const DrawPoint box[] = {{100, -42}, {110, -42}, {110, -36}, {100, -36}, {100, -42}};
    nd_polyline(g, k.white2, box);
    if (get_token_852() != 0) {
      // Each unit is 4.7 of nav_token41, offset by -40. A reading of 0 puts the diamond at y =
      // -40, next to the box centre at -39, and 70.5 puts it at -25.
      double gs = std::trunc(std::clamp(finite_or(nav_token41, 0) / 4.7 - 40, -1000.0, 1000.0));
      const DrawPoint diamond[] = {{100, gs}, {105, gs - 5}, {110, gs}, {105, gs + 5}, {100, gs}};
      nd_fill(g, k.magenta, diamond);
    }
  }

  // Course frame.
  int32_t dev = 0;
  double rot = 0;
  // Modes 5 to 7 also compute the NAV frame, but only modes 3 and 4 draw it.
  if (mode == 3) {
    fms_course_frame(dev, rot);
  } else {
    dev = nav_deviation(127.0 / 37.0);
    rot = nav1_course - heading;
  }
  // TO/FROM stands unturned beside the aircraft; the course frame turns with the course.
  if (mode == 4 && nav1_received()) {
    // The text is drawn in the aircraft frame, unrotated, 70 units right and 5 units below the
    // aircraft.
    nd_frame(g, ctx, C, 122, 249);
    bool to = nav_shows_to(station_bearing(nav_rel_bearing, heading), nav1_course);
    draw_text(g, font12, k.green, 70, 5, ND_TEXT_CAPACITY, to ? "TO" : "FROM");
  }
  nd_frame(g, ctx, C, 122, 249, rot);
  if (mode == 3 || mode == 4) {
    // The solid course line runs ahead from the pointer head. A dashed line runs behind from the
    // tail, from 45 to 190.
    draw_line_d(g, k.magenta2, 0, -45, 0, -190);
    deviation_dots(g, k.white2);
    const DrawPoint head[] = {{-3, -20}, {-3, -40}, {0, -45}, {3, -40}, {3, -20}, {-3, -20}};
    nd_polyline(g, k.white2, head);
    // The bar runs from -18 to 23, offset sideways by dev.
    const DrawPoint bar[] = {{dev - 3.0, 23}, {dev - 3.0, -18}, {dev + 3.0, -18}, {dev + 3.0, 23}, {dev - 3.0, 23}};
    nd_polyline(g, k.magenta2, bar);
    const DrawPoint tail[] = {{-3, 25}, {-3, 45}, {3, 45}, {3, 25}, {-3, 25}};
    nd_polyline(g, k.white2, tail);
    draw_line_d(g, k.magenta_dash, 0, 45, 0, 190);
  }
}

// Places the tuned station symbol and a dashed course line with course and reciprocal labels. A
// null surface, or a range that is not above 0 (NaN included), draws nothing.
void nd_vor_course_draw(const GaugeSurface* ctx, GfxGraphics* g, const VorCourseStyle& style) {
  if (!ctx || !(style.range > 0)) return;
  LayerObjects o(g);
  // For example, a map radius of 215 at range 40 gives 5.375 px per NM.
  map_px_per_nm = b737_nd_map_radius / style.range;
  const double cy = (style.mode == 6 || style.mode == 7) ? 171 : 249;
  double kx = 0, ky = 0;
  // If the frame cannot be scaled, nothing is drawn; kx and ky are the scale factors from design
  // units.
  if (!set_scaled_frame(g, ctx->width, ctx->height, style.canvas, 122, cy, kx, ky)) return;
  // The pen width of 2 design units is scaled by the surface-to-canvas height ratio.
  GfxPen* course_pen = o.pen(style.line_argb, 2.0 * ctx->height / style.canvas.height, GFX_DASH_DASH);
  GfxBrush* green = o.brush(COLOUR_GREEN);
  GfxFont* font = o.font(FONT_ARIAL, 10 * kx, GFX_FONT_BOLD);

  double x = 0, y = 0;
  // Heading up, about the aircraft; the plan variant (mode 7, which no display asks
  // for) is north up about the active waypoint.
  const bool plan = style.mode == 7;
  // up is the bearing at the top of the display, subtracted from the course when the line is
  // turned.
  const double up = plan ? 0.0 : heading;
  if (plan) {
    double slat, slon;
    // Projects the station from the aircraft along its bearing, at DME distance.
    compute_dest_point(present_lat, present_lon, wrap360(nav_rel_bearing + map_heading), dme1_distance, slat, slon);
    measure_from(present_lat, present_lon, slat, slon);
    // When the active index is valid, the station is measured again from the active waypoint.
    if (fpl_valid_index(fpl_active_index, fpl_active_last))
      measure_from(fpl_active[fpl_active_index].lat, fpl_active[fpl_active_index].lon, slat, slon);
    map_distance_px = gc_distance_nm * map_px_per_nm;
    polar_to_screen(0, gc_course_deg, 0, 0, map_distance_px, x, y);
  } else {
    // For example, a DME of 20 at 5.375 px per NM gives 107.5 px from the aircraft.
    map_distance_px = dme1_distance * map_px_per_nm;
    polar_to_screen(map_heading, nav_rel_bearing + map_heading, 0, 0, map_distance_px, x, y);
  }
  // The symbol is drawn before the finite check below.
  draw_map_symbol(g, x * kx, y * ky, SYMBOL_HEX_LOBES, -99, kx, ky, 3, style.range);

  const bool left = style.side(nav1_course, up) == 1;
  // A non-finite position stops here, before the translate and rotate.
  if (!std::isfinite(x * kx) || !std::isfinite(y * ky)) return;
  gfx_translate(g, x * kx, y * ky, GFX_PREPEND);
  // Either sign lays the line along the course. The two choices differ by 180 degrees, which puts
  // the labels' +10 offset on opposite sides of the line.
  gfx_rotate(g, wrap360(nav1_course - up + (left ? 90 : -90)), GFX_PREPEND);
  draw_line_d(g, course_pen, -300 * kx, 0, 300 * ky, 0);
  double course = wrap360(nav1_course);
  double reciprocal = wrap360(nav1_course + 180);
  // The course figure always falls on the end toward the course and the reciprocal on the other.
  // "%03.0f" pads, so 45 shows as "045".
  draw_textf(g, font, green, left ? -50 * ky : 25 * ky, 10, ND_TEXT_CAPACITY, "%03.0f", course);
  draw_textf(g, font, green, left ? 25 * ky : -50 * ky, 10, ND_TEXT_CAPACITY, "%03.0f", reciprocal);
}

// The B737 binding: its canvas, mode and range, a light green line, and turn_side to choose the
// label side.
void b737_nd_vor_course_draw(const GaugeSurface* ctx, GfxGraphics* g) {
  nd_vor_course_draw(ctx, g, {CANVAS_B737_ND, b737_nd_mode, b737_nd_range, COLOUR_LIGHT_GREEN, turn_side});
}
