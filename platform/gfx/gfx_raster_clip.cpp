// Raster back end: the clip, its edges filed by band of rows, how it covers a box, and its
// coverage kept for blends.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/gfx_internal.h"

namespace {

bool same_figures(const std::vector<std::vector<GfxPointF>>& a, const std::vector<std::vector<GfxPointF>>& b) {
  auto same = [](const std::vector<GfxPointF>& p, const std::vector<GfxPointF>& q) {
    return std::equal(p.begin(), p.end(), q.begin(), q.end(),
                      [](GfxPointF u, GfxPointF v) { return u.x == v.x && u.y == v.y; });
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

// The figures (none empty) as the path, filled even-odd.
void path_figures(cairo_t* cr, const std::vector<std::vector<GfxPointF>>& figures) {
  for (const auto& poly : figures) {
    cairo_move_to(cr, poly[0].x, poly[0].y);
    for (size_t i = 1; i < poly.size(); ++i) cairo_line_to(cr, poly[i].x, poly[i].y);
    cairo_close_path(cr);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
}

// Every point on one line: the figure has no inside.
bool on_one_line(const std::vector<GfxPointF>& poly) {
  const GfxPointF& a = poly[0];
  for (const GfxPointF& b : poly) {
    if (b.x == a.x && b.y == a.y) continue;
    for (const GfxPointF& p : poly)
      if ((p.x - a.x) * (b.y - a.y) != (p.y - a.y) * (b.x - a.x)) return false;
    return true;
  }
  return true;
}

GfxCover edges_cover(const GfxClipEdges& c, double x0, double y0, double x1, double y1);

// The edges' bounding box, and boxes within the figures: of a square, a wide and a tall
// box about the bounding box's centre, each the largest of a few that the figures hold with
// a pixel to spare all round (a map's round clip holds a square of 70 % of its width, and
// boxes of 90 % across and 40 % high or the other way round).
void find_inner_box(GfxClipEdges& c) {
  double* o = c.outer;
  o[0] = o[1] = INFINITY, o[2] = o[3] = -INFINITY;
  for (const GfxClipEdges::Edge& e : c.edges)
    for (const GfxPointF& p : {e.a, e.b})
      o[0] = gfx_fmin(o[0], p.x), o[1] = gfx_fmin(o[1], p.y), o[2] = gfx_fmax(o[2], p.x), o[3] = gfx_fmax(o[3], p.y);
  for (double* in : c.inner) in[0] = in[1] = INFINITY, in[2] = in[3] = -INFINITY;
  const double w = o[2] - o[0], h = o[3] - o[1];
  if (!(std::isfinite(w) && std::isfinite(h))) return;
  // Cuts from each side, across and down, from the largest box of each kind.
  static constexpr double CUTS[GfxClipEdges::INNER][3][2] = {
      {{0.16, 0.16}, {0.22, 0.22}, {0.3, 0.3}},
      {{0.05, 0.3}, {0.08, 0.33}, {0.12, 0.36}},
      {{0.3, 0.05}, {0.33, 0.08}, {0.36, 0.12}},
  };
  for (int32_t i = 0; i < GfxClipEdges::INNER; ++i)
    for (const auto& [cx, cy] : CUTS[i]) {
      const double box[4] = {o[0] + cx * w, o[1] + cy * h, o[2] - cx * w, o[3] - cy * h};
      if (box[0] < box[2] && box[1] < box[3] &&
          edges_cover(c, box[0] - 1, box[1] - 1, box[2] + 1, box[3] + 1) == GfxCover::ALL) {
        std::copy(box, box + 4, c.inner[i]);
        break;
      }
    }
}

// Files the edges of the clip's figures (kept in `g->clip_edges.figures`) by band over
// the image's rows (and a band's height beyond); the tables keep their room from one clip
// to the next.
void file_clip_edges(GfxGraphics* g) {
  GfxClipEdges& c = g->clip_edges;
  const std::vector<std::vector<GfxPointF>>& polys = c.figures;
  c.edges.clear();
  c.antialias = cairo_get_antialias(g->cr);
  c.coverage_id = 0;
  bool level = true, aligned = true;
  for (const auto& poly : polys)
    for (size_t i = 0; i < poly.size(); ++i) {
      const GfxPointF &a = poly[i], &b = poly[(i + 1) % poly.size()];
      level = level && (a.x == b.x || a.y == b.y);
      aligned = aligned && a.x == std::round(a.x) && a.y == std::round(a.y);
    }
  c.unaligned_boxes = level && !aligned;
  for (const auto& poly : polys)
    if (!on_one_line(poly))
      for (size_t i = 0; i < poly.size(); ++i) c.edges.push_back({poly[i], poly[(i + 1) % poly.size()]});
  c.top = -GfxClipEdges::BAND;
  for (std::vector<int32_t>& band : c.bands) band.clear();
  c.bands.resize(size_t(g->image->height / GfxClipEdges::BAND) + 3);
  double bottom = c.top + double(c.bands.size()) * GfxClipEdges::BAND;
  for (size_t k = 0; k < c.edges.size(); ++k) {
    double lo = gfx_fmax(gfx_fmin(c.edges[k].a.y, c.edges[k].b.y), c.top);
    double hi = gfx_fmin(gfx_fmax(c.edges[k].a.y, c.edges[k].b.y), bottom - 1e-9);
    if (!(lo <= hi)) continue;
    for (auto b = size_t((lo - c.top) / GfxClipEdges::BAND); b <= size_t((hi - c.top) / GfxClipEdges::BAND); ++b)
      c.bands[b].push_back(int32_t(k));
  }
  find_inner_box(c);
}

// An edge meets the box: its bounding box does, and its line leaves the box's corners
// on both sides (or touches one).
bool edge_meets_box(const GfxClipEdges::Edge& e, double x0, double y0, double x1, double y1) {
  const GfxPointF &a = e.a, &b = e.b;
  if (gfx_fmax(a.x, b.x) < x0 || gfx_fmin(a.x, b.x) > x1 || gfx_fmax(a.y, b.y) < y0 || gfx_fmin(a.y, b.y) > y1)
    return false;
  auto side = [&](double x, double y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };
  double s0 = side(x0, y0), s1 = side(x1, y0), s2 = side(x0, y1), s3 = side(x1, y1);
  bool all_pos = s0 > 0 && s1 > 0 && s2 > 0 && s3 > 0, all_neg = s0 < 0 && s1 < 0 && s2 < 0 && s3 < 0;
  return !all_pos && !all_neg;
}

// Distance from p to segment a-b.
double point_to_segment(GfxPointF p, GfxPointF a, GfxPointF b) {
  double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Segments a-b and c-d come closer than `reach` (or cross).
bool segments_within(GfxPointF a, GfxPointF b, GfxPointF c, GfxPointF d, double reach) {
  if (gfx_fmin(a.x, b.x) - reach > gfx_fmax(c.x, d.x) || gfx_fmin(c.x, d.x) - reach > gfx_fmax(a.x, b.x) ||
      gfx_fmin(a.y, b.y) - reach > gfx_fmax(c.y, d.y) || gfx_fmin(c.y, d.y) - reach > gfx_fmax(a.y, b.y))
    return false;
  auto side = [](GfxPointF p, GfxPointF q, GfxPointF r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
  if (((s1 < 0 && s2 > 0) || (s1 > 0 && s2 < 0)) && ((s3 < 0 && s4 > 0) || (s3 > 0 && s4 < 0))) return true;
  return gfx_fmin(gfx_fmin(point_to_segment(a, c, d), point_to_segment(b, c, d)),
                   gfx_fmin(point_to_segment(c, a, b), point_to_segment(d, a, b))) < reach;
}

// The edge crosses the horizontal line through (x, y) right of x.
bool crosses_right_of(const GfxClipEdges::Edge& e, double x, double y) {
  const GfxPointF &a = e.a, &b = e.b;
  return (a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
}

}  // namespace

void raster_set_clip(GfxGraphics* g, const std::vector<std::vector<GfxPointF>>& device_polys) {
  cairo_t* cr = g->cr;
  cairo_reset_clip(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  std::vector<std::vector<GfxPointF>>& kept = g->clip_edges.figures;
  size_t n = 0;
  for (const auto& poly : device_polys) {
    if (poly.empty()) continue;
    if (kept.size() == n) kept.emplace_back();
    std::vector<GfxPointF>& k = kept[n++];
    k.clear();
    for (const GfxPointF& p : poly) k.push_back({p.x + 0.5, p.y + 0.5});
  }
  kept.resize(n);
  path_figures(cr, kept);
  cairo_clip(cr);
  double* e = g->clip_edges.extents;
  cairo_clip_extents(cr, &e[0], &e[1], &e[2], &e[3]);
  e[0] = std::floor(e[0]), e[1] = std::floor(e[1]), e[2] = std::ceil(e[2]), e[3] = std::ceil(e[3]);
  file_clip_edges(g);
}

namespace {

// Whether the clip's figures hold all of the box, none of it or a part.
GfxCover edges_cover(const GfxClipEdges& c, double x0, double y0, double x1, double y1) {
  double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  bool inside = false;  // the box's centre, by even-odd crossings
  double first = (y0 - c.top) / GfxClipEdges::BAND, last = (y1 - c.top) / GfxClipEdges::BAND;
  if (first >= 0 && last < double(c.bands.size())) {
    for (auto b = size_t(first); b <= size_t(last); ++b)
      for (int32_t k : c.bands[b])
        if (edge_meets_box(c.edges[size_t(k)], x0, y0, x1, y1)) return GfxCover::PART;
    for (int32_t k : c.bands[size_t((cy - c.top) / GfxClipEdges::BAND)])
      if (crosses_right_of(c.edges[size_t(k)], cx, cy)) inside = !inside;
  } else {
    for (const GfxClipEdges::Edge& e : c.edges) {
      if (edge_meets_box(e, x0, y0, x1, y1)) return GfxCover::PART;
      if (crosses_right_of(e, cx, cy)) inside = !inside;
    }
  }
  return inside ? GfxCover::ALL : GfxCover::NONE;
}

}  // namespace

GfxCover gfx_clip_cover(const GfxGraphics* g, double x0, double y0, double x1, double y1) {
  if (!g->clip_on) return GfxCover::ALL;
  const GfxClipEdges& c = g->clip_edges;
  // Within an inner box: a pixel and more from every edge. Beyond the edges' box (a pixel
  // to spare across, where their crossings are measured): no edge, and an even count of
  // crossings on every row.
  for (const double* in : c.inner)
    if (gfx_box_within(in, x0, y0, x1, y1)) return GfxCover::ALL;
  const double* o = c.outer;
  if (x1 < o[0] - 1 || x0 > o[2] + 1 || y1 < o[1] || y0 > o[3]) return GfxCover::NONE;
  return edges_cover(c, x0, y0, x1, y1);
}

GfxCover gfx_clip_cover_path(const GfxGraphics* g, const GfxPointF* pts, int32_t n, double reach) {
  if (!g->clip_on) return GfxCover::ALL;
  if (n < 1) return GfxCover::NONE;
  const GfxClipEdges& c = g->clip_edges;
  // Every point within one inner box by `reach`: the path keeps a pixel more from every edge.
  for (const double* in : c.inner) {
    bool held = reach >= 0;
    for (int32_t i = 0; i < n && held; ++i) held = gfx_box_within(in, pts[i].x, pts[i].y, pts[i].x, pts[i].y, reach);
    if (held) return GfxCover::ALL;
  }
  const double bands = double(c.bands.size());
  // Each segment (a lone point as its own), against the edges filed in the bands it reaches.
  for (int32_t i = 0; i < (n > 1 ? n - 1 : 1); ++i) {
    const GfxPointF& a = pts[i];
    const GfxPointF& b = pts[n > 1 ? i + 1 : i];
    double first = (gfx_fmin(a.y, b.y) - reach - c.top) / GfxClipEdges::BAND;
    double last = (gfx_fmax(a.y, b.y) + reach - c.top) / GfxClipEdges::BAND;
    if (!(first >= 0 && last < bands)) {
      for (const GfxClipEdges::Edge& e : c.edges)
        if (segments_within(e.a, e.b, a, b, reach)) return GfxCover::PART;
      continue;
    }
    for (auto band = size_t(first); band <= size_t(last); ++band)
      for (int32_t k : c.bands[band])
        if (segments_within(c.edges[size_t(k)].a, c.edges[size_t(k)].b, a, b, reach)) return GfxCover::PART;
  }
  // No edge comes near the path: it lies wholly on one side, that of its first point.
  return gfx_clip_cover(g, pts[0].x, pts[0].y, pts[0].x, pts[0].y) == GfxCover::NONE ? GfxCover::NONE
                                                                                      : GfxCover::ALL;
}

namespace {

struct KeptCoverage {
  std::vector<std::vector<GfxPointF>> figures;
  cairo_antialias_t antialias;
  int32_t width, height;  // of the image
  bool glyphs;            // as cairo cuts glyphs (a clip of unaligned boxes)
  GfxClipCoverage coverage;
  cairo_surface_t* surface;
  uint64_t used;
  uint64_t id;
  std::unique_ptr<int32_t[]> full;  // the coverage's spans covered wholly
};

// The coverages of the clips met last, the least recently used let go first.
struct KeptCoverages {
  static constexpr size_t CAPACITY = 64;
  std::vector<KeptCoverage> kept;
  uint64_t clock = 0, made = 0;
  static void drop(KeptCoverage& k) {
    if (k.coverage.image) pixman_image_unref(k.coverage.image);
    if (k.surface) cairo_surface_destroy(k.surface);
  }
  void release() {
    for (KeptCoverage& k : kept) drop(k);
    kept.clear();
  }
  ~KeptCoverages() { release(); }
};

// The whole pixels cairo keeps of glyphs under a clip of one box off the pixel grid: those
// the box reaches (anti-aliased), or whose centres it holds (x0 <= centre < x1); false
// for a clip of other figures.
bool glyph_cut(const GfxClipEdges& c, int32_t box[4]) {
  if (c.figures.size() != 1) return false;
  double e[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const GfxPointF& p : c.figures[0]) {
    e[0] = gfx_fmin(e[0], p.x), e[1] = gfx_fmin(e[1], p.y);
    e[2] = gfx_fmax(e[2], p.x), e[3] = gfx_fmax(e[3], p.y);
  }
  for (const GfxPointF& p : c.figures[0])
    if (!((p.x == e[0] || p.x == e[2]) && (p.y == e[1] || p.y == e[3]))) return false;
  for (int32_t i = 0; i < 4; ++i) {
    const double v = c.antialias == CAIRO_ANTIALIAS_NONE ? std::ceil(e[i] - 0.5) : i < 2 ? std::floor(e[i]) : std::ceil(e[i]);
    if (!(std::fabs(v) < 1e6)) return false;
    box[i] = int32_t(v);
  }
  return true;
}

// For each row of an A8 image, the longest span of bytes of 255.
std::unique_ptr<int32_t[]> full_spans(pixman_image_t* image) {
  const int32_t w = pixman_image_get_width(image), h = pixman_image_get_height(image);
  const int32_t stride = pixman_image_get_stride(image);
  const auto* bits = reinterpret_cast<const uint8_t*>(pixman_image_get_data(image));
  auto spans = std::make_unique<int32_t[]>(2 * size_t(h));
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = bits + size_t(y) * size_t(stride);
    int32_t best0 = 0, best1 = 0;
    for (int32_t x = 0; x < w;) {
      if (row[x] != 0xFF) {
        ++x;
        continue;
      }
      int32_t end = x;
      while (end < w && row[end] == 0xFF) ++end;
      if (end - x > best1 - best0) best0 = x, best1 = end;
      x = end;
    }
    spans[2 * size_t(y)] = best0, spans[2 * size_t(y) + 1] = best1;
  }
  return spans;
}

// The clip's figures filled, over its extents within the image; for `glyphs` under a clip
// of unaligned boxes, the pixels cairo keeps of them.
KeptCoverage make_coverage(const GfxGraphics* g, bool glyphs) {
  const GfxClipEdges& c = g->clip_edges;
  const int32_t width = g->image->width, height = g->image->height;
  KeptCoverage k{c.figures, c.antialias, width, height, glyphs, {nullptr, 0, 0}, nullptr, 0, 0};
  int32_t box[4];
  if (glyphs) {
    if (!glyph_cut(c, box)) return k;
  } else {
    const double* e = c.extents;
    box[0] = int32_t(gfx_fmax(e[0], 0.0)), box[1] = int32_t(gfx_fmax(e[1], 0.0));
    box[2] = int32_t(gfx_fmin(e[2], double(width))), box[3] = int32_t(gfx_fmin(e[3], double(height)));
  }
  k.coverage.x = std::max(box[0], 0), k.coverage.y = std::max(box[1], 0);
  const int32_t w = std::min(box[2], width) - k.coverage.x, h = std::min(box[3], height) - k.coverage.y;
  if (w <= 0 || h <= 0) return k;
  k.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(k.surface);
  if (glyphs) {
    cairo_paint(cr);
  } else {
    cairo_set_antialias(cr, c.antialias);
    cairo_translate(cr, -k.coverage.x, -k.coverage.y);
    path_figures(cr, c.figures);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(k.surface);
  k.coverage.image = raster_a8_pixels(k.surface);
  if (k.coverage.image) k.coverage.full = (k.full = full_spans(k.coverage.image)).get();
  return k;
}

}  // namespace

GfxClipCoverage raster_clip_coverage(GfxGraphics* g, bool glyphs) {
  KeptCoverages& coverages = gfx_per_thread<KeptCoverages>();
  GfxClipEdges& c = g->clip_edges;
  if (!g->clip_on) return {nullptr, 0, 0};
  // Cairo cuts glyphs along unaligned box edges by whole pixels, strokes by coverage.
  const bool cut = glyphs && c.unaligned_boxes;
  ++coverages.clock;
  for (KeptCoverage& k : coverages.kept)
    if (k.glyphs == cut && (k.id == c.coverage_id || (k.antialias == c.antialias && k.width == g->image->width &&
                                                      k.height == g->image->height &&
                                                      same_figures(k.figures, c.figures)))) {
      k.used = coverages.clock;
      c.coverage_id = k.id;
      return k.coverage;
    }
  std::vector<KeptCoverage>& kept = coverages.kept;
  if (kept.size() >= std::max(gfx_thread_part(KeptCoverages::CAPACITY), size_t(8))) {
    auto oldest = std::min_element(kept.begin(), kept.end(),
                                   [](const KeptCoverage& a, const KeptCoverage& b) { return a.used < b.used; });
    KeptCoverages::drop(*oldest);
    kept.erase(oldest);
  }
  kept.push_back(make_coverage(g, cut));
  kept.back().used = coverages.clock;
  kept.back().id = c.coverage_id = ++coverages.made;
  return kept.back().coverage;
}

void raster_release_clip_coverages() { gfx_per_thread<KeptCoverages>().release(); }

pixman_image_t* raster_a8_pixels(cairo_surface_t* surface) {
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  return pixman_image_create_bits(PIXMAN_a8, cairo_image_surface_get_width(surface),
                                  cairo_image_surface_get_height(surface),
                                  reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)),
                                  cairo_image_surface_get_stride(surface));
}

void raster_reset_clip(GfxGraphics* g) {
  cairo_reset_clip(g->cr);
  g->clip_edges.forget();
}
