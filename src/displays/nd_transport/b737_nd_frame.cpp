// B737 ND draw dispatcher: canvas, blanking, mode geometry, layer gates and order.
#include <cmath>

#include "draw/nd_common.h"
#include "displays/nd_transport/nd_transport.h"
#include "draw/altitude_range_arc.h"
#include "draw/atc_boundary_layer.h"
#include "draw/fix_info_overlay.h"
#include "draw/holding_pattern_layer.h"
#include "draw/intersection_layer.h"
#include "draw/navaid_layer.h"
#include "draw/nearby_airport_layer.h"
#include "draw/runway_layer.h"
#include "flightplan/flight_plan.h"
#include "guidance/fms_state.h"
#include "guidance/settings.h"
#include "module/display_state.h"
#include "module/sim_vars.h"
#include "navdb/navdb.h"


namespace {

// The top of the display is cut by a circle of radius 175 about (123, 207).
void set_b737_clip(GfxGraphics* g, GfxPath* path) {
  // The arc's 350-unit box puts the circle centre at (123, 207) with radius 175. It sweeps 89
  // degrees from 225, then lines trace the right, bottom and left edges.
  gfx_path_add_arc(g, path, -52, 32, 350, 350, 225, 89);
  gfx_path_add_line(g, path, 244, 79, 244, 302);
  gfx_path_add_line(g, path, 244, 302, 0, 302);
  gfx_path_add_line(g, path, 0, 302, 0, 81);
  // The caller keeps ownership of path and deletes it after drawing.
  gfx_path_close_figure(g, path);
  gfx_set_clip_path(g, path);
}

// Called only for modes 5 to 7. Layers drawn later paint over earlier ones.
void draw_map_layers(GaugeSurface* ctx, GfxGraphics* g, int32_t draw_mode) {
  const int32_t mode = b737_nd_mode;
  const double range = b737_nd_range;
  // Mode 7 skips boundaries and most overlays. Draw mode 3 skips boundaries and fixes.
  if (atc_bdry_on == 1 && mode < 7 && draw_mode != 3) {
    nd_trace("boundaries");
    draw_b737_nd_boundaries(ctx, g);
  }
  // Runways appear only at range 2.5 or less.
  if (loaded_rwy_count >= 1 && mode < 7 && range <= 2.5) {
    nd_trace("runways");
    nd_frame(g, ctx, CANVAS_B737_ND);
    draw_runway_layer(g, b737_nd_map_radius, 122, b737_nd_center_y, range);
  }
  nd_trace("route");
  // The layers' labels give way to the route's idents, and leave the records it labels to it.
  const PlacedIdents idents = b737_nd_route_overlay_draw(ctx, g);
  const int32_t labelled_from = idents.first();
  if (fix_info_in_use()) {
    nd_trace("fix_info");
    draw_b737_nd_fix_info_layer(ctx, g);
  }
  // A localizer, no NAV 1 signal, or a DME of zero or less shows no VOR course.
  if (nav1_received() && dme1_distance > 0 && !is_nav1_localizer() && mode < 7) {
    nd_trace("vor_course");
    b737_nd_vor_course_draw(ctx, g);
  }
  if (nd_nav_on == 1 && range <= 160) {
    nd_trace("navaids");
    draw_b737_nd_navaids_layer(ctx, g, idents.box, labelled_from);
  }
  if (nd_apt_on == 1 && range <= 160) {
    nd_trace("airports");
    draw_b737_nd_airports_layer(ctx, g, idents.box, labelled_from);
  }
  if (nd_int_on == 1 && range <= 40 && draw_mode != 3) {
    nd_trace("fixes");
    draw_b737_nd_fixes_layer(ctx, g, idents.box, labelled_from);
  }
  if (first_hold_on_active_plan() && mode < 7) {
    nd_trace("hold");
    draw_b737_nd_hold_layer(ctx, g, b737_nd_map_radius, 122, b737_nd_center_y, range);
  }
  // Only states 1, 2 and 4 draw the modified route.
  if (fpl_changed_state == 1 || fpl_changed_state == 2 || fpl_changed_state == 4) {
    nd_trace("mod_route");
    b737_nd_mod_route_draw(ctx, g);
  }
  if (mode < 7) {
    nd_trace("trend_vector");
    b737_nd_trend_vector_draw(ctx, g);
  }
  if (altitude_arc_gate() && mode < 7) {
    nd_trace("altitude_arc");
    draw_b737_nd_altitude_arc(ctx, g);
  }
}

}  // namespace

// Nothing is drawn when nd_begin_draw returns null. background is filled in by nd_begin_draw and
// handed back to nd_end_draw.
void hw_b737_nd_draw(GaugeSurface* ctx, DeviceContext dc, int32_t width, int32_t height, int32_t draw_mode) {
  const uint32_t colour = nd_background_colour(HWB737NDBkgrdColorRed, HWB737NDBkgrdColorGreen, HWB737NDBkgrdColorBlue);
  GfxBrush* background = nullptr;
  GfxGraphics* g = nd_begin_draw(ctx, dc, width, height, draw_mode, CANVAS_B737_ND, colour, false, background);
  if (!g) return;
  GfxPath* clip = gfx_path_create(g);
  set_b737_clip(g, clip);

  // Compass modes draw inside the top-circle clip.
  if (b737_nd_mode <= 2) {
    nd_trace("compass");
    b737_nd_compass_draw(ctx, g);
  } else {
    bool centred = b737_nd_mode == 6 || b737_nd_mode == 7;
    // These two values are set before the map layers and VOR course read them: 110 and 171 for the
    // centred modes 6 and 7, and 215 and 249 for the arc.
    b737_nd_map_radius = centred ? 110 : 215;
    b737_nd_center_y = centred ? 171 : 249;
    // Modes 3 and 4 get no map layers, only the arc.
    if (b737_nd_mode >= 5) draw_map_layers(ctx, g, draw_mode);
    if (nd_tcas_on == 1 && b737_nd_mode < 7) nd_frame(g, ctx, CANVAS_B737_ND, 0, 0, 0);
    // The clip is cleared first, so the heading arc and its figures are not cut by the top circle.
    gfx_reset_clip(g);
    nd_trace("arc");
    b737_nd_arc_draw(ctx, g);
  }
  gfx_reset_clip(g);
  nd_trace("text");
  // The text overlay is drawn last, unclipped, over every mode.
  b737_nd_text_draw(ctx, g);

  // The path is deleted only after its clip has been reset and all drawing is done.
  gfx_path_delete(clip);
  nd_end_draw(g, background);
}
