// Raster back end: texts laid out, measured and drawn through cairo or kept glyph runs.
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

double text_width(cairo_t* cr, const std::string& s) {
  cairo_text_extents_t te;
  cairo_text_extents(cr, s.c_str(), &te);
  return te.x_advance;
}

// Length of the longest prefix of `s` (whole UTF-8 characters, at least one) that
// fits `width`.
size_t fitting_prefix(cairo_t* cr, const std::string& s, double width) {
  size_t fit = 0;
  for (size_t i = 1; i <= s.size(); ++i) {
    if (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (fit > 0 && text_width(cr, s.substr(0, i)) > width) break;
    fit = i;
  }
  return fit;
}

// The lines of `utf8`: split at line feeds and, when `width` is above 0, wrapped
// at spaces so that each fits the width; a word wider than the box is broken.
std::vector<std::string> layout_lines(cairo_t* cr, const std::string& utf8, double width) {
  std::vector<std::string> out;
  size_t begin = 0;
  while (begin <= utf8.size()) {
    size_t end = utf8.find('\n', begin);
    if (end == std::string::npos) end = utf8.size();
    std::string rest = utf8.substr(begin, end - begin);
    begin = end + 1;
    if (width <= 0) {
      out.push_back(rest);
      continue;
    }
    do {
      std::string line;
      size_t pos = 0;
      while (pos < rest.size()) {
        size_t word_end = rest.find(' ', pos + 1);
        if (word_end == std::string::npos) word_end = rest.size();
        std::string candidate = rest.substr(0, word_end);
        if (!line.empty() && text_width(cr, candidate) > width) break;
        line = candidate;
        pos = word_end;
      }
      if (line.empty() || text_width(cr, line) > width) line = rest.substr(0, fitting_prefix(cr, rest, width));
      out.push_back(line);
      rest = rest.substr(line.size());
      size_t keep = rest.find_first_not_of(' ');
      rest = keep == std::string::npos ? std::string() : rest.substr(keep);
    } while (!rest.empty());
  }
  return out;
}

// Shows a glyph run; a run the clip wholly covers is shown without it (its cut costs
// more than the glyphs), one it leaves out is not shown. A boxed text keeps its box.
// A `tall` run, whose ink cairo would cut where an edge crosses it (show_other_text), is
// shown through masks from its first draw, in pieces they hold.
void show_glyphs(GfxGraphics* g, bool boxed, uint32_t argb, std::span<const cairo_glyph_t> glyphs, bool tall = false) {
  cairo_t* cr = g->cr;
  const bool measured = !boxed && g->clip_on;
  double box[4] = {0, 0, 0, 0};
  if (measured) {
    cairo_text_extents_t te;
    cairo_glyph_extents(cr, glyphs.data(), int(glyphs.size()), &te);
    // The ink box from the first glyph's origin.
    double left = glyphs[0].x + te.x_bearing, top = glyphs[0].y + te.y_bearing;
    raster_device_box(cr, left, top, left + te.width, top + te.height, box);
    // Anti-aliased ink reaches past the outlines' box.
    box[0] -= 2, box[1] -= 2, box[2] += 2, box[3] += 2;
  }
  GfxClipBypass bypass(g, box[0], box[1], box[2], box[3], measured);
  if (bypass.hidden) return;
  // Through the clip's coverage: cairo would cut the clip out again for each run.
  GfxClipCoverage clip{};
  if (bypass.part()) clip = raster_clip_coverage(g, true);
  const bool kept = bypass.part() ? clip.image != nullptr : !boxed;
  const size_t piece = tall ? size_t(GFX_KEPT_RUN_GLYPHS) : glyphs.size();
  for (size_t at = 0; at < glyphs.size(); at += piece) {
    const std::span<const cairo_glyph_t> run = glyphs.subspan(at, std::min(piece, glyphs.size() - at));
    if (kept && raster_kept_glyphs(g, cr, argb, run, bypass.part() ? &clip : nullptr, tall)) continue;
    if (g->cr != cr) raster_take_matrix_and_font(g->cr, cr);
    raster_set_source(g->cr, argb);
    cairo_show_glyphs(g->cr, run.data(), int(run.size()));
  }
}

// Shows a line holding characters the glyph tables do not, from the current point, as
// cairo lays it out. Where an edge crosses a line, a band's among them, cairo cuts its ink
// at the font's ascent, which hinting lifts the marks of accented capitals past from a
// pixel below: such a line is shown as a tall run.
void show_other_text(GfxGraphics* g, bool boxed, uint32_t argb, const std::string& line,
                     const cairo_font_extents_t& fe) {
  cairo_t* cr = g->cr;
  double x = 0, y = 0;
  cairo_get_current_point(cr, &x, &y);
  // Converted once, as cairo_show_text converts it, then measured and shown.
  cairo_glyph_t* glyphs = nullptr;
  int n = 0;
  if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), x, y, line.c_str(), int(line.size()), &glyphs, &n,
                                       nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
    cairo_show_text(cr, line.c_str());  // refused as cairo would refuse it
  } else if (n > 0) {
    cairo_text_extents_t te;
    cairo_glyph_extents(cr, glyphs, n, &te);
    double pixel_x = 0, pixel_y = 1;
    cairo_device_to_user_distance(cr, &pixel_x, &pixel_y);
    if (te.height > 0 && te.y_bearing < -fe.ascent + std::hypot(pixel_x, pixel_y))
      show_glyphs(g, boxed, argb, {glyphs, size_t(n)}, true);
    else
      cairo_show_glyphs(cr, glyphs, n);
  }
  cairo_glyph_free(glyphs);
}

// Longest text blended by kept_text and turned_text.
constexpr size_t KEPT_TEXT_CHARS = 12;

// A text square to the pixels (the steady grid takes its turn to a quarter). Each line of
// such a text outside a box starts on a whole pixel along its glyphs' steps (snap_start):
// cairo places each glyph on a whole pixel anyway, and from a whole pixel the glyphs keep
// their steps from one another wherever the line stands. A label on a moving or turning
// map is then one kept run, not one for each pattern of steps the fraction of its place
// gives (in a turn, a band's table of runs could not hold them all).
bool upright(const GfxMatrix& steady) {
  return (steady.m12 == 0 && steady.m21 == 0) || (steady.m11 == 0 && steady.m22 == 0);
}

// Moves an upright line's start (device pixels, on cairo's grid of 1/256 pixel but for
// the last bits of a conversion) to the nearest whole pixel (a half up) along its glyphs'
// steps: across for a level line, down for an upright one. The other way every glyph of
// the line is placed alike, and the line stays where it was.
void snap_start(const GfxMatrix& steady, double& x, double& y) {
  double& along = steady.m12 == 0 && steady.m21 == 0 ? x : y;
  along = std::floor(std::nearbyint(along * 256) / 256 + 0.5);
}

// The pixel a device place on cairo's grid of 1/256 pixel (but for the last bits of a
// conversion) rounds to, a half up.
int32_t grid_pixel(double v) { return int32_t(std::floor(std::nearbyint(v * 256) / 256 + 0.5)); }

// A text they take: at most KEPT_TEXT_CHARS outside a box (a line break has no glyph in
// the table, so text_pixels refuses it).
bool short_line(const std::string& utf8, GfxRectF layout) {
  return !(layout.width > 0 || utf8.empty() || utf8.size() > KEPT_TEXT_CHARS);
}

// The glyphs of a one-line text of at most KEPT_TEXT_CHARS outside a box, from table `t`,
// the pixels raster_text shows them at through `steady` (its current point on a whole
// pixel where upright, else on cairo's grid of 1/256 pixel) and the device box of their
// outlines' ink there; false for any other text.
bool text_pixels(const GfxGraphics* g, const std::string& utf8, const GfxFont* font, GfxRectF layout,
                 GfxGlyphTable* t, const GfxMatrix& steady, uint32_t* index, int32_t* pixel, double ink[4]) {
  if (!short_line(utf8, layout)) return false;
  const double off = gfx_pixel_offset_half(g) ? 0.0 : 0.5;
  cairo_matrix_t ctm, inverse;
  cairo_matrix_init(&ctm, steady.m11, steady.m12, steady.m21, steady.m22, steady.dx + off, steady.dy + off);
  inverse = ctm;
  if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return false;
  double x = layout.x + font->size / 6.0, y = layout.y + gfx_text_font_ascent(t);
  cairo_matrix_transform_point(&ctm, &x, &y);
  if (!(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) return false;
  x = std::nearbyint(x * 256) / 256, y = std::nearbyint(y * 256) / 256;
  if (upright(steady)) snap_start(steady, x, y);
  cairo_matrix_transform_point(&inverse, &x, &y);
  double user[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (size_t i = 0; i < utf8.size(); ++i) {
    GfxTextGlyph glyph;
    double dx = x, dy = y;
    if (!gfx_text_glyph(t, utf8[i], &glyph)) return false;
    index[i] = glyph.index;
    cairo_matrix_transform_point(&ctm, &dx, &dy);
    if (!(std::fabs(dx) < 1e6 && std::fabs(dy) < 1e6)) return false;
    // On cairo's grid first: a place half way between two pixels rounds up (right, down
    // the image) whatever last bits the transforms left on it, as it does moved by whole
    // pixels into a band's rows.
    pixel[2 * i] = grid_pixel(dx), pixel[2 * i + 1] = grid_pixel(dy);
    user[0] = gfx_fmin(user[0], x + glyph.ink[0]), user[1] = gfx_fmin(user[1], y + glyph.ink[1]);
    user[2] = gfx_fmax(user[2], x + glyph.ink[2]), user[3] = gfx_fmax(user[3], y + glyph.ink[3]);
    x += glyph.x_advance, y += glyph.y_advance;
  }
  raster_device_box(ctm, user[0], user[1], user[2], user[3], ink);
  return true;
}

// Whether a text of that ink box shows nothing: wholly beyond the image or outside the
// clip, by more than its glyphs' moves to whole pixels, anti-aliasing's reach and `slack`.
bool ink_hidden(const GfxGraphics* g, const double ink[4], double slack = 0) {
  const double reach = 4 + slack;
  const double x0 = ink[0] - reach, y0 = ink[1] - reach, x1 = ink[2] + reach, y1 = ink[3] + reach;
  if (!(x1 > 0 && y1 > 0 && x0 < g->image->width && y0 < g->image->height)) return true;
  return g->clip_on && gfx_clip_cover(g, x0, y0, x1, y1) == GfxCover::NONE;
}

// A one-line text outside a box, its glyph run kept, blended without cairo. False for any
// other text (nothing drawn): raster_text shows it.
bool kept_text(GfxGraphics* g, const std::string& utf8, const GfxFont* font, GfxRectF layout, uint32_t argb,
               const GfxMatrix& steady, bool antialias) {
  const double linear[4] = {steady.m11, steady.m12, steady.m21, steady.m22};
  GfxGlyphTable* t = gfx_find_text_font(font, antialias, linear);
  uint32_t index[KEPT_TEXT_CHARS];
  int32_t pixel[2 * KEPT_TEXT_CHARS];
  double ink[4];
  if (!t || !text_pixels(g, utf8, font, layout, t, steady, index, pixel, ink)) return false;
  // A run not kept yet that shows nothing is not laid out through cairo to find so.
  return raster_blend_kept_run(g, t, index, pixel, int32_t(utf8.size()), argb) ||
         ink_hidden(g, ink);
}

// Turned glyphs take their shapes from a turn on a grid of TURN_STEP_DEG: in a turn a
// text's font, its glyphs and its kept run serve the frames of a step, not one frame
// each. Each glyph stays at the pixel the text's own turn places it at; its outline moves
// by at most an eighth of a pixel (half a step across 14 pixels). Each text's grid is
// shifted by a part of a step drawn from its characters, so that the texts of a turning
// scale do not all step (and make their glyphs again) on one frame.
constexpr double TURN_STEP_DEG = 1.0;

// A scale without the last bits a product of transforms leaves on it.
double settled(double v) {
  int e = 0;
  const double f = std::frexp(v, &e);
  return std::ldexp(std::round(std::ldexp(f, 30)), e - 30);
}

// The linear part of `m`, a turn between two scales along the device's axes (or its
// mirror), with the turn on the grid shifted by `shift` steps (0 to 1); false for a
// transform of another kind.
bool turn_on_grid(const GfxMatrix& m, double shift, GfxMatrix& out) {
  const double sx = std::hypot(m.m11, m.m21), sy = std::hypot(m.m12, m.m22);
  if (!(sx > 1e-6 && sx < 1e6 && sy > 1e-6 && sy < 1e6)) return false;
  const double c = m.m11 / sx, n = m.m12 / sy;
  const double sign = m.m11 * m.m22 - m.m12 * m.m21 < 0 ? -1 : 1;
  if (!(std::fabs(m.m21 + sign * sx * n) <= 1e-9 * sx && std::fabs(m.m22 - sign * sy * c) <= 1e-9 * sy))
    return false;
  const double step = TURN_STEP_DEG * PI / 180;
  const double turn = (std::round(std::atan2(n, c) / step - shift) + shift) * step;
  const double x = settled(sx), y = settled(sy), cq = std::cos(turn), nq = std::sin(turn);
  out = {x * cq, y * nq, -sign * x * nq, sign * y * cq, 0, 0};
  return true;
}

// A turned one-line text outside a box: its glyphs, shaped through the turn on the grid,
// blended from their kept run or shown through cairo at the pixels of the text's own
// turn. False for any other text (nothing drawn).
bool turned_text(GfxGraphics* g, const std::string& utf8, const GfxFont* font, GfxRectF layout, uint32_t argb,
                 const GfxMatrix& steady, bool antialias) {
  // An upright text keeps its own turn: its glyphs are fitted to the pixels.
  GfxMatrix shape;
  if (upright(steady) || !short_line(utf8, layout)) return false;
  if (!turn_on_grid(g->m, gfx_text_grid_shift(utf8, font), shape)) return false;
  const double linear[4] = {shape.m11, shape.m12, shape.m21, shape.m22};
  cairo_t* cr = g->cr;
  GfxGlyphTable* t = gfx_find_text_font(font, antialias, linear);
  bool set = false;
  auto set_shape = [&] {
    if (set) return;
    set = true;
    raster_set_world(g, shape);
    gfx_select_font(cr, font, antialias);
    gfx_note_text_font(cr, font, antialias);
  };
  if (!t) {
    set_shape();
    if (!(t = gfx_find_text_font(font, antialias, linear))) return false;
  }
  uint32_t index[KEPT_TEXT_CHARS];
  int32_t pixel[2 * KEPT_TEXT_CHARS];
  double ink[4];
  const int32_t n = int32_t(utf8.size());
  if (!text_pixels(g, utf8, font, layout, t, steady, index, pixel, ink)) return false;
  // The box is of the shapes' turn, up to half a step from the text's own.
  const double slack = (ink[2] - ink[0] + ink[3] - ink[1]) * std::sin(TURN_STEP_DEG / 2 * PI / 180);
  if (raster_blend_kept_run(g, t, index, pixel, n, argb) || ink_hidden(g, ink, slack))
    return true;
  set_shape();
  std::vector<cairo_glyph_t> glyphs(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    double x = pixel[2 * i], y = pixel[2 * i + 1];
    cairo_device_to_user(cr, &x, &y);
    glyphs[size_t(i)] = {index[i], x, y};
  }
  show_glyphs(g, false, argb, glyphs);
  return true;
}

}  // namespace

double gfx_text_grid_shift(const std::string& utf8, const GfxFont* font) {
  uint64_t words[3] = {0, 0, 0};
  std::memcpy(words, utf8.data(), std::min(utf8.size(), 2 * sizeof(uint64_t)));
  std::memcpy(&words[2], &font->size, sizeof font->size);
  return double(gfx_hash_words(words, 3, uint64_t(font->style)) >> 54) / 1024.0;
}

void raster_text(GfxGraphics* g, const std::string& utf8, const GfxFont* font, GfxRectF layout,
                 const GfxBrush* brush) {
  if (raster_beyond(g, layout.x, layout.y)) return;
  raster_settle(g);
  // Laid out through the steady transform, pinned at the layout point.
  GfxMatrix steady = gfx_steady(g->m);
  GfxPointF at = gfx_apply(g->m, layout.x, layout.y), moved = gfx_apply(steady, layout.x, layout.y);
  steady.dx += at.x - moved.x, steady.dy += at.y - moved.y;
  const bool antialias = g->text_hint == GFX_TEXT_DEFAULT || g->text_hint >= GFX_TEXT_ANTIALIAS_FIT;
  if (turned_text(g, utf8, font, layout, brush->argb, steady, antialias) ||
      kept_text(g, utf8, font, layout, brush->argb, steady, antialias))
    return;
  raster_set_world(g, steady);
  cairo_t* cr = g->cr;
  gfx_select_font(cr, font, antialias);
  gfx_note_text_font(cr, font, antialias);
  cairo_font_extents_t fe;
  gfx_font_extents(cr, &fe);
  bool boxed = layout.width > 0 && layout.height > 0;
  if (boxed) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, layout.x, layout.y, layout.width, layout.height);
    cairo_clip(cr);
  }
  // The first line's cell starts at the layout point, with a sixth of an em
  // of leading space (and as much trailing space within a box's width).
  double lead = font->size / 6.0;
  double x = layout.x + lead;
  double y = layout.y + fe.ascent;
  raster_set_source(cr, brush->argb);
  std::vector<cairo_glyph_t> glyphs;
  for (const std::string& line : layout_lines(cr, utf8, layout.width > 0 ? layout.width - 2 * lead : 0)) {
    if (!line.empty()) {
      cairo_move_to(cr, x, y);
      // From the current point as cairo keeps it, where cairo_show_text starts (an upright
      // line's moved to a whole pixel).
      double px = 0, py = 0;
      cairo_get_current_point(cr, &px, &py);
      if (!boxed && upright(steady)) {
        cairo_user_to_device(cr, &px, &py);
        snap_start(steady, px, py);
        cairo_device_to_user(cr, &px, &py);
        cairo_move_to(cr, px, py);
      }
      if (gfx_glyph_run(cr, line, px, py, glyphs))
        show_glyphs(g, boxed, brush->argb, glyphs);
      else
        show_other_text(g, boxed, brush->argb, line, fe);
    }
    y += fe.height;
  }
  if (boxed) cairo_restore(cr);
}

namespace {

// A context for measuring texts and strokes, kept between measurements (measuring needs no pixels)
// and released when the graphics stop or the library unloads.
struct MeasuringContext {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  void release() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
    cr = nullptr;
    surface = nullptr;
  }
  ~MeasuringContext() { release(); }
};

cairo_t* measuring_context(const GfxFont* font) {
  cairo_t* cr = raster_measuring_context();
  gfx_select_font(cr, font, true);
  return cr;
}

}  // namespace

cairo_t* raster_measuring_context() {
  MeasuringContext& measuring = gfx_per_thread<MeasuringContext>();
  if (!measuring.cr) {
    measuring.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    measuring.cr = cairo_create(measuring.surface);
  }
  return measuring.cr;
}

void raster_release_measuring() { gfx_per_thread<MeasuringContext>().release(); }

void raster_take_matrix_and_font(cairo_t* to, cairo_t* from) {
  cairo_matrix_t m;
  cairo_get_matrix(from, &m);
  cairo_set_matrix(to, &m);
  cairo_set_scaled_font(to, cairo_get_scaled_font(from));
  gfx_hold_font(to);
}

GfxRectF raster_text_box(const std::string& utf8, const GfxFont* font) {
  cairo_t* cr = measuring_context(font);
  cairo_font_extents_t fe;
  gfx_font_extents(cr, &fe);
  double width = 0;
  int lines = 0;
  size_t begin = 0;
  while (begin <= utf8.size()) {
    size_t end = utf8.find('\n', begin);
    if (end == std::string::npos) end = utf8.size();
    cairo_text_extents_t te;
    cairo_text_extents(cr, utf8.substr(begin, end - begin).c_str(), &te);
    width = std::max(width, te.x_advance);
    ++lines;
    begin = end + 1;
  }
  return {0.0f, 0.0f, float(width + font->size / 3.0), float(lines * fe.height)};
}

std::vector<GfxRectF> raster_glyph_ink(const std::string& utf8, const GfxFont* font, double width) {
  cairo_t* cr = measuring_context(font);
  cairo_font_extents_t fe;
  gfx_font_extents(cr, &fe);
  cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
  std::vector<GfxRectF> out;
  double base = fe.ascent;
  const double lead = font->size / 6.0;
  for (const std::string& line : layout_lines(cr, utf8, width > 0 ? width - 2 * lead : 0)) {
    cairo_glyph_t* glyphs = nullptr;
    int n = 0;
    if (!line.empty() && cairo_scaled_font_text_to_glyphs(sf, lead, base, line.c_str(), int(line.size()), &glyphs,
                                                          &n, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
      for (int k = 0; k < n; ++k) {
        cairo_text_extents_t te;
        cairo_scaled_font_glyph_extents(sf, &glyphs[k], 1, &te);
        if (te.width > 0 && te.height > 0)
          out.push_back({float(glyphs[k].x + te.x_bearing), float(glyphs[k].y + te.y_bearing), float(te.width),
                         float(te.height)});
      }
    }
    cairo_glyph_free(glyphs);
    base += fe.height;
  }
  return out;
}
