// Raster back end: cairo on the gauge image's pixels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/gfx_clip_bypass.h"
#include "platform/gfx/gfx_internal.h"

namespace {

constexpr double PI = 3.14159265358979323846;

void apply_world(GfxGraphics* g) { raster_set_world(g, g->m); }

// Strokes the current path with the pen.
void stroke(GfxGraphics* g, const GfxPen* pen) {
  cairo_t* cr = g->cr;
  raster_stroke_style(cr, pen);
  raster_set_source(cr, pen->argb);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Arrowhead at `tip`, pointing from `from`, sized by the pen width.
void arrow_cap(GfxGraphics* g, const GfxPen* pen, GfxPointF from, GfxPointF tip) {
  double dx = tip.x - from.x, dy = tip.y - from.y;
  double len = std::hypot(dx, dy);
  if (len <= 0) return;
  double ux = dx / len, uy = dy / len;
  double pw = pen->width > 0 ? pen->width : 1.0;
  double h = pen->cap.height * pw, half = pen->cap.width * pw / 2;
  apply_world(g);
  cairo_t* cr = g->cr;
  cairo_move_to(cr, tip.x, tip.y);
  cairo_line_to(cr, tip.x - ux * h - uy * half, tip.y - uy * h + ux * half);
  cairo_line_to(cr, tip.x - ux * h + uy * half, tip.y - uy * h - ux * half);
  cairo_close_path(cr);
  if (pen->cap.filled) {
    raster_set_source(cr, pen->argb);
    cairo_fill(cr);
  } else {
    GfxPen plain = *pen;
    plain.dash = GFX_DASH_SOLID;
    stroke(g, &plain);
  }
}

// cairo keeps device coordinates in 24.8 fixed point: beyond about 8e6 pixels
// they wrap. Geometry reaching past SAFE is first cut to a box around the image.
constexpr double SAFE = 1.0e6;
constexpr double MARGIN = 1.0e4;

template <typename P>
bool any_beyond(GfxGraphics* g, const P* pts, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (raster_beyond(g, pts[i].x, pts[i].y)) return true;
  return false;
}

GfxPointF to_world(const GfxMatrix& m, GfxPointF d) {
  double det = m.m11 * m.m22 - m.m12 * m.m21;
  double x = d.x - m.dx, y = d.y - m.dy;
  return {(x * m.m22 - y * m.m21) / det, (y * m.m11 - x * m.m12) / det};
}

struct Box {
  double x0, y0, x1, y1;
};

Box cut_box(GfxGraphics* g) {
  return {-MARGIN, -MARGIN, g->image->width + MARGIN, g->image->height + MARGIN};
}

// Liang-Barsky: cuts segment a-b (device) to the box; false when nothing is left.
bool cut_segment(const Box& box, GfxPointF& a, GfxPointF& b) {
  double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  GfxPointF na = {a.x + t0 * dx, a.y + t0 * dy}, nb = {a.x + t1 * dx, a.y + t1 * dy};
  a = na;
  b = nb;
  return true;
}

// Sutherland-Hodgman against one edge of the box.
template <typename Inside, typename Cross>
std::vector<GfxPointF> cut_polygon_edge(const std::vector<GfxPointF>& in, Inside inside, Cross cross) {
  std::vector<GfxPointF> out;
  for (size_t i = 0; i < in.size(); ++i) {
    GfxPointF a = in[i], b = in[(i + 1) % in.size()];
    bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) out.push_back(cross(a, b));
  }
  return out;
}

std::vector<GfxPointF> cut_polygon(const Box& box, std::vector<GfxPointF> poly) {
  auto at_x = [](GfxPointF a, GfxPointF b, double x) {
    return GfxPointF{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
  };
  auto at_y = [](GfxPointF a, GfxPointF b, double y) {
    return GfxPointF{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
  };
  poly = cut_polygon_edge(poly, [&](GfxPointF p) { return p.x >= box.x0; },
                          [&](GfxPointF a, GfxPointF b) { return at_x(a, b, box.x0); });
  poly = cut_polygon_edge(poly, [&](GfxPointF p) { return p.x <= box.x1; },
                          [&](GfxPointF a, GfxPointF b) { return at_x(a, b, box.x1); });
  poly = cut_polygon_edge(poly, [&](GfxPointF p) { return p.y >= box.y0; },
                          [&](GfxPointF a, GfxPointF b) { return at_y(a, b, box.y0); });
  poly = cut_polygon_edge(poly, [&](GfxPointF p) { return p.y <= box.y1; },
                          [&](GfxPointF a, GfxPointF b) { return at_y(a, b, box.y1); });
  return poly;
}

// The polyline's segments cut to the box (device points, without the pixel offset): a
// figure begins at `move` where a cut parts it, each segment ends at `line`.
template <typename P, typename Move, typename Line>
void cut_polyline(GfxGraphics* g, const P* pts, int32_t n, Move move, Line line) {
  Box box = cut_box(g);
  bool joined = false;
  for (int32_t i = 1; i < n; ++i) {
    GfxPointF a = gfx_apply(g->m, pts[i - 1].x, pts[i - 1].y), b = gfx_apply(g->m, pts[i].x, pts[i].y);
    bool a_kept = !(std::fabs(a.x) >= SAFE || std::fabs(a.y) >= SAFE);
    if (!cut_segment(box, a, b)) {
      joined = false;
      continue;
    }
    if (!joined || !a_kept) move(a);
    line(b);
    joined = true;
  }
}

// Adds the points to the path of `cr` (the graphics' context where not given) as they
// stand where none reaches too far; false otherwise.
template <typename P>
bool path_points(GfxGraphics* g, const P* pts, int32_t n, cairo_t* cr = nullptr) {
  if (any_beyond(g, pts, n)) return false;
  if (!cr) cr = g->cr;
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (int32_t i = 1; i < n; ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  return true;
}

// Adds a polyline to the path, cut to the box where it reaches too far.
template <typename P>
void path_polyline(GfxGraphics* g, const P* pts, int32_t n) {
  cairo_t* cr = g->cr;
  if (path_points(g, pts, n)) return;
  cut_polyline(
      g, pts, n,
      [&](GfxPointF a) {
        GfxPointF w = to_world(g->m, a);
        cairo_move_to(cr, w.x, w.y);
      },
      [&](GfxPointF b) {
        GfxPointF w = to_world(g->m, b);
        cairo_line_to(cr, w.x, w.y);
      });
}

double pixel_offset(const GfxGraphics* g) { return gfx_pixel_offset_half(g) ? 0.0 : 0.5; }

// The polyline's stroke begun in device points, cut as path_polyline cuts it.
template <typename P>
void coverage_polyline(GfxGraphics* g, const GfxPen* pen, const P* pts, int32_t n) {
  gfx_coverage_begin(g->m, pen->width);
  const double off = pixel_offset(g);
  std::vector<GfxPointF>& d = g->scratch;
  d.clear();
  if (!any_beyond(g, pts, n)) {
    for (int32_t i = 0; i < n; ++i) {
      GfxPointF p = gfx_apply(g->m, pts[i].x, pts[i].y);
      d.push_back({p.x + off, p.y + off});
    }
    gfx_coverage_polyline(d.data(), n);
    return;
  }
  auto figure = [&] {
    gfx_coverage_polyline(d.data(), int32_t(d.size()));
    d.clear();
  };
  cut_polyline(
      g, pts, n,
      [&](GfxPointF a) {
        figure();
        d.push_back({a.x + off, a.y + off});
      },
      [&](GfxPointF b) { d.push_back({b.x + off, b.y + off}); });
  figure();
}

// Everything a stroke's coverage is made from besides its figure and its box: the
// transform, the pixel offset, the pen's width and the image's size (where figures are
// cut). Reused: a look-up allocates nothing.
struct StrokeKey {
  std::vector<double> words;
};
std::vector<double>& stroke_key(GfxGraphics* g, const GfxPen* pen, double kind) {
  std::vector<double>& key = gfx_per_thread<StrokeKey>().words;
  const GfxMatrix& m = g->m;
  key.assign({kind, m.m11, m.m12, m.m21, m.m22, m.dx, m.dy, pixel_offset(g), pen->width, double(g->image->width),
              double(g->image->height)});
  return key;
}

// Fills the stroke that `begin` begins (false: it cannot) and blends it in the pen's
// colour over the image, through the clip's coverage where `part` (a clip edge crosses
// it); false when cairo is to stroke it. `key` (stroke_key and the figure) names the
// coverage with the box it is filled over: a stroke met before is kept as the runs of
// its coverage, and blended from them when met again.
template <typename Begin>
bool blend_stroke(GfxGraphics* g, const GfxPen* pen, bool part, std::vector<double>& key, Begin begin) {
  GfxClipCoverage clip{nullptr, 0, 0};
  if (part && !(clip = raster_clip_coverage(g, false)).image) return false;
  int32_t x0 = 0, y0 = 0, x1 = g->image->width, y1 = g->image->height;
  if (clip.image) {
    x0 = std::max(x0, clip.x), y0 = std::max(y0, clip.y);
    x1 = std::min(x1, clip.x + pixman_image_get_width(clip.image));
    y1 = std::min(y1, clip.y + pixman_image_get_height(clip.image));
  }
  key.insert(key.end(), {double(x0), double(y0), double(x1), double(y1)});
  const GfxClipCoverage* through = clip.image ? &clip : nullptr;
  if (const GfxKeptStroke* kept = raster_find_stroke(key))
    if (raster_blend_kept_stroke(g, pen->argb, *kept, through)) return true;
  if (!begin()) return false;
  GfxCoverage c;
  const bool inks = gfx_coverage_fill(x0, y0, x1, y1, c);
  if (raster_stroke_met_before(g, key)) raster_keep_stroke(key, inks ? &c : nullptr);
  return !inks || raster_blend_coverage(g, pen->argb, c, through);
}

// A stroke cairo makes (a dashed pen, unsmoothed drawing): the runs of the A8 coverage
// cairo strokes into at the same place without the clip, blended as cairo blends its own
// coverage, through the clip's coverage where `part` (a clip edge crosses it); kept when
// met again. Its first draw blends the same runs as its kept ones, so that a stroke inks
// the same pixels every time. `key` (stroke_key and the figure) names it; `path` adds the
// figure to a context in the graphics' world. False when cairo is to stroke it.
template <typename Path>
bool blend_cairo_stroke(GfxGraphics* g, const GfxPen* pen, bool part, std::vector<double>& key, Path path) {
  if (pen->has_cap) return false;
  GfxClipCoverage clip{nullptr, 0, 0};
  if (part && !(clip = raster_clip_coverage(g, false)).image) return false;
  const GfxClipCoverage* through = clip.image ? &clip : nullptr;
  key.insert(key.end(), {double(pen->dash), double(gfx_antialiased(g))});
  if (const GfxKeptStroke* kept = raster_find_stroke(key)) return raster_blend_kept_stroke(g, pen->argb, *kept, through);
  const bool keep = raster_stroke_met_before(g, key);
  const double off = pixel_offset(g);
  const GfxMatrix world{g->m.m11, g->m.m12, g->m.m21, g->m.m22, g->m.dx + off, g->m.dy + off};
  const int32_t limit[2] = {g->image->width, g->image->height};
  int32_t x0 = 0, y0 = 0;
  cairo_surface_t* a8 = raster_stroke_mask(world, gfx_antialiased(g), pen, path, limit, x0, y0);
  if (!a8) return false;
  const int32_t w = cairo_image_surface_get_width(a8), h = cairo_image_surface_get_height(a8);
  GfxKeptStroke once;
  const GfxKeptStroke* kept = nullptr;
  if (cairo_surface_status(a8) == CAIRO_STATUS_SUCCESS) {
    // Each row's inked stretches, split where a dozen pixels or more are bare.
    constexpr int32_t GAP = 12;
    auto* bits = cairo_image_surface_get_data(a8);
    const int32_t stride = cairo_image_surface_get_stride(a8);
    std::vector<GfxCoverageRun> runs;
    for (int32_t row = 0; row < h; ++row) {
      const uint8_t* r = bits + size_t(row) * size_t(stride);
      for (int32_t x = 0; x < w;) {
        if (!r[x]) {
          ++x;
          continue;
        }
        int32_t end = x + 1, bare = 0;
        for (int32_t i = end; i < w && bare < GAP; ++i) {
          bare = r[i] ? 0 : bare + 1;
          if (r[i]) end = i + 1;
        }
        runs.push_back({row, x, end});
        x = end;
      }
    }
    GfxCoverage c{x0, y0, w, h, bits, stride, runs.data(), int32_t(runs.size())};
    once = raster_stroke_runs(&c);
    kept = keep ? raster_keep_runs(key, std::move(once)) : &once;
  }
  cairo_surface_destroy(a8);
  return kept && raster_blend_kept_stroke(g, pen->argb, *kept, through);
}

// Strokes rasterised without cairo: solid, without arrowheads, anti-aliased, and not so
// wide that their outline leaves the range of cairo's fixed point beside the cut box.
bool own_coverage(const GfxGraphics* g, const GfxPen* pen) {
  return !pen->has_cap && pen->dash == GFX_DASH_SOLID && gfx_antialiased(g) &&
         pen->width * gfx_scale_bound(g->m) < MARGIN;
}

// Adds a closed polygon to the path, cut to the box where it reaches too far.
template <typename P>
void path_polygon(GfxGraphics* g, const P* pts, int32_t n) {
  cairo_t* cr = g->cr;
  if (path_points(g, pts, n)) {
    cairo_close_path(cr);
    return;
  }
  std::vector<GfxPointF> dev;
  for (int32_t i = 0; i < n; ++i) dev.push_back(gfx_apply(g->m, pts[i].x, pts[i].y));
  dev = cut_polygon(cut_box(g), dev);
  if (dev.size() < 3) return;
  for (size_t i = 0; i < dev.size(); ++i) {
    GfxPointF w = to_world(g->m, dev[i]);
    if (i == 0)
      cairo_move_to(cr, w.x, w.y);
    else
      cairo_line_to(cr, w.x, w.y);
  }
  cairo_close_path(cr);
}

// Fills the path of `g->cr` in the source set. cairo paints a box that covers all of its
// surface, through the clip, where it fills any other: a clip's edge then covers its pixels
// as the clip's own mask does, not as the clip cut out of the filled figure is sampled. A
// band's surface is a few of the image's rows, so a box that covers them but not the image
// gets a speck of a figure off the surface and beside the box: it is filled, as drawn whole.
void fill_path(GfxGraphics* g) {
  cairo_t* cr = g->cr;
  if (g->whole_height > 0 && g->clip_on) {
    double box[4];
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_path_extents(cr, &box[0], &box[1], &box[2], &box[3]);
    const double rows = g->image->height;
    if (box[0] <= 0 && box[1] <= 0 && box[2] >= g->image->width && box[3] >= rows &&
        (box[1] > -g->band_top || box[3] < g->whole_height - g->band_top)) {
      cairo_new_sub_path(cr);
      cairo_rectangle(cr, box[0] - 2, box[1], 1, 1);
    }
    cairo_restore(cr);
  }
  cairo_fill(cr);
}

// True when an ellipse's bounding box stays within cairo's range.
bool box_safe(GfxGraphics* g, double x, double y, double w, double h) {
  return !raster_beyond(g, x, y) && !raster_beyond(g, x + w, y) && !raster_beyond(g, x, y + h) &&
         !raster_beyond(g, x + w, y + h);
}

}  // namespace

void raster_set_world(GfxGraphics* g, const GfxMatrix& w) {
  double off = gfx_pixel_offset_half(g) ? 0.0 : 0.5;
  cairo_matrix_t m;
  cairo_matrix_init(&m, w.m11, w.m12, w.m21, w.m22, w.dx + off, w.dy + off);
  cairo_set_matrix(g->cr, &m);
  cairo_set_antialias(g->cr, gfx_antialiased(g) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

bool raster_beyond(GfxGraphics* g, double x, double y) {
  GfxPointF d = gfx_apply(g->m, x, y);
  return !(std::fabs(d.x) < SAFE && std::fabs(d.y) < SAFE);
}

double gfx_stroke_reach(const GfxGraphics* g, const GfxPen* pen, bool joins) {
  double half = pen->width > 0 ? pen->width * gfx_scale_bound(g->m) / 2 : 0.5;
  return (joins ? 10 * half : half) + 2;
}

void raster_set_source(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                        ((argb >> 24) & 0xFF) / 255.0);
}

// Width in world units (0 is one pixel: the matrix becomes the identity).
void raster_stroke_style(cairo_t* cr, const GfxPen* pen) {
  double unit = pen->width;
  if (unit <= 0) {
    cairo_identity_matrix(cr);
    unit = 1.0;
  }
  cairo_set_line_width(cr, unit);
  if (pen->dash == GFX_DASH_DASH) {
    double d[2] = {3 * unit, unit};
    cairo_set_dash(cr, d, 2, 0);
  } else if (pen->dash == GFX_DASH_DOT) {
    double d[2] = {unit, unit};
    cairo_set_dash(cr, d, 2, 0);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
  }
}

// Adds an elliptical arc to the current path (start and sweep in degrees).
void raster_path_arc(cairo_t* cr, double x, double y, double w, double h, double start, double sweep, bool join) {
  double a = w / 2, b = h / 2;
  if (a <= 0 || b <= 0) return;
  if (sweep > 360) sweep = 360;
  if (sweep < -360) sweep = -360;
  double t0 = gfx_ellipse_param(a, b, start);
  double t1 = std::fabs(sweep) >= 360 ? t0 + (sweep > 0 ? 2 * PI : -2 * PI) : gfx_ellipse_param(a, b, start + sweep);
  if (!join) cairo_new_sub_path(cr);
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  cairo_translate(cr, x + a, y + b);
  cairo_scale(cr, a, b);
  if (sweep >= 0)
    cairo_arc(cr, 0, 0, 1, t0, t1);
  else
    cairo_arc_negative(cr, 0, 0, 1, t0, t1);
  cairo_set_matrix(cr, &saved);
}

void raster_open(GfxGraphics* g) {
  GaugeImage* img = g->image;
  g->surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(img->pixels),
                                                   CAIRO_FORMAT_ARGB32, img->width, img->height, img->stride);
  if (cairo_surface_status(g->surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(g->surface);
    g->surface = nullptr;
    return;
  }
  g->cr = cairo_create(g->surface);
  if (cairo_status(g->cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(g->cr);
    cairo_surface_destroy(g->surface);
    g->cr = nullptr;
    g->surface = nullptr;
  }
}

void raster_device_box(const cairo_matrix_t& m, double x0, double y0, double x1, double y1, double out[4]) {
  double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  out[0] = out[1] = INFINITY;
  out[2] = out[3] = -INFINITY;
  for (int32_t i = 0; i < 4; ++i) {
    cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
    out[0] = gfx_fmin(out[0], xs[i]), out[2] = gfx_fmax(out[2], xs[i]);
    out[1] = gfx_fmin(out[1], ys[i]), out[3] = gfx_fmax(out[3], ys[i]);
  }
}

void raster_device_box(cairo_t* cr, double x0, double y0, double x1, double y1, double out[4]) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  raster_device_box(m, x0, y0, x1, y1, out);
}

cairo_surface_t* raster_stroke_mask(const GfxMatrix& world, bool antialias, const GfxPen* pen,
                                    const std::function<void(cairo_t*)>& path, const int32_t* limit, int32_t& x0,
                                    int32_t& y0) {
  auto set_world = [&](cairo_t* cr, double dx, double dy) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, world.m11, world.m12, world.m21, world.m22, world.dx + dx, world.dy + dy);
    cairo_set_matrix(cr, &m);
  };
  cairo_t* measure = raster_measuring_context();
  cairo_save(measure);
  set_world(measure, 0, 0);
  path(measure);
  raster_stroke_style(measure, pen);
  double e[4], box[4];
  cairo_stroke_extents(measure, &e[0], &e[1], &e[2], &e[3]);
  raster_device_box(measure, e[0], e[1], e[2], e[3], box);
  cairo_new_path(measure);
  cairo_restore(measure);
  if (!(box[2] > box[0] && box[3] > box[1])) return nullptr;
  x0 = int32_t(std::floor(box[0])) - 1, y0 = int32_t(std::floor(box[1])) - 1;
  int32_t x1 = int32_t(std::ceil(box[2])) + 1, y1 = int32_t(std::ceil(box[3])) + 1;
  if (limit) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, limit[0]), y1 = std::min(y1, limit[1]);
    if (!(x1 > x0 && y1 > y0)) return nullptr;
  }
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, x1 - x0, y1 - y0);
  cairo_t* cr = cairo_create(mask);
  cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  set_world(cr, -x0, -y0);
  path(cr);
  raster_stroke_style(cr, pen);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_flush(mask);
  return mask;
}

cairo_t* raster_bare(GfxGraphics* g) {
  if (!g->bare) g->bare = cairo_create(g->surface);
  return g->bare;
}

void raster_close(GfxGraphics* g) {
  if (g->surface) raster_settle(g);
  if (g->bare) cairo_destroy(g->bare);
  g->bare = nullptr;
  if (g->pixels) pixman_image_unref(g->pixels);
  g->pixels = nullptr;
  if (g->cr) cairo_destroy(g->cr);
  if (g->surface) {
    cairo_surface_flush(g->surface);
    cairo_surface_destroy(g->surface);
  }
  g->cr = nullptr;
  g->surface = nullptr;
}

void raster_clear(GfxGraphics* g, uint32_t argb) {
  g->clear_pending = true;
  g->clear_argb = argb;
}

void raster_settle(GfxGraphics* g, const int32_t* keep) {
  if (!g->clear_pending) return;
  g->clear_pending = false;
  GaugeImage* img = g->image;
  const uint32_t pixel = gfx_solid_pixel(g->clear_argb);
  cairo_surface_flush(g->surface);
  auto fill = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) { gfx_fill_pixels(img, x0, y0, x1, y1, pixel); };
  if (!keep) {
    fill(0, 0, img->width, img->height);
  } else {
    fill(0, 0, img->width, keep[1]);
    fill(0, keep[1], keep[0], keep[3]);
    fill(keep[2], keep[1], img->width, keep[3]);
    fill(0, keep[3], img->width, img->height);
  }
  cairo_surface_mark_dirty(g->surface);
}

void raster_stroke_line(GfxGraphics* g, const GfxPen* pen, const GfxPoint* pts, int32_t n) {
  raster_settle(g);
  if (n == 2 && pts[0].x == pts[1].x && pts[0].y == pts[1].y) return;  // a zero-length line shows nothing
  if (n >= 2 && n - 1 <= GfxStampShape::MAX_POINTS) {
    GfxStampShape shape{};
    shape.kind = GfxStampShape::POLYLINE;
    shape.n = n - 1;
    bool small = true;  // every step from the first point fits the shape
    for (int32_t i = 1; i < n && small; ++i) {
      const int64_t dx = int64_t(pts[i].x) - pts[0].x, dy = int64_t(pts[i].y) - pts[0].y;
      small = dx >= INT16_MIN && dx <= INT16_MAX && dy >= INT16_MIN && dy <= INT16_MAX;
      shape.xy[2 * i - 2] = int16_t(small ? dx : 0);
      shape.xy[2 * i - 1] = int16_t(small ? dy : 0);
    }
    if (small && raster_stamp_stroke(g, pen, pts[0].x, pts[0].y, shape)) return;
  }
  GfxClipBypass bypass(g, pts, n, gfx_stroke_reach(g, pen, n > 2), !pen->has_cap, GfxClipBypass::Stroke{});
  if (bypass.hidden) return;
  auto line_key = [&]() -> std::vector<double>& {
    std::vector<double>& key = stroke_key(g, pen, n);
    for (int32_t i = 0; i < n; ++i) key.insert(key.end(), {double(pts[i].x), double(pts[i].y)});
    return key;
  };
  if (own_coverage(g, pen)) {
    if (blend_stroke(g, pen, bypass.part(), line_key(), [&] {
          coverage_polyline(g, pen, pts, n);
          return true;
        }))
      return;
  }
  if (blend_cairo_stroke(g, pen, bypass.part(), line_key(), [&](cairo_t* cr) {
        cairo_t* drawing = g->cr;
        g->cr = cr;  // the polyline added, and cut, as to the graphics' own context
        path_polyline(g, pts, n);
        g->cr = drawing;
      }))
    return;
  apply_world(g);
  cairo_t* cr = g->cr;
  cairo_new_path(cr);
  path_polyline(g, pts, n);
  stroke(g, pen);
  if (pen->has_cap && !raster_beyond(g, pts[n - 1].x, pts[n - 1].y)) {
    // Direction of the last segment of non-zero length.
    for (int32_t i = n - 1; i > 0; --i) {
      if (pts[i - 1].x != pts[n - 1].x || pts[i - 1].y != pts[n - 1].y) {
        arrow_cap(g, pen, {double(pts[i - 1].x), double(pts[i - 1].y)}, {double(pts[n - 1].x), double(pts[n - 1].y)});
        break;
      }
    }
  }
}

void raster_stroke_arc(GfxGraphics* g, const GfxPen* pen, double x, double y, double w, double h, double start,
                       double sweep) {
  raster_settle(g);
  if (w <= 0 || h <= 0 || sweep == 0 || !box_safe(g, x, y, w, h)) return;
  GfxStampShape shape{};
  shape.kind = GfxStampShape::ARC;
  shape.arc[0] = w, shape.arc[1] = h, shape.arc[2] = start, shape.arc[3] = sweep;
  if (raster_stamp_stroke(g, pen, x, y, shape)) return;
  const GfxPointF corners[] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
  GfxClipBypass bypass(g, corners, 4, gfx_stroke_reach(g, pen, false), !pen->has_cap);
  if (bypass.hidden) return;
  auto arc_key = [&]() -> std::vector<double>& {
    std::vector<double>& key = stroke_key(g, pen, -1);  // a polyline's kind is its point count
    key.insert(key.end(), {x, y, w, h, start, sweep});
    return key;
  };
  if (own_coverage(g, pen)) {
    if (blend_stroke(g, pen, bypass.part(), arc_key(), [&] {
          const double off = pixel_offset(g);
          gfx_coverage_begin(g->m, pen->width);
          return gfx_coverage_arc({g->m.m11, g->m.m12, g->m.m21, g->m.m22, g->m.dx + off, g->m.dy + off}, x, y, w, h,
                                  start, sweep);
        }))
      return;
  }
  if (blend_cairo_stroke(g, pen, bypass.part(), arc_key(), [&](cairo_t* cr) {
        raster_path_arc(cr, x, y, w, h, start, sweep, false);
        if (std::fabs(sweep) >= 360) cairo_close_path(cr);
      }))
    return;
  apply_world(g);
  cairo_new_path(g->cr);
  raster_path_arc(g->cr, x, y, w, h, start, sweep, false);
  if (std::fabs(sweep) >= 360) cairo_close_path(g->cr);
  stroke(g, pen);
  if (pen->has_cap && std::fabs(sweep) < 360) {
    // The arrowhead points along the arc's tangent at its end.
    double a = w / 2, b = h / 2;
    double t = gfx_ellipse_param(a, b, start + sweep);
    GfxPointF tip{x + a + a * std::cos(t), y + b + b * std::sin(t)};
    double dir = sweep > 0 ? 1.0 : -1.0;
    GfxPointF from{tip.x + dir * a * std::sin(t), tip.y - dir * b * std::cos(t)};
    arrow_cap(g, pen, from, tip);
  }
}

namespace {

// The runs of the A8 coverage cairo fills the figure `path` adds into, in the context's
// world, fill rule and tolerance: filled over a surface of the image's size, so that the
// figure's points are the ones cairo takes for the image. Full pixels in stretches of
// eight or more are kept as solid runs, without bytes. False when it cannot be made.
template <typename Path>
bool fill_runs(GfxGraphics* g, const cairo_matrix_t& m, Path path, GfxKeptStroke& out) {
  const int32_t w = g->image->width, h = g->image->height;
  cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(a8);
  cairo_set_matrix(cr, &m);
  cairo_set_tolerance(cr, cairo_get_tolerance(g->cr));
  cairo_set_fill_rule(cr, cairo_get_fill_rule(g->cr));
  path(cr);
  double box[4];
  cairo_fill_extents(cr, &box[0], &box[1], &box[2], &box[3]);
  raster_device_box(m, box[0], box[1], box[2], box[3], box);
  cairo_fill(cr);
  bool made = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(a8);
  for (const double v : box)
    if (!std::isfinite(v)) made = false;
  const uint8_t* bits = made ? cairo_image_surface_get_data(a8) : nullptr;
  const int32_t stride = cairo_image_surface_get_stride(a8);
  constexpr int32_t SOLID = 8;
  auto full = [](const uint8_t* r, int32_t from, int32_t end) {  // the end of the full pixels from `from`
    while (from < end && r[from] == 255) ++from;
    return from;
  };
  // The pixels the box reaches, a pixel around (its limits finite: the figure's points are).
  auto at = [&](double v, int32_t size) { return bits ? int32_t(std::clamp(v, 0.0, double(size))) : 0; };
  const int32_t x0 = at(std::floor(box[0]) - 1, w), x1 = at(std::ceil(box[2]) + 1, w);
  const int32_t y0 = at(std::floor(box[1]) - 1, h), y1 = at(std::ceil(box[3]) + 1, h);
  for (int32_t row = y0; bits && row < y1; ++row) {
    const uint8_t* r = bits + size_t(row) * size_t(stride);
    for (int32_t x = x0; x < x1;) {
      if (!r[x]) {
        ++x;
        continue;
      }
      int32_t end = x;
      while (end < x1 && r[end]) ++end;
      while (x < end) {
        if (const int32_t k = full(r, x, end); k - x >= SOLID) {
          out.runs.push_back({row, x, k, GFX_SOLID_RUN});
          x = k;
          continue;
        }
        int32_t j = x;  // bytes up to the next stretch of full pixels, or the end
        while (j < end) {
          while (j < end && r[j] != 255) ++j;
          const int32_t k = full(r, j, end);
          if (k - j >= SOLID) break;
          j = k;
        }
        out.runs.push_back({row, x, j, out.bits.size()});
        out.bits.insert(out.bits.end(), r + x, r + j);
        x = j;
      }
    }
  }
  cairo_surface_destroy(a8);
  return bits != nullptr;
}

// The words a fill's kept runs are found by, and a polygon's figure among them.
struct FillKey {
  std::vector<double> words, figure;
};

// A fill in an opaque colour that no clip cuts, met again: kept as the runs of its coverage
// (fill_runs) and drawn from them as cairo's span fill draws an opaque colour. `key` holds
// the figure; the context's world, fill rule and tolerance and the image's size are added
// to it. False when cairo is to fill it.
template <typename Path>
bool kept_fill(GfxGraphics* g, const GfxBrush* brush, const GfxClipBypass& bypass, std::span<const double> figure,
               Path path) {
  if ((brush->argb >> 24) != 0xFF || !bypass.unclipped() || !gfx_antialiased(g) ||
      cairo_status(g->cr) != CAIRO_STATUS_SUCCESS)
    return false;
  std::vector<double>& key = gfx_per_thread<FillKey>().words;
  cairo_matrix_t m;
  cairo_get_matrix(g->cr, &m);
  key.assign(figure.begin(), figure.end());
  key.insert(key.end(), {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0, cairo_get_tolerance(g->cr),
                         double(cairo_get_fill_rule(g->cr)), double(g->image->width), double(g->image->height)});
  const GfxKeptStroke* kept = raster_find_stroke(key);
  if (!kept) {
    GfxKeptStroke runs;
    if (!raster_stroke_met_before(g, key) || !fill_runs(g, m, path, runs)) return false;
    kept = raster_keep_runs(key, std::move(runs));
  }
  const uint32_t pixel = gfx_solid_pixel(brush->argb);
  const size_t stride = size_t(g->image->stride / 4);
  int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  cairo_surface_flush(g->surface);
  for (const GfxKeptStroke::Run& run : kept->runs) {
    uint32_t* row = g->image->pixels + size_t(run.row) * stride;
    if (run.at == GFX_SOLID_RUN)
      std::fill(row + run.x0, row + run.x1, pixel);
    else
      gfx_mix_opaque(row + run.x0, kept->bits.data() + run.at, run.x1 - run.x0, pixel);
    x0 = std::min(x0, run.x0), x1 = std::max(x1, run.x1), y0 = std::min(y0, run.row), y1 = std::max(y1, run.row + 1);
  }
  if (x0 < x1) cairo_surface_mark_dirty_rectangle(g->surface, x0, y0, x1 - x0, y1 - y0);
  return true;
}

// The tags of kept fills' keys (a stroke's begins with its point count, or -1).
constexpr double ELLIPSE_FILL = -2, POLYGON_FILL = -3;

}  // namespace

void raster_fill_ellipse(GfxGraphics* g, const GfxBrush* brush, double x, double y, double w, double h) {
  raster_settle(g);
  if (w <= 0 || h <= 0 || !box_safe(g, x, y, w, h)) return;
  const GfxPointF corners[] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
  GfxClipBypass bypass(g, corners, 4, 1);
  if (bypass.hidden) return;
  apply_world(g);
  auto path = [&](cairo_t* cr) {
    cairo_new_path(cr);
    raster_path_arc(cr, x, y, w, h, 0, 360, false);
    cairo_close_path(cr);
  };
  const double figure[] = {ELLIPSE_FILL, x, y, w, h};
  if (kept_fill(g, brush, bypass, figure, path)) return;
  path(g->cr);
  raster_set_source(g->cr, brush->argb);
  cairo_fill(g->cr);
}

void raster_fill_polygon(GfxGraphics* g, const GfxBrush* brush, const GfxPoint* pts, int32_t n) {
  raster_settle(g);
  GfxClipBypass bypass(g, pts, n, 1);
  if (bypass.hidden) return;
  apply_world(g);
  cairo_t* cr = g->cr;
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  if (n >= 3 && !any_beyond(g, pts, n)) {
    std::vector<double>& figure = gfx_per_thread<FillKey>().figure;
    figure.assign({POLYGON_FILL});
    for (int32_t i = 0; i < n; ++i) figure.insert(figure.end(), {double(pts[i].x), double(pts[i].y)});
    auto path = [&](cairo_t* c) {
      cairo_new_path(c);
      path_points(g, pts, n, c);
      cairo_close_path(c);
    };
    if (kept_fill(g, brush, bypass, figure, path)) return;
  }
  cairo_new_path(cr);
  path_polygon(g, pts, n);
  raster_set_source(cr, brush->argb);
  fill_path(g);
}

void raster_stroke_rect(GfxGraphics* g, const GfxPen* pen, double x, double y, double w, double h) {
  raster_settle(g);
  GfxPointF r[5] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
  GfxClipBypass bypass(g, r, 5, gfx_stroke_reach(g, pen, true), true, GfxClipBypass::Stroke{});
  if (bypass.hidden) return;
  apply_world(g);
  cairo_new_path(g->cr);
  path_polyline(g, r, 5);
  if (!any_beyond(g, r, 5)) cairo_close_path(g->cr);
  stroke(g, pen);
}

namespace {

// An opaque, unturned rectangle no clip cuts: the pixels it covers wholly are set to its
// colour directly (a pending clear written around them only), and cairo fills the strips
// of pixels its edges cross, each alone: it covers their pixels as within the whole box.
// False where it covers no pixel wholly.
bool fill_box_directly(GfxGraphics* g, uint32_t argb, double x, double y, double w, double h) {
  double box[4];
  raster_device_box(g->cr, x, y, x + w, y + h, box);
  constexpr double FAR = 1e6;
  if (!(box[0] > -FAR && box[1] > -FAR && box[2] < FAR && box[3] < FAR)) return false;
  const double inner[4] = {std::ceil(box[0]), std::ceil(box[1]), std::floor(box[2]), std::floor(box[3])};
  const int32_t keep[4] = {int32_t(std::clamp(inner[0], 0.0, double(g->image->width))),
                           int32_t(std::clamp(inner[1], 0.0, double(g->image->height))),
                           int32_t(std::clamp(inner[2], 0.0, double(g->image->width))),
                           int32_t(std::clamp(inner[3], 0.0, double(g->image->height)))};
  if (!(keep[2] > keep[0] && keep[3] > keep[1])) return false;
  raster_settle(g, keep);
  cairo_surface_flush(g->surface);
  gfx_fill_pixels(g->image, keep[0], keep[1], keep[2], keep[3], gfx_solid_pixel(argb));
  cairo_surface_mark_dirty_rectangle(g->surface, keep[0], keep[1], keep[2] - keep[0], keep[3] - keep[1]);
  const double strips[4][4] = {{box[0], box[1], box[2], inner[1]},
                               {box[0], inner[3], box[2], box[3]},
                               {box[0], inner[1], inner[0], inner[3]},
                               {inner[2], inner[1], box[2], inner[3]}};
  cairo_t* cr = g->cr;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  raster_set_source(cr, argb);
  for (const double* s : strips) {
    if (!(s[2] > s[0] && s[3] > s[1])) continue;
    cairo_new_path(cr);
    cairo_rectangle(cr, s[0], s[1], s[2] - s[0], s[3] - s[1]);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  return true;
}

// A fill that sets the pixels it covers wholly, whatever lay there: opaque, not turned.
bool opaque_upright(const GfxGraphics* g, uint32_t argb) {
  return (argb >> 24) == 0xFF && g->m.m12 == 0 && g->m.m21 == 0;
}

}  // namespace

bool raster_fill_covers_image(GfxGraphics* g, uint32_t argb, double x, double y, double w, double h,
                              int32_t edge) {
  if (!opaque_upright(g, argb) || g->clip_on || !(w > 0 && h > 0)) return false;
  apply_world(g);
  double box[4];
  raster_device_box(g->cr, x, y, x + w, y + h, box);
  return box[0] <= edge && box[1] <= edge && box[2] >= g->image->width - edge && box[3] >= g->image->height - edge;
}

void raster_fill_rect(GfxGraphics* g, const GfxBrush* brush, double x, double y, double w, double h) {
  if (w <= 0 || h <= 0) return;
  GfxPointF r[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  GfxClipBypass bypass(g, r, 4, 1);
  if (bypass.hidden) return;
  apply_world(g);
  if (bypass.unclipped() && opaque_upright(g, brush->argb) && fill_box_directly(g, brush->argb, x, y, w, h))
    return;
  raster_settle(g);
  cairo_new_path(g->cr);
  path_polygon(g, r, 4);
  raster_set_source(g->cr, brush->argb);
  fill_path(g);
}

