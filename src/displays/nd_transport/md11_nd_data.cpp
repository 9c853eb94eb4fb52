// MD-11 ND data layer: speeds, active waypoint, heading, range labels, bearing
// data lines, option and mode labels, clock, elapsed time and wind.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "draw/nd_common.h"
#include "displays/nd_transport/nd_transport.h"
#include "flightplan/flight_plan.h"
#include "flightplan/route_progress.h"
#include "guidance/fms_state.h"
#include "guidance/lnav_vnav_state.h"
#include "guidance/settings.h"
#include "module/display_state.h"
#include "module/sim_vars.h"

namespace {

// Holds the fonts, brushes and pens that one draw of the data layer uses, all created through o. o
// is declared first, so it is built before the members that call o.font, o.brush and o.pen.
// md11_nd_data_draw builds one per call and passes it to the helpers by const reference.
struct DataObjects {
  LayerObjects o;
  GfxFont* a7;
  GfxFont* a8;
  GfxFont* a9;
  GfxFont* a10;
  GfxFont* z15;
  GfxBrush* white;
  GfxBrush* magenta;
  GfxBrush* blue;
  GfxBrush* green;
  GfxBrush* background;
  GfxPen* white1;
  GfxPen* white2;
  GfxPen* blue1;
  GfxPen* green1;
  explicit DataObjects(GfxGraphics* g)
      : o(g),
        a7(o.font(FONT_ARIAL, 7, GFX_FONT_BOLD)),
        a8(o.font(FONT_ARIAL, 8, GFX_FONT_BOLD)),
        a9(o.font(FONT_ARIAL, 9, GFX_FONT_BOLD)),
        a10(o.font(FONT_ARIAL, 10, GFX_FONT_BOLD)),
        z15(o.font(FONT_ZUDUZ, 15, GFX_FONT_BOLD)),
        white(o.brush(COLOUR_WHITE)),
        magenta(o.brush(COLOUR_MAGENTA)),
        blue(o.brush(COLOUR_BLUE)),
        green(o.brush(COLOUR_GREEN)),
        background(o.brush(nd_background_colour(HWMD11NDBkgrdColorRed, HWMD11NDBkgrdColorGreen,
                                                HWMD11NDBkgrdColorBlue))),
        white1(o.pen(COLOUR_WHITE, 1)),
        white2(o.pen(COLOUR_WHITE, 2)),
        blue1(o.pen(COLOUR_BLUE, 1)),
        green1(o.pen(COLOUR_GREEN, 1)) {}
};

// Half range with one decimal where it has one.
void half_range_text(char* out, size_t size) {
  // The half range keeps its decimal only for 0.5 and 2.5. For example, a range of 5 gives "2.5",
  // a range of 1 gives "0.5", and a range of 40 gives "20".
  double h = md11_nd_range * 0.5;
  std::snprintf(out, size, (h == 0.5 || h == 2.5) ? "%2.1f" : "%2.0f", h);
}

// Returns the length as a double so that it can take part in pixel arithmetic without casts.
double len(const char* s) { return double(std::strlen(s)); }

// Draws the PLAN mode range labels along y = 125 as range, half, half, range. Each x moves 2 px
// left per character to keep the text roughly centred. For example, "40" and "20" have length 2,
// which places them at x 20, 67, 161 and 208.
void plan_range_labels(GfxGraphics* g, const DataObjects& k) {
  char range[32], half[32];
  std::snprintf(range, sizeof range, "%.0f", md11_nd_range);
  draw_text(g, k.a9, k.white, 2 * (12 - len(range)), 125, ND_TEXT_CAPACITY, range);
  half_range_text(half, sizeof half);
  draw_text(g, k.a9, k.white, 71 - 2 * len(range), 125, ND_TEXT_CAPACITY, half);
  // Clears a box 1 px left of the centre half label, 6 px per character wide and 10 px high, so
  // the label reads clearly over what lies beneath it.
  fill_rect_d(g, k.background, 166 - 2 * len(half), 125, 6 * len(half), 10);
  draw_text(g, k.a9, k.white, 165 - 2 * len(half), 125, ND_TEXT_CAPACITY, half);
  draw_text(g, k.a9, k.white, 2 * (106 - len(half)), 125, ND_TEXT_CAPACITY, range);
}

// Draws the bottom-left bearing line in blue and the bottom-right one in green. Both are built in
// the same text buffer, and each is drawn before the buffer is reused.
void pointer_lines(GfxGraphics* g, const DataObjects& k, double cx) {
  char text[96], ident[16];
  bool drawn = false;
  // VOR1 has priority. The ADF1 line appears only when the VOR1 branch does not apply and
  // adf1_bearing is positive.
  if (md11_nd_vor1_ptr_on == 1 && nav1_received()) {
    host_ident(get_nav1_ident(), ident, sizeof ident);
    double b = station_bearing(nav_rel_bearing, heading);
    // The distance is shown only for a positive DME reading. Otherwise dashes stand in its place.
    if (dme1_distance > 0)
      std::snprintf(text, sizeof text, "%03.0f\xB0 / %2.1fNM  %s", b, dme1_distance, ident);
    else
      std::snprintf(text, sizeof text, "%03.0f\xB0 / ---  %s", b, ident);
    drawn = true;
  } else if (md11_nd_adf1_ptr_on == 1 && adf1_bearing > 0) {
    // Clearing the ident first lets the ADF line show the bearing alone when there is no ADF
    // signal.
    ident[0] = '\0';
    if (get_adf_signal() > 0) host_ident(get_adf_ident(), ident, sizeof ident);
    std::snprintf(text, sizeof text, "%03.0f\xB0 / %s", wrap360(nav_token39 + 360 + heading), ident);
    drawn = true;
  }
  // The guard stops text from being drawn when neither branch filled it.
  if (drawn) {
    draw_text(g, k.a8, k.blue, 0, 248, ND_TEXT_CAPACITY, text);
    draw_line_d(g, k.blue1, 80, 252, 100, 252);
    draw_line_d(g, k.blue1, 80, 252, 84, 249);
    draw_line_d(g, k.blue1, 80, 252, 84, 255);
  }
  // The VOR2 line is gated on the NAV2 signal and drawn independently of the left line.
  if (md11_nd_vor2_ptr_on == 1 && get_nav2_signal() > 0) {
    host_ident(get_nav2_ident(), ident, sizeof ident);
    double b = station_bearing(nav_token59, heading);
    if (nav_token35 > 0)
      std::snprintf(text, sizeof text, "%s %03.0f\xB0 / %2.1fNM", ident, b, nav_token35);
    else
      std::snprintf(text, sizeof text, "%03.0f\xB0 / ---  %s", b, ident);
    // The text follows the map centre, but its double-shafted arrow stays at fixed x positions.
    draw_text(g, k.a8, k.green, cx + 45, 248, ND_TEXT_CAPACITY, text);
    draw_line_d(g, k.green1, 143, 251, 163, 251);
    draw_line_d(g, k.green1, 143, 253, 163, 253);
    draw_line_d(g, k.green1, 160, 249, 164, 252);
    draw_line_d(g, k.green1, 160, 255, 164, 252);
  }
}

// The active waypoint's ident, then its distance and time to go, which end at the canvas's
// edge where they would run off it. A long ident (a hold's "HOLD PPOS") would run over the
// distance: the time gives way first, then the ident's end.
void active_waypoint_line(GfxGraphics* g, const DataObjects& k) {
  // IDENT_X is the ident's fixed left edge, and SPACE is the smallest gap kept before the distance
  // text.
  constexpr double IDENT_X = 159, SPACE = 4;
  char ident[ND_TEXT_CAPACITY];
  std::snprintf(ident, sizeof ident, "%s", fpl_active[fpl_active_index].ident);
  char text[ND_TEXT_CAPACITY];
  double x = 0;
  // The first pass tries distance plus time, but only above 30 kt ground speed. The second pass
  // uses distance alone. The loop stops at the first text that leaves room for the whole ident.
  for (bool time : {ground_speed > 30, false}) {
    if (time)
      std::snprintf(text, sizeof text, "%2.1fNM/%2.1f", dist_to_active_wpt, ete_active_minutes);
    else
      std::snprintf(text, sizeof text, "%2.1fNM", dist_to_active_wpt);
    // The text is right-aligned to the canvas edge but never starts right of x 194. For example,
    // 40 px of text on a canvas narrower than 234 px starts at width − 40.
    x = std::min(194.0, CANVAS_MD11_ND.width - text_width(g, k.a8, ND_TEXT_CAPACITY, text));
    if (IDENT_X + text_width(g, k.a9, ND_TEXT_CAPACITY, ident) + SPACE <= x) break;
  }
  // When even the distance-only text leaves no room, characters are cut from the ident's end until
  // it fits or is empty.
  for (size_t n = std::strlen(ident); n > 0 && IDENT_X + text_width(g, k.a9, ND_TEXT_CAPACITY, ident) + SPACE > x;)
    ident[--n] = '\0';
  draw_text(g, k.a9, k.magenta, IDENT_X, 7, ND_TEXT_CAPACITY, ident);
  draw_text(g, k.a8, k.magenta, x, 9, ND_TEXT_CAPACITY, text);
}

}  // namespace

void md11_nd_data_draw(const GaugeSurface* ctx, GfxGraphics* g) {
  DataObjects k(g);
  nd_frame(g, ctx, CANVAS_MD11_ND);
  const int32_t mode = md11_nd_mode;
  const double cx = md11_nd_center_x;
  // The layer treats the plan as present when the active index is valid. This gates the waypoint
  // line and the elapsed time.
  const bool plan = fpl_valid_index(fpl_active_index, fpl_active_last);
  const bool rose_or_map = mode >= 3 && mode <= 5;

  draw_text(g, k.a9, k.white, 10, 0, ND_TEXT_CAPACITY, "GS");
  draw_textf(g, k.a10, k.white, 30, 0, ND_TEXT_CAPACITY, "%3.0f", ground_speed);
  draw_text(g, k.a9, k.white, 5, 10, ND_TEXT_CAPACITY, "TAS");
  draw_textf(g, k.a10, k.white, 30, 10, ND_TEXT_CAPACITY, "%3.0f", true_airspeed);
  if (plan) active_waypoint_line(g, k);

  // Mode 2 is PLAN. It gets a north arrow and the range labels along the plan's axis.
  if (mode == 2) {
    draw_text(g, k.a9, k.white, 215, 200, ND_TEXT_CAPACITY, "N");
    draw_line_d(g, k.white1, 220, 210, 220, 230);
    draw_line_d(g, k.white1, 220, 210, 217, 215);
    draw_line_d(g, k.white1, 220, 210, 223, 215);
    plan_range_labels(g, k);
  }

  // The heading readout is boxed above cx, with a pointer notch under it.
  if (rose_or_map) {
    draw_text(g, k.a8, k.white, cx - 38, 9, ND_TEXT_CAPACITY, "HDG");
    draw_textf(g, k.z15, k.white, cx - 16, 5, ND_TEXT_CAPACITY, "%03.0f", wrap360(heading));
    draw_line_d(g, k.white1, cx - 14, 5, cx + 14, 5);
    draw_line_d(g, k.white1, cx - 14, 5, cx - 14, 20);
    draw_line_d(g, k.white1, cx + 14, 5, cx + 14, 20);
    draw_line_d(g, k.white1, cx - 14, 20, cx - 5, 20);
    draw_line_d(g, k.white1, cx + 5, 20, cx + 14, 20);
    draw_line_d(g, k.white1, cx - 5, 20, cx, 25);
    draw_line_d(g, k.white1, cx, 25, cx + 5, 20);
    draw_text(g, k.a8, k.white, cx + 15, 9, ND_TEXT_CAPACITY, "MAG");
    draw_line_d(g, k.white1, 0, 246, 87, 246);
    draw_line_d(g, k.white1, 150, 246, 240, 246);
  }
  // The half range label sits at the arc's foot. Its background box is 1 px narrower when the half
  // range is a single digit.
  if (mode == 3) {
    char half[32];
    half_range_text(half, sizeof half);
    bool small = md11_nd_range * 0.5 < 10;
    fill_rect_d(g, k.background, 115, 248, small ? 10 : 11, 10);
    draw_text(g, k.a9, k.white, small ? cx - 4 : cx - 6, 248, ND_TEXT_CAPACITY, half);
  }
  if (mode == 4 || mode == 5) {
    draw_textf(g, k.a10, k.white, 220, 60, ND_TEXT_CAPACITY, "%.0f", md11_nd_range);
    // A three-digit range moves the left copy 4 px further left so that it stays on the canvas.
    draw_textf(g, k.a10, k.white, md11_nd_range >= 100 ? 4 : 8, 60, ND_TEXT_CAPACITY, "%.0f", md11_nd_range);
  }
  if (rose_or_map) {
    pointer_lines(g, k, cx);
    draw_line_d(g, k.white2, 205, 190, 240, 190);
    draw_line_d(g, k.white2, 205, 190, 205, 246);
    draw_textf(g, k.a8, k.white, 205, 205, ND_TEXT_CAPACITY, "RNG %2.0f", md11_nd_range);
  }
  // Only the map options that are switched on are listed.
  if (mode == 3) {
    if (md11_nd_int_on == 1) draw_text(g, k.a8, k.white, 0, 205, ND_TEXT_CAPACITY, "WPT");
    if (md11_nd_nav_on == 1) {
      draw_text(g, k.a8, k.white, 0, 215, ND_TEXT_CAPACITY, "VOR");
      draw_text(g, k.a8, k.white, 0, 225, ND_TEXT_CAPACITY, "NDB");
    }
    if (md11_nd_apt_on == 1) draw_text(g, k.a8, k.white, 0, 235, ND_TEXT_CAPACITY, "ARPT");
  }
  if (mode == 4 || mode == 5) {
    draw_text(g, k.a8, k.magenta, 0, 215, ND_TEXT_CAPACITY, mode == 4 ? "VOR1" : "LOC1");
    draw_textf(g, k.a8, k.magenta, 0, 225, ND_TEXT_CAPACITY, "%3.2f", get_nav1_frequency_mhz());
    if (dme1_distance > 0) draw_textf(g, k.a8, k.magenta, 0, 235, ND_TEXT_CAPACITY, "%3.1fNM", dme1_distance);
  }
  if (rose_or_map) draw_text(g, k.a8, k.white, 205, 215, ND_TEXT_CAPACITY, mode == 3 ? "MAP" : mode == 4 ? "VOR" : "APPR");
  // The left box is always drawn, and PLAN mode extends its side line down to y = 258.
  draw_line_d(g, k.white2, 0, 190, 35, 190);
  draw_line_d(g, k.white2, 35, 190, 35, 246);
  if (mode == 2) draw_line_d(g, k.white2, 35, 200, 35, 258);
  if (nd_tcas_on == 1) draw_text(g, k.a8, k.white, 0, 195, ND_TEXT_CAPACITY, "TRFC");
  // The label reads G/I while LNAV is on and R/I otherwise.
  draw_text(g, k.a8, k.magenta, 40, 225, ND_TEXT_CAPACITY, lnav_on == 1 ? "G/I" : "R/I");
  draw_text(g, k.a8, k.magenta, 40, 235, ND_TEXT_CAPACITY, "NAV");

  // Clock and elapsed time.
  draw_textf(g, k.a7, k.white, 210, 30, ND_TEXT_CAPACITY, "%02.0f:%02.0f", std::floor(finite_or(zulu_hour, 0)),
             std::floor(finite_or(zulu_minute, 0)));
  // Elapsed time shows 00:00 unless a plan exists and the seconds lie in [0, 2e9). The upper bound
  // keeps the int32_t conversion in range. For example, 3725 s gives 1 h and (3725 − 3600) / 60 =
  // 2, which prints "01:02".
  int32_t hours = 0, minutes = 0;
  if (elapsed_seconds != -99 && plan && elapsed_seconds >= 0 && elapsed_seconds < 2.0e9) {
    int32_t s = int32_t(elapsed_seconds);
    hours = s / 3600;
    minutes = (s - 3600 * hours) / 60;
  }
  draw_textf(g, k.a7, k.blue, 210, 38, ND_TEXT_CAPACITY, "%02d:%02d", hours, minutes);
  // The dial is drawn about (220, 38): a radius-15 circle with 12 ticks, each drawn in a frame
  // rotated by a further 30°. The unrotated frame is restored afterwards so that later text is
  // placed normally.
  nd_frame(g, ctx, CANVAS_MD11_ND, 220, 38);
  draw_ellipse_d(g, k.white1, -15, -15, 30, 30);
  for (int32_t a = 0; a < 360; a += 30) {
    nd_frame(g, ctx, CANVAS_MD11_ND, 220, 38, a);
    draw_line_d(g, k.white1, 0, -12, 0, -15);
  }
  nd_frame(g, ctx, CANVAS_MD11_ND);

  // Wind.
  if (wind_speed >= 1.0) {
    draw_textf(g, k.a9, k.white, 0, 40, ND_TEXT_CAPACITY, "%03.0f\xB0/%2.0f", wrap360(wind_direction), wind_speed);
    // The arrow points downwind, so it uses the direction plus 180 with the fraction dropped. For
    // example, 270.6 becomes 450 and then 90, while 181 becomes 361 and then 1.
    double w = std::trunc(wrap360(wind_direction)) + 180;
    if (w >= 361) w -= 360;
    // Rotating by the downwind direction minus heading shows the arrow relative to the aircraft's
    // nose.
    nd_frame(g, ctx, CANVAS_MD11_ND, 15, 30, w - heading);
    draw_line_d(g, k.white1, 0, -10, 2, -5);
    draw_line_d(g, k.white1, 0, -10, -2, -5);
    draw_line_d(g, k.white1, 0, 0, 0, -10);
    draw_line_d(g, k.white1, 0, 0, 0, 10);
    nd_frame(g, ctx, CANVAS_MD11_ND);
  } else {
    // Below 1 kt the wind readout shows dashes and no arrow.
    draw_text(g, k.a9, k.white, 0, 40, ND_TEXT_CAPACITY, "---\xB0/---");
  }
}
