// Internal records of the graphics layer, shared by its front end, raster and
// recording parts.
#pragma once

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_recording.h"

struct GfxArrowCap {
  double height;
  double width;
  bool filled;
};

struct GfxPen {
  uint32_t argb;
  double width;
  int32_t dash;
  bool has_cap;
  GfxArrowCap cap;
};

struct GfxBrush {
  uint32_t argb;
};

struct GfxFontFamily {
  std::string name;  // as asked for
  std::string face;  // installed face that serves it
};

struct GfxFont {
  std::string family;
  std::string face;
  double size;
  int32_t style;
  uint64_t hash = 0;  // of the four above, made with the font (gfx_font_hash)
};

// Path segment: a line (x1 y1 x2 y2), an arc (x y w h start sweep), an ellipse
// (x y w h), a cubic Bezier from the figure's last point (c1x c1y c2x c2y x y) or a
// figure close.
struct GfxPathSeg {
  enum Kind { LINE, ARC, ELLIPSE, BEZIER, CLOSE } kind;
  double v[6];
};

struct GfxPath {
  std::vector<GfxPathSeg> segs;
};

// The edges of the raster clip (cairo device space, even-odd), filed by band of rows
// over the image so that a box meets only the edges near it.
struct GfxClipEdges {
  struct Edge {
    GfxPointF a, b;
  };
  static constexpr double BAND = 8;
  std::vector<Edge> edges;
  double top = 0;                           // the first band's y
  std::vector<std::vector<int32_t>> bands;  // the edges reaching each band
  std::vector<std::vector<GfxPointF>> figures;  // the clip's figures (even-odd)
  cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;  // as cairo cuts along them
  double extents[4] = {0, 0, 0, 0};  // cairo's device extents of the clip, whole pixels
  // The edges' bounding box, and boxes a pixel and more within the figures (x0, y0, x1,
  // y1; none where x0 > x1): boxes outside the one or inside another are told at once.
  static constexpr int32_t INNER = 3;
  double outer[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
  double inner[INNER][4] = {{INFINITY, INFINITY, -INFINITY, -INFINITY},
                            {INFINITY, INFINITY, -INFINITY, -INFINITY},
                            {INFINITY, INFINITY, -INFINITY, -INFINITY}};
  bool unaligned_boxes = false;  // every edge level or upright, not all on whole pixels
  uint64_t coverage_id = 0;  // the kept coverage found for these figures last (0: none yet)

  // Empties the edges, bands and figures, keeping their room.
  void forget() {
    edges.clear();
    for (std::vector<int32_t>& band : bands) band.clear();
    figures.clear();
  }
  // Trades the room of the edges, bands and figures with `o`.
  void swap_room(GfxClipEdges& o) {
    edges.swap(o.edges);
    bands.swap(o.bands);
    figures.swap(o.figures);
  }
};

// A clip's A8 coverage of the image over its extents.
struct GfxClipCoverage {
  pixman_image_t* image;
  int32_t x, y;  // its top left on the image
  // For each of its rows, the span [x0, x1) (its own columns) it covers wholly; none
  // where x1 <= x0. Null: not known.
  const int32_t* full;
};

struct GfxGraphics {
  GaugeImage* image;
  cairo_surface_t* surface;  // null without pixels
  cairo_t* cr;
  cairo_t* bare;            // the same pixels without a clip (raster_bare)
  pixman_image_t* pixels;   // the same pixels for pixman (gfx_stamps.cpp)
  GfxMatrix m;
  GfxStatus last;
  int32_t smoothing;
  int32_t text_hint;
  int32_t pixel_offset;
  bool clip_on;
  GfxClipEdges clip_edges;  // the raster clip's, for gfx_clip_cover
  std::vector<GfxPointF> scratch;  // device points of the drawing at hand
  int32_t clip_record;  // SetClip record index in the recording, -2 when unknown
  // A clear not yet written: the next drawing writes it first (raster_settle), a fill
  // of opaque rectangle leaving out the pixels the fill covers wholly.
  bool clear_pending = false;
  uint32_t clear_argb = 0;
  uint64_t serial = 0;  // of its making, one of its own
  // Its image's last frame drew much as the one before (a still scene): a drawing new in
  // this frame (a plan view stepped, a page turned) is kept on its first draw, as the next
  // frame draws it again (gfx_frame_repeat.cpp).
  bool still = false;
  struct GfxRepeat* repeat = nullptr;  // its frame as it repeats the image's last (gfx_frame_repeat.cpp)
  struct GfxBands* bands = nullptr;    // its image drawn a band of rows per core (gfx_bands.cpp)
  // A band's graphics: the image's rows above its own and the image's height (0: drawn whole).
  int32_t band_top = 0, whole_height = 0;
};

// Drawings are anti-aliased (cairo's default) in the smoothing modes that ask for it.
inline bool gfx_antialiased(const GfxGraphics* g) {
  return g->smoothing == GFX_SMOOTHING_HIGH_QUALITY || g->smoothing == GFX_SMOOTHING_ANTIALIAS;
}

// Pixel corners at integer coordinates (half and high-quality offset modes).
inline bool gfx_pixel_offset_half(const GfxGraphics* g) {
  return g->pixel_offset == GFX_PIXEL_OFFSET_HALF || g->pixel_offset == 2;
}

// Flattens a path into closed polygons (one per figure) in world coordinates.
std::vector<std::vector<GfxPointF>> gfx_flatten_path(const GfxPath& path);
// Parametric angle (radians) of the point at geometric angle `deg` on an ellipse
// with half-axes a, b.
double gfx_ellipse_param(double a, double b, double deg);
// Appends the points of an elliptical arc (world units).
void gfx_arc_points(double x, double y, double w, double h, double start, double sweep,
                    std::vector<GfxPointF>& out);

inline GfxPointF gfx_apply(const GfxMatrix& m, double x, double y) {
  return {m.m11 * x + m.m21 * y + m.dx, m.m12 * x + m.m22 * y + m.dy};
}
// A turned transform with its linear part on a grid of 1/65536: a display turning by a
// hair between frames (a heading's last digits) keeps the same kept masks and glyph
// images. Drawn through it, a point 64 pixels from the one the caller pins moves 1/1024
// pixel at most. A transform whose area the grid would change by more than a thousandth
// stays as it is.
GfxMatrix gfx_steady(const GfxMatrix& m);
// A bound on how far the transform stretches a unit length (the sum of its linear part).
inline double gfx_scale_bound(const GfxMatrix& m) {
  return std::fabs(m.m11) + std::fabs(m.m12) + std::fabs(m.m21) + std::fabs(m.m22);
}

// UTF-16 text to UTF-8.
std::string gfx_utf8(const char16_t* text, int32_t length);
// Installed face for a family name, or null for an unknown name.
const char* gfx_resolve_face(const char* name);

// Fonts kept between texts (gfx_font_cache.cpp).
// Selects the font's face, size and options into `cr`, as every text is drawn.
void gfx_select_font(cairo_t* cr, const GfxFont* font, bool antialias);
// The glyphs of `text` placed from (x, y) on with the context's font, as cairo_show_text
// places them; false when a character is not one the kept tables hold.
bool gfx_glyph_run(cairo_t* cr, const std::string& text, double x, double y, std::vector<cairo_glyph_t>& out);
// cairo_font_extents of the context's font.
void gfx_font_extents(cairo_t* cr, cairo_font_extents_t* out);
// Texts drawn without cairo: the glyph table of the scaled font a text drew `font` through
// under a transform of linear part `linear` (m11 m12 m21 m22), once gfx_note_text_font
// told it; null before. Valid until the next font call.
struct GfxGlyphTable;
GfxGlyphTable* gfx_find_text_font(const GfxFont* font, bool antialias, const double linear[4]);
// Tells the context's scaled font as the one for `font` under the context's transform.
void gfx_note_text_font(cairo_t* cr, const GfxFont* font, bool antialias);
// The table's scaled font's serial (raster_font_serial), found once: the table holds the
// font, so no other font takes its place while the serial is kept.
uint64_t gfx_text_font_serial(GfxGlyphTable* t);
double gfx_text_font_ascent(const GfxGlyphTable* t);
// A character's glyph, its advance and its ink's box from its origin (user space), as
// gfx_glyph_run places it.
struct GfxTextGlyph {
  uint32_t index;
  double x_advance, y_advance;
  double ink[4];  // left, top, right, bottom
};
// False for a character the table does not hold.
bool gfx_text_glyph(GfxGlyphTable* t, char ch, GfxTextGlyph* out);
// Lets every kept face, option set and glyph table go.
void gfx_release_fonts();
// Holds the context's scaled font (made for its font and transform) in the thread's glyph
// tables: called before a context draws or measures a text through a font a table may not
// hold yet. The tables hold every font a text meets (gfx_font_cache.cpp tells why).
void gfx_hold_font(cairo_t* cr);
// Lets the fonts the glyph tables let go that nothing else holds go: called by the display's
// thread while no band thread draws (a font's last reference goes with no other thread in
// cairo), and after the tables let fonts go while no band threads live.
void gfx_let_go_fonts();
// The fonts let go but still held elsewhere.
size_t gfx_fonts_letting_go();

// Raster back end (cairo).
// Shared by the raster and stamp parts: colour as source, an elliptical arc (degrees)
// added to the path, the pen's width and dash set for a stroke.
void raster_set_source(cairo_t* cr, uint32_t argb);
void raster_path_arc(cairo_t* cr, double x, double y, double w, double h, double start, double sweep, bool join);
void raster_stroke_style(cairo_t* cr, const GfxPen* pen);
void raster_open(GfxGraphics* g);
void raster_close(GfxGraphics* g);
// Sets the context's matrix to the world transform `w` with the pixel offset (by default
// integer coordinates are pixel centres, which in cairo lie at half coordinates), and its
// anti-aliasing to the graphics' smoothing.
void raster_set_world(GfxGraphics* g, const GfxMatrix& w);
// A world point cairo cannot hold in its fixed-point device coordinates.
bool raster_beyond(GfxGraphics* g, double x, double y);
// Device bounding box (x0 y0 x1 y1) of a user-space box under the context's matrix.
void raster_device_box(cairo_t* cr, double x0, double y0, double x1, double y1, double out[4]);
// The same under the matrix `m`.
void raster_device_box(const cairo_matrix_t& m, double x0, double y0, double x1, double y1, double out[4]);
// The figure `path` adds (in world units, under `world`) stroked by cairo with the pen into
// an A8 image of the pixels it reaches, a pixel around, its top left at device (x0, y0);
// cut to the pixels [0, limit[0]) x [0, limit[1]) when `limit` is given. Null when it
// reaches none. The caller lets the image go.
cairo_surface_t* raster_stroke_mask(const GfxMatrix& world, bool antialias, const GfxPen* pen,
                                    const std::function<void(cairo_t*)>& path, const int32_t* limit, int32_t& x0,
                                    int32_t& y0);
// A context on the same pixels without a clip (made on first use).
cairo_t* raster_bare(GfxGraphics* g);
// A clear is kept pending until the next drawing or the graphics' end (raster_settle).
void raster_clear(GfxGraphics* g, uint32_t argb);
// Writes a pending clear into the pixels, all but the box (x0 y0 x1 y1, whole pixels)
// when one is given.
void raster_settle(GfxGraphics* g, const int32_t* keep = nullptr);
// The 32-bit pixel of a solid colour as pixman blends and fills it (premultiplied).
uint32_t gfx_solid_pixel(uint32_t argb);
// Sets the pixels of the image's box x0 <= x < x1, y0 <= y < y1 (within the image) to
// `pixel`, with the processor's string stores (which, unlike vector stores, do not read
// the lines they fill first).
void gfx_fill_pixels(GaugeImage* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pixel);
void raster_stroke_line(GfxGraphics* g, const GfxPen* pen, const GfxPoint* pts, int32_t n);
void raster_stroke_arc(GfxGraphics* g, const GfxPen* pen, double x, double y, double w, double h,
                       double start, double sweep);
void raster_fill_ellipse(GfxGraphics* g, const GfxBrush* brush, double x, double y, double w, double h);
void raster_fill_polygon(GfxGraphics* g, const GfxBrush* brush, const GfxPoint* pts, int32_t n);
void raster_stroke_rect(GfxGraphics* g, const GfxPen* pen, double x, double y, double w, double h);
void raster_fill_rect(GfxGraphics* g, const GfxBrush* brush, double x, double y, double w, double h);
// Whether a rectangle of that colour, filled, sets every pixel of the image to it but those
// within `edge` pixels of its sides: opaque, unturned, no clip, covering the image wholly
// but for those.
bool raster_fill_covers_image(GfxGraphics* g, uint32_t argb, double x, double y, double w, double h,
                              int32_t edge = 0);
void raster_text(GfxGraphics* g, const std::string& utf8, const GfxFont* font, GfxRectF layout,
                 const GfxBrush* brush);
// The ink boxes of a text's glyphs laid out at (0, 0) as raster_text draws it in a box
// `width` wide (0: no wrapping), in world units (none for blanks). Works without pixels.
std::vector<GfxRectF> raster_glyph_ink(const std::string& utf8, const GfxFont* font, double width);
// The layout box of gfx_measure_string.
GfxRectF raster_text_box(const std::string& utf8, const GfxFont* font);
// The kept measuring context (no pixels; made on first use).
cairo_t* raster_measuring_context();
// Frees the kept measuring context (made again on the next measurement).
void raster_release_measuring();
// A small stroke's geometry from its world origin: a polyline from the origin through
// `n` more points, or an arc (w, h, start, sweep) in the box whose corner is the
// origin. Zero-filled before use: its bytes are its identity.
struct GfxStampShape {
  static constexpr int32_t MAX_POINTS = 24;
  double arc[4];
  enum Kind : int32_t { POLYLINE, ARC } kind;
  int32_t n;
  int16_t xy[2 * MAX_POINTS];  // the first n points are the shape's (last, so that a key ends with them)
};
// An A8 mask for later draws: whether the drawing inks any pixel, its pixels (`bits`,
// null where it inks none, or where they could not be had), and its top left from the
// pixel the drawing is placed at. A mask just made holds its pixels in a pixman image
// (`pixels`); a table keeps only their bytes (no image, no surface): it holds thousands.
struct GfxKeptMask {
  bool inks;
  pixman_image_t* pixels;
  int32_t x, y;
  // The pixels' size and rows (whole words), read by a blend beside the entry it found.
  int32_t width = 0, height = 0, stride = 0;
  const uint8_t* bits = nullptr;
  // The box the mask was drawn over (x0 y0 x1 y1 from the drawing's pixel), where told.
  int32_t area[4] = {0, 0, 0, 0};
};
// Keeps the mask whose top left lies (x, y) from the drawing's pixel, cut to its inked
// pixels (every pixel blended costs); lets the surface go.
GfxKeptMask raster_keep_mask(cairo_surface_t* a8, int32_t x, int32_t y);
void raster_release_mask(GfxKeptMask& m);

// The part of the library's kept masks, strokes and glyph runs the calling thread keeps: 1,
// or a share for a thread drawing one band of each image (gfx_bands.cpp), which meets a
// share of their drawings. Set before the thread keeps any.
double gfx_thread_share();
void gfx_set_thread_share(double share);
inline size_t gfx_thread_part(size_t n) { return size_t(double(n) * gfx_thread_share()); }
// Has `let_go(p)` called when the calling thread ends.
void gfx_at_thread_end(void (*let_go)(void*), void* p);
// One T for each thread that draws (bands draw on threads of their own): made on first use
// and let go with the thread. Only its address is kept in the thread's storage, read
// straight from it (a handful of bytes of the library's, taken when it is loaded).
template <class T>
T& gfx_per_thread() {
  [[gnu::tls_model("initial-exec")]] thread_local T* kept = nullptr;
  if (__builtin_expect(!kept, 0)) {
    kept = new T;
    gfx_at_thread_end([](void* p) { delete static_cast<T*>(p); }, kept);
  }
  return *kept;
}

// A hash of `n` 64-bit words read from `data`: four lanes mixed side by side (their
// multiplies overlap), folded and stirred at the end so that every bit of the result
// depends on every word.
inline uint64_t gfx_hash_words(const void* data, size_t n, uint64_t seed) {
  constexpr uint64_t K = 0x9E3779B97F4A7C15ull;
  auto rotl = [](uint64_t v, int r) { return (v << r) | (v >> (64 - r)); };
  auto mix = [&](uint64_t lane, uint64_t w) { return rotl((lane ^ w) * K, 31); };
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint64_t lane[4] = {seed, seed + K, seed ^ 0x5555555555555555ull, seed - K};
  uint64_t w[4];
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    std::memcpy(w, bytes + i * sizeof(uint64_t), sizeof w);
    for (int32_t j = 0; j < 4; ++j) lane[j] = mix(lane[j], w[j]);
  }
  for (int32_t j = 0; i < n; ++i, ++j) {
    std::memcpy(w, bytes + i * sizeof(uint64_t), sizeof(uint64_t));
    lane[j] = mix(lane[j], w[0]);
  }
  uint64_t h = lane[0] ^ rotl(lane[1], 16) ^ rotl(lane[2], 32) ^ rotl(lane[3], 48) ^ n;
  h ^= h >> 33, h *= 0xFF51AFD7ED558CCDull, h ^= h >> 33, h *= 0xC4CEB9FE1A85EC53ull, h ^= h >> 33;
  return h;
}

// The longest glyph run kept as a mask.
constexpr int32_t GFX_KEPT_RUN_GLYPHS = 12;
// Shows a glyph run of `cr` through a kept coverage mask (gfx_labels.cpp), through the
// clip's coverage `clip` when given; false when nothing was drawn and the caller shows
// it: a run met for the first time outside a clip (unless `first_draw`: then through a
// mask made for that draw, as across a clip edge), or one too long or too large to keep.
bool raster_kept_glyphs(GfxGraphics* g, cairo_t* cr, uint32_t argb, std::span<const cairo_glyph_t> glyphs,
                        const GfxClipCoverage* clip, bool first_draw = false);
void raster_release_kept_glyphs();
// A number for the scaled font, given when a glyph run first names it on this thread;
// 0 where none could be given.
uint64_t raster_font_serial(cairo_scaled_font_t* font);
// Blends a glyph run already kept, its glyphs of the table's font at the device pixels
// `pixel` (x y each), through the clip's coverage where it crosses a clip edge; false when
// the run is not kept, or crosses an edge its mask cannot be blended across (the caller
// shows it).
bool raster_blend_kept_run(GfxGraphics* g, GfxGlyphTable* font, const uint32_t* index, const int32_t* pixel,
                           int32_t n, uint32_t argb);

// Gives `to` the matrix and scaled font of `from`, for a glyph run.
void raster_take_matrix_and_font(cairo_t* to, cairo_t* from);
// Strokes a small shape through a kept coverage mask (gfx_stamps.cpp); false when
// nothing was drawn and the caller strokes it: a shape too large, an arrowed pen, a
// shape met for the first time, or one across a clip edge without a coverage.
bool raster_stamp_stroke(GfxGraphics* g, const GfxPen* pen, double ox, double oy, const GfxStampShape& shape);
// A solid colour blended through A8 coverage (times a clip's, when given) into `width` x
// `height` pixels; each pointer at the first pixel of the run.
struct GfxBlendRun {
  uint32_t* pixels;
  int32_t pixel_stride;  // pixels
  const uint8_t* mask;
  int32_t mask_stride;  // bytes
  const uint8_t* clip;  // null: no clip
  int32_t clip_stride;
  int32_t width, height;
  uint32_t src;  // pixman's 32-bit form of the solid source (premultiplied)
};
// Blends the run as pixman's OVER does, bit for bit (gfx_blend.cpp), with the widest
// vectors the processor has (`widest` false: 256-bit ones, as where it has no wider);
// false where it lacks them, and pixman blends it.
bool gfx_blend_solid(const GfxBlendRun& run, bool widest = true);
// One row of a run: its first pixel, coverage and clip's coverage (null: no clip).
struct GfxBlendRow {
  uint32_t* pixels;
  const uint8_t* mask;
  const uint8_t* clip;
  int32_t width;
};
// Blends `n` rows in the colour `src` as gfx_blend_solid blends each as a run one row
// high, the colour and the processor's vectors set up once (a coverage's rows are a few
// pixels each); false where the processor lacks them, and nothing is blended.
bool gfx_blend_solid_rows(const GfxBlendRow* rows, int32_t n, uint32_t src, bool widest = true);
// The width in bits of the vectors the blend runs with: 512, 256 (where the processor has no
// wider, or VEK_VECTOR_BITS=256 keeps it to those), 0 where it has none and pixman blends.
int gfx_vector_bits();
// Blends the colour through the A8 mask (its top left at device (x, y)) into the pixels,
// also through the clip's coverage `clip` when given; false when it cannot.
bool raster_blend_mask(GfxGraphics* g, uint32_t argb, const GfxKeptMask& mask, int32_t x, int32_t y,
                       const GfxClipCoverage* clip);
// The pixels of an A8 image surface for pixman (null when it has none); unref'd before
// the surface is destroyed.
pixman_image_t* raster_a8_pixels(cairo_surface_t* surface);
// How the clip covers a device box: every point of it, none, or a part (a clip edge
// crosses it). Where it covers all, drawing without the clip (`bare`) is drawing under
// it; where it covers a part, the drawing is cut along the edge as cairo cuts it.
enum class GfxCover { ALL, NONE, PART };
// The box (x0, y0)-(x1, y1) lies within `in` (x0, y0, x1, y1) by `margin`.
inline bool gfx_box_within(const double* in, double x0, double y0, double x1, double y1, double margin = 0) {
  return x0 >= in[0] + margin && y0 >= in[1] + margin && x1 <= in[2] - margin && y1 <= in[3] - margin;
}
GfxCover gfx_clip_cover(const GfxGraphics* g, double x0, double y0, double x1, double y1);
// The part of a degree (0 to 1) the grid a turned text takes its glyphs' shapes from is
// shifted by: a hash of its first 16 characters and its font's size and style, every bit
// stirred (the numbers of a scale differ in a character or two, and must not step
// together; nor the same number at another size).
double gfx_text_grid_shift(const std::string& utf8, const GfxFont* font);
// How far past its points a stroke can ink, in device pixels: half the pen's width,
// five widths where miter joins may reach out (`joins`), and a pixel of anti-aliasing.
double gfx_stroke_reach(const GfxGraphics* g, const GfxPen* pen, bool joins);
// The clip's cover of what lies within `reach` of the polyline of device points.
GfxCover gfx_clip_cover_path(const GfxGraphics* g, const GfxPointF* pts, int32_t n, double reach);
// The clip's coverage, kept for the same figures (a display sets the same clips each
// frame) until the library stops; a null image without a clip or when it cannot be made.
// For `glyphs` under a clip of boxes off the pixel grid, the whole pixels cairo keeps of
// them (it cuts glyphs along unaligned box edges by whole pixels, strokes by coverage),
// made for a clip of one box. Valid until the next call.
GfxClipCoverage raster_clip_coverage(GfxGraphics* g, bool glyphs);
void raster_release_clip_coverages();
// Lets every kept mask go.
void gfx_release_stamps();

// Solid strokes rasterised without cairo (gfx_stroke_coverage.cpp), as cairo strokes them
// anti-aliased: the pen a circle in world units (one device pixel across for a width of
// 0), butt ends, miter joins bevelled past a miter limit of 10, zero-length segments
// skipped; the outline filled by non-zero winding into A8 coverage. A stroke is begun,
// its figures added in device points, then filled. Single-threaded: the buffers are kept
// between strokes, and a coverage is valid until the next fill.
struct GfxCoverageRun {
  int32_t row, x0, x1;  // columns [x0, x1) of a row, from the coverage's box
};
struct GfxCoverage {
  int32_t x, y, width, height;  // the device box of the rows
  uint8_t* bits;                // row r at bits + r * stride; only its runs are written
  int32_t stride;               // bytes, a multiple of 4
  const GfxCoverageRun* runs;   // the inked runs, row by row
  int32_t run_count;
};
void gfx_coverage_begin(const GfxMatrix& world, double width);
void gfx_coverage_polyline(const GfxPointF* device, int32_t n);
// An elliptical arc as raster_path_arc adds it (closed for a whole turn), `device` the
// world transform to device points; false for one too large to flatten.
bool gfx_coverage_arc(const GfxMatrix& device, double x, double y, double w, double h, double start, double sweep);
// The coverage of the stroke over the pixels [x0, x1) x [y0, y1) it reaches; false when it
// inks none of them.
bool gfx_coverage_fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, GfxCoverage& out);
// Blends the colour through the coverage's spans, through the clip's coverage when given;
// false when it cannot.
bool raster_blend_coverage(GfxGraphics* g, uint32_t argb, const GfxCoverage& c, const GfxClipCoverage* clip);

// A large stroke's coverage kept as its runs (gfx_kept_strokes.cpp), their bytes packed.
struct GfxKeptStroke {
  struct Run {
    int32_t row, x0, x1;  // as the coverage's runs, from its box's top left
    size_t at;            // the run's first byte in `bits`
  };
  int32_t x = 0, y = 0;  // the coverage's box
  std::vector<Run> runs;
  std::vector<uint8_t> bits;
};
// The kept stroke of `key` (everything its coverage is made from), or null.
const GfxKeptStroke* raster_find_stroke(const std::vector<double>& key);
// True when the key was met before or `g` draws a still scene (its stroke is to be kept
// now); else remembers it.
bool raster_stroke_met_before(const GfxGraphics* g, const std::vector<double>& key);
// The coverage's runs, their bytes packed (none: a stroke that inks no pixel of its box).
GfxKeptStroke raster_stroke_runs(const GfxCoverage* c);
// Keeps the coverage's runs under the key (null: a stroke that inks no pixel of its box).
const GfxKeptStroke* raster_keep_stroke(const std::vector<double>& key, const GfxCoverage* c);
// Blends the kept stroke in the colour, through the clip's coverage when given; false
// when the processor cannot (nothing was drawn).
bool raster_blend_kept_stroke(GfxGraphics* g, uint32_t argb, const GfxKeptStroke& s, const GfxClipCoverage* clip);
// Keeps runs made elsewhere (a fill's) under the key; a run whose `at` is GFX_SOLID_RUN is
// wholly covered and holds no bytes.
constexpr size_t GFX_SOLID_RUN = SIZE_MAX;
const GfxKeptStroke* raster_keep_runs(const std::vector<double>& key, GfxKeptStroke s);
// Mixes the opaque pixel into n pixels through their coverage as cairo's span fill mixes
// an opaque colour: pixel * a + dst * (255 - a) per channel, rounded as cairo rounds it.
void gfx_mix_opaque(uint32_t* pixels, const uint8_t* cover, int32_t n, uint32_t pixel);
// Strokes kept (both halves), and letting them go.
size_t gfx_kept_strokes();
void gfx_release_kept_strokes();

// Keeps the coverage's inked pixels, (x, y) the top left of its box from the drawing's pixel.
GfxKeptMask raster_keep_coverage(const GfxCoverage& c, int32_t x, int32_t y);
void raster_set_clip(GfxGraphics* g, const std::vector<std::vector<GfxPointF>>& device_polys);
void raster_reset_clip(GfxGraphics* g);

// Recording: a record filled with the graphics state, ready for the call's own fields.
GfxRecording* recording_of(GfxGraphics* g);
GfxRecord& record_begin(GfxRecording* rec, GfxGraphics* g, GfxOp op, GfxStatus status);

// Front-end helpers shared by the object and drawing calls: a failed status kept as the
// graphics' last one, the transform test every drawing call makes, a state call recorded
// (no pen, brush or font), and the count of live graphics objects.
GfxStatus gfx_note(GfxGraphics* g, GfxStatus s);
inline bool gfx_transform_invertible(const GfxMatrix& m) {
  double det = m.m11 * m.m22 - m.m12 * m.m21;
  return std::isfinite(det) && std::fabs(det) > 1e-12;
}
void gfx_record_state(GfxGraphics* g, GfxOp op, GfxStatus s, std::initializer_list<double> args);

// A drawing handed to the raster: the raster call (`op`: Clear, Line for a polyline, Arc,
// FillEllipse, FillPolygon, Rect, FillRect, Text, SetClip, ResetClip) and its arguments,
// drawn under the graphics' transform and settings (gfx_frame_repeat.cpp).
struct GfxRasterCall {
  GfxOp op;
  const GfxPen* pen = nullptr;
  uint32_t argb = 0;                 // the brush's or the clear's colour
  double a[6] = {0, 0, 0, 0, 0, 0};  // a shape's box and angles, a text's layout box
  const GfxPoint* pts = nullptr;
  int32_t n = 0;
  const std::string* text = nullptr;  // UTF-8
  const GfxFont* font = nullptr;
  const std::vector<std::vector<GfxPointF>>* clip = nullptr;  // device figures
};
// The graphics' settings the raster reads besides a drawing's own arguments.
struct GfxSettings {
  GfxMatrix m{};
  int32_t smoothing = 0, text_hint = 0, pixel_offset = 0;
  bool clip_on = false;

  static GfxSettings of(const GfxGraphics* g) { return {g->m, g->smoothing, g->text_hint, g->pixel_offset, g->clip_on}; }
  void put(GfxGraphics* g) const {
    g->m = m;
    g->smoothing = smoothing;
    g->text_hint = text_hint;
    g->pixel_offset = pixel_offset;
    g->clip_on = clip_on;
  }
  bool same(const GfxSettings& o) const {
    return m.m11 == o.m.m11 && m.m12 == o.m.m12 && m.m21 == o.m.m21 && m.m22 == o.m.m22 && m.dx == o.m.dx &&
           m.dy == o.m.dy && smoothing == o.smoothing && text_hint == o.text_hint &&
           pixel_offset == o.pixel_offset && clip_on == o.clip_on;
  }
};

// Room for points in chunks that never move, emptied whole for the next graphics (or frame).
class GfxPointRoom {
 public:
  GfxPoint* take(size_t n) {
    while (chunk_ < chunks_.size() && used_ + n > chunks_[chunk_].size) ++chunk_, used_ = 0;
    if (chunk_ == chunks_.size()) {
      const size_t size = std::max(n, CHUNK);
      chunks_.push_back({std::unique_ptr<GfxPoint[]>(new GfxPoint[size]), size});
      used_ = 0;
    }
    GfxPoint* p = chunks_[chunk_].points.get() + used_;
    used_ += n;
    return p;
  }
  void empty() { chunk_ = 0, used_ = 0; }
  void release() { chunks_.clear(), empty(); }

 private:
  static constexpr size_t CHUNK = 8192;
  struct Chunk {
    std::unique_ptr<GfxPoint[]> points;
    size_t size;
  };
  std::vector<Chunk> chunks_;
  size_t chunk_ = 0, used_ = 0;
};

// A drawing kept to be drawn later, with the graphics' settings and copies of what the
// call pointed at (their room kept for the next drawing kept in its place).
struct GfxKeptCall {
  GfxRasterCall call;
  GfxSettings settings;
  GfxPen pen;
  GfxFont font;
  std::string text;
  std::vector<std::vector<GfxPointF>> clip;
  double top = -INFINITY, bottom = INFINITY;  // the device rows it can ink, where told

  // Copies the call and what it points at; its points to `room`, which holds them while
  // the copy is kept (one room for many drawings: each drawing's own would stay as large
  // as the most it held).
  void keep(const GfxGraphics* g, const GfxRasterCall& c, GfxPointRoom& room);
  // The call aimed at the copies.
  GfxRasterCall kept() const;
};
// Draws the call into the graphics' pixels now.
void gfx_draw_now(GfxGraphics* g, const GfxRasterCall& c);
// Hands a drawing on to the pixels: drawn now, or kept with the graphics' bands to be
// drawn band by band at the next gfx_bands_flush (gfx_bands.cpp).
void gfx_draw(GfxGraphics* g, const GfxRasterCall& c);
// Gives a graphics of an image tall enough, where threads to draw bands are asked for, its
// bands; lets them go.
void gfx_bands_open(GfxGraphics* g);
void gfx_bands_close(GfxGraphics* g);
// Draws what the graphics' bands keep, each band on a thread of its own, and waits for them.
void gfx_bands_flush(GfxGraphics* g);
// Ends the threads that draw the bands (their kept masks and fonts let go with them).
void gfx_bands_stop();
// Whether threads drawing bands live (from the first image drawn in bands until
// gfx_bands_stop).
bool gfx_band_threads_live();
// The threads that draw bands of the graphics made from now on (0: none, each graphics
// draws its image itself); -1: VEK_RASTER_THREADS, up to 3 (none when it is not set).
void gfx_set_band_threads(int32_t n);
bool gfx_clip_op(GfxOp op);

// Begins and ends a graphics' frame on its image; between them drawings go through
// gfx_hand_to_raster, which draws them, or holds them back while the frame repeats the
// image's last. gfx_repeat_holding: drawings are held (nothing to write yet).
void gfx_repeat_begin(GfxGraphics* g);
void gfx_hand_to_raster(GfxGraphics* g, const GfxRasterCall& call);
bool gfx_repeat_holding(const GfxGraphics* g);
void gfx_repeat_end(GfxGraphics* g);
// Frames left as a copy of another image's since the frames were last forgotten.
size_t gfx_frames_copied();
// A font's hash, of its family, face, size and style.
uint64_t gfx_font_hash(const GfxFont& font);
void gfx_count_object(int32_t change);
