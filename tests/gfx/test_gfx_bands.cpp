// A tall image drawn a band of rows per thread holds the pixels it holds drawn whole: shapes
// across the bands' edges, texts upright and turned, clips, fills, a box over whole bands
// under a clip's edge, a map's symbols met again in another band, labels half way between
// two pixels, a second graphics
// drawing between two of the first's drawings, a shorter image in fewer bands than there are
// threads, frame after frame. Without threads asked for, none draws.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_internal.h"

namespace {

// This program tests the raster's own kept masks and strokes, which a graphics draws into
// itself: its images are drawn whole unless a test asks for bands.
const bool drawn_whole = (gfx_set_band_threads(0), true);

constexpr int W = 240, H = 390;  // three bands of 130 rows
constexpr int SHORT_H = 200;     // two bands of 100 rows

void shapes(GfxGraphics* g, int frame) {
  gfx_clear(g, 0xFF000000);
  GfxPen* thick = gfx_pen_create(g, 0xFF20E020, 3);
  GfxPen* thin = gfx_pen_create(g, 0xFFFFFFFF, 1);
  GfxBrush* cyan = gfx_brush_create(g, 0xFF00E0E0);
  GfxBrush* magenta = gfx_brush_create(g, 0xC0E000E0);
  // Lines and a polygon across both band edges, a ring and an arc astride one.
  const GfxPoint zigzag[] = {{10, 20}, {200, 125}, {30, 135}, {220, 270}, {15, 380}};
  gfx_draw_lines(g, thick, zigzag, 5);
  const GfxPoint poly[] = {{120, 100}, {230, 140}, {180, 300}, {60, 260}};
  gfx_fill_polygon(g, magenta, poly, 4);
  gfx_draw_ellipse(g, thin, 20, 110, 60, 40);
  gfx_draw_arc(g, thick, 140, 240, 80, 60, 200, 250);
  gfx_fill_rect(g, cyan, 100, 128, 30, 5);  // a bar on the edge of two bands
  GfxPen* wide = gfx_pen_create(g, 0xFFE0E000, 7);
  gfx_draw_line(g, wide, 10, 127, 230, 127);  // its points above the edge, its ink across
  gfx_pen_delete(wide);
  // Labels on the edges, and the same labels turned (a map turning with its heading).
  GfxFontFamily* family = gfx_family_create(g, "Arial");
  GfxFont* font = gfx_font_create(g, family, 12, GFX_FONT_REGULAR);
  const std::u16string labels[] = {u"SEA", u"OLM 116.8", u"DUBYA", u"FL280"};
  for (int i = 0; i < 4; ++i)
    gfx_draw_string(g, labels[i].c_str(), int32_t(labels[i].size()), font,
                    {float(20 + 50 * i), float(124 + 130 * (i % 2)), 0, 0}, cyan);
  // A label whose cell starts a few rows over an edge (only its capitals' tops in the band
  // above), two lines across one, and accented capitals whose marks rise above the font's
  // ascent, across an edge.
  const std::u16string under[] = {u"KSEA TOD", u"KSEA\nKPDX", u"\u00C5\u00C9\u00D6 ANGSTROM \u00C5RE"};
  gfx_draw_string(g, under[0].c_str(), int32_t(under[0].size()), font, {60, 127, 0, 0}, cyan);
  gfx_draw_string(g, under[1].c_str(), int32_t(under[1].size()), font, {150, 240, 0, 0}, cyan);
  gfx_draw_string(g, under[2].c_str(), int32_t(under[2].size()), font, {80, 256, 0, 0}, cyan);
  gfx_translate(g, 120, 195, GFX_PREPEND);
  gfx_rotate(g, 7.0 * frame + 3, GFX_PREPEND);
  for (int i = 0; i < 4; ++i)
    gfx_draw_string(g, labels[i].c_str(), int32_t(labels[i].size()), font, {float(-60 + 10 * i), float(-70 + 40 * i), 0, 0},
                    cyan);
  gfx_draw_line(g, thin, -100, 0, 100, 0);
  gfx_reset_transform(g);
  // Symbols under a round clip across the edges.
  GfxPath* round = gfx_path_create(g);
  gfx_path_add_ellipse(g, round, 30, 60, 180, 300);
  gfx_set_clip_path(g, round);
  gfx_path_delete(round);
  for (int i = 0; i < 24; ++i) {
    const int32_t x = 10 + (i * 37) % 220, y = 5 + i * 16;
    gfx_draw_rect(g, thin, x, y, 7, 7);
    gfx_fill_ellipse(g, magenta, x + 10, y, 6, 6);
  }
  gfx_reset_clip(g);
  gfx_font_delete(font);
  gfx_family_delete(family);
  gfx_brush_delete(cyan);
  gfx_brush_delete(magenta);
  gfx_pen_delete(thin);
  gfx_pen_delete(thick);
}

// An attitude display's ground: an upright box over all of the lower bands' rows, under a
// clip whose bottom edge, off the pixels' grid, crosses a row of the last band (cairo paints
// a box that covers its whole surface, through the clip, and fills any other).
void ground(GfxGraphics* g) {
  gfx_clear(g, 0xFF000000);
  gfx_translate(g, 120, 170, GFX_PREPEND);
  gfx_scale(g, 1.0157, 1.0157, GFX_PREPEND);
  GfxPath* edge = gfx_path_create(g);
  gfx_path_add_line(g, edge, -100, -140, 100, -140);
  gfx_path_add_line(g, edge, 100, -140, 100, 133);
  gfx_path_add_line(g, edge, 100, 133, -100, 133);
  gfx_path_close_figure(g, edge);
  gfx_set_clip_path(g, edge);
  gfx_path_delete(edge);
  GfxBrush* brown = gfx_brush_create(g, 0xFF946239);
  const GfxPoint below[] = {{-600, 10}, {600, 10}, {600, 600}, {-600, 600}};
  gfx_fill_polygon(g, brown, below, 4);
  gfx_brush_delete(brown);
}

// A map's symbols: the same small rings, triangles and dashed rings at places off the
// pixels' grid, upright and turned, smoothed and not, down the image through every band.
// Drawn whole, one thread has met each again further down where a band's thread meets it
// for the first time.
void symbols(GfxGraphics* g, int frame) {
  gfx_clear(g, 0xFF000000);
  GfxPen* white = gfx_pen_create(g, 0xFFFFFFFF, 1);
  GfxPen* dashed = gfx_pen_create(g, 0xFF00E0E0, 2);
  gfx_pen_set_dash(g, dashed, GFX_DASH_DASH);
  const GfxPoint triangle[] = {{0, -6}, {5, 4}, {-5, 4}, {0, -6}};
  for (int i = 0; i < 12; ++i) {
    gfx_reset_transform(g);
    gfx_translate(g, 40.37 + 13 * (i % 3), 15.61 + 31.25 * i, GFX_PREPEND);
    if (i % 2) gfx_rotate(g, 30 + 2.5 * frame, GFX_PREPEND);
    gfx_set_smoothing(g, (i / 2) % 2 ? GFX_SMOOTHING_NONE : GFX_SMOOTHING_HIGH_QUALITY);
    gfx_draw_ellipse(g, white, -7, -7, 14, 14);
    gfx_draw_lines(g, white, triangle, 4);
    gfx_translate(g, 120, 0, GFX_PREPEND);
    gfx_draw_ellipse(g, dashed, -10, -10, 20, 20);
    gfx_draw_line(g, dashed, -12, 0, 12, 0);
  }
  // An outline too long to keep as a symbol, its tail turning sharply back on itself, in
  // each band: its miters as drawn whole.
  gfx_set_smoothing(g, GFX_SMOOTHING_HIGH_QUALITY);
  const GfxPoint outline[] = {{0, -12}, {2, -8},  {2, -3},  {12, 3},  {12, 5},  {5, 3},   {2, 3},   {2, -3},
                              {2, 13},  {2, 13},  {5, 16},  {5, 18},  {1, 16},  {2, 13},  {1, 16},  {0, 17},
                              {-1, 16}, {-2, 13}, {-1, 16}, {-5, 18}, {-5, 16}, {-2, 13}, {-2, -3}, {-2, 3},
                              {-5, 3},  {-12, 5}, {-12, 3}, {-2, -3}, {-2, -8}, {0, -12}};
  for (int i = 0; i < 3; ++i) {
    gfx_reset_transform(g);
    gfx_translate(g, 199.5 + 0.37 * frame, 67.5 + 130 * i, GFX_PREPEND);
    gfx_scale(g, 1.5, 1.5, GFX_PREPEND);
    gfx_draw_lines(g, white, outline, 30);
  }
  gfx_pen_delete(dashed);
  gfx_pen_delete(white);
}

// A scale's labels down a display slightly larger than its design, some on rows half way
// between two pixels (the transforms leave last bits on them either way of the half).
void labels(GfxGraphics* g, int frame) {
  gfx_clear(g, 0xFF000000);
  gfx_set_smoothing(g, GFX_SMOOTHING_HIGH_QUALITY);
  gfx_set_text_hint(g, GFX_TEXT_ANTIALIAS);
  GfxBrush* white = gfx_brush_create(g, 0xFFFFFFFF);
  GfxFontFamily* family = gfx_family_create(g, "Arial");
  GfxFont* font = gfx_font_create(g, family, 14, GFX_FONT_REGULAR);
  gfx_scale(g, 1.0157, 1.0157, GFX_PREPEND);
  const std::u16string label = u"1000";
  for (int i = 0; i < 24; ++i)
    gfx_draw_string(g, label.c_str(), int32_t(label.size()), font,
                    {float(10 + (i % 4) * 40), float(3.421875 + i * 10.25 + 0.125 * frame), 0, 0}, white);
  gfx_font_delete(font);
  gfx_family_delete(family);
  gfx_brush_delete(white);
}

struct Image {
  explicit Image(int h = H) : px(size_t(W) * size_t(h), 0), image{px.data(), W, h, W * 4, nullptr} {}
  std::vector<uint32_t> px;
  GaugeImage image;
};

enum class Scene { SHAPES, CROSSED, GROUND, SYMBOLS, LABELS };

// The pixels of three frames of the scene, drawn with `threads` threads drawing bands; when
// CROSSED, a second graphics on the image fills a strip of it between two of the first's
// lines, the one line under it, the other over. After each frame the shapes are drawn again
// on a shorter image, in fewer bands than there are threads (one left out, asleep).
std::vector<std::vector<uint32_t>> frames(int32_t threads, Scene scene) {
  gfx_set_band_threads(threads);
  uintptr_t token = 0;
  gfx_startup(&token);
  Image image, shorter(SHORT_H);
  std::vector<std::vector<uint32_t>> out;
  for (int frame = 0; frame < 3; ++frame) {
    GfxGraphics* g = nullptr;
    gfx_create(&image.image, &g);
    if (scene == Scene::CROSSED) {
      GfxPen* pen = gfx_pen_create(g, 0xFFFF0000, 2);
      gfx_draw_line(g, pen, 0, 0, W, H);
      GfxGraphics* o = nullptr;
      gfx_create(&image.image, &o);
      GfxBrush* blue = gfx_brush_create(o, 0xFF0000FF);
      gfx_fill_rect(o, blue, 0, 100, W, 190);
      gfx_brush_delete(blue);
      gfx_delete(o);
      gfx_draw_line(g, pen, W, 0, 0, H);
      gfx_pen_delete(pen);
    } else if (scene == Scene::GROUND) {
      ground(g);
    } else if (scene == Scene::SYMBOLS) {
      symbols(g, frame);
    } else if (scene == Scene::LABELS) {
      labels(g, frame);
    } else {
      shapes(g, frame);
    }
    gfx_delete(g);
    out.push_back(image.px);
    gfx_create(&shorter.image, &g);
    shapes(g, frame);
    gfx_delete(g);
    out.push_back(shorter.px);
  }
  gfx_shutdown(token);
  gfx_set_band_threads(0);
  return out;
}

TEST(GfxBands, BandsHoldThePixelsOfTheImageDrawnWhole) {
  const std::pair<Scene, const char*> scenes[] = {{Scene::SHAPES, "shapes, texts and clips"},
                                                  {Scene::CROSSED, "a second graphics between drawings"},
                                                  {Scene::GROUND, "a box over whole bands under a clip's edge"},
                                                  {Scene::SYMBOLS, "symbols met again in another band"},
                                                  {Scene::LABELS, "labels half way between two pixels"}};
  for (const auto& [scene, what] : scenes) {
    SCOPED_TRACE(what);
    const std::vector<std::vector<uint32_t>> whole = frames(0, scene);
    for (int32_t threads : {1, 3}) {
      const std::vector<std::vector<uint32_t>> banded = frames(threads, scene);
      for (size_t f = 0; f < whole.size(); ++f) {
        int differ = 0;
        for (size_t i = 0; i < whole[f].size(); ++i) differ += whole[f][i] != banded[f][i];
        EXPECT_EQ(differ, 0) << threads << " threads, frame " << f;
      }
    }
  }
}

// Labels turned a little further each frame, each on a scaled font of its own turn, in
// every band at once while the display's thread measures them: the threads take up and let
// go of fonts all the time, and the pictures stay those drawn whole. Once the threads end,
// the fonts let go are gone but those cairo itself still holds.
std::vector<std::vector<uint32_t>> turning_labels(int32_t threads) {
  gfx_set_band_threads(threads);
  uintptr_t token = 0;
  gfx_startup(&token);
  Image image;
  std::vector<std::vector<uint32_t>> out;
  const std::u16string labels[] = {u"SEA", u"OLM 116.8", u"DUBYA", u"FL280", u"KPDX"};
  for (int frame = 0; frame < 60; ++frame) {
    GfxGraphics* g = nullptr;
    gfx_create(&image.image, &g);
    gfx_clear(g, 0xFF000000);
    GfxBrush* cyan = gfx_brush_create(g, 0xFF00E0E0);
    GfxFontFamily* family = gfx_family_create(g, "Arial");
    for (int i = 0; i < 24; ++i) {
      GfxFont* font = gfx_font_create(g, family, float(10 + i % 4), GFX_FONT_REGULAR);
      gfx_reset_transform(g);
      gfx_translate(g, float(40 + (i % 4) * 50), float(20 + i * 15), GFX_PREPEND);
      gfx_rotate(g, frame * 1.37 + i * 17, GFX_PREPEND);
      const std::u16string& s = labels[i % 5];
      gfx_draw_string(g, s.c_str(), int32_t(s.size()), font, {0, 0, 0, 0}, cyan);
      GfxRectF box{};
      gfx_measure_string(g, s.c_str(), int32_t(s.size()), font, &box);
      gfx_font_delete(font);
    }
    gfx_family_delete(family);
    gfx_brush_delete(cyan);
    gfx_delete(g);
    if (frame % 20 == 19) out.push_back(image.px);
  }
  gfx_shutdown(token);
  EXPECT_LE(gfx_fonts_letting_go(), size_t(1)) << threads << " threads";
  gfx_set_band_threads(0);
  return out;
}

TEST(GfxBands, FontsTakenUpAndLetGoInEveryBandAtOnce) {
  const std::vector<std::vector<uint32_t>> whole = turning_labels(0), banded = turning_labels(3);
  ASSERT_EQ(whole.size(), banded.size());
  for (size_t f = 0; f < whole.size(); ++f) EXPECT_TRUE(whole[f] == banded[f]) << "picture " << f;
}

// Unless VEK_RASTER_THREADS asks for them, a tall image is drawn whole by the display's own
// thread: no thread starts to draw bands.
TEST(GfxBands, NoBandThreadsUnlessAskedFor) {
  const char* set = getenv("VEK_RASTER_THREADS");
  const std::string was = set ? set : "";
  unsetenv("VEK_RASTER_THREADS");
  gfx_set_band_threads(-1);
  uintptr_t token = 0;
  gfx_startup(&token);
  Image image;
  GfxGraphics* g = nullptr;
  gfx_create(&image.image, &g);
  shapes(g, 0);
  EXPECT_FALSE(gfx_band_threads_live());
  gfx_delete(g);
  gfx_shutdown(token);
  gfx_set_band_threads(0);
  if (set) setenv("VEK_RASTER_THREADS", was.c_str(), 1);
}

}  // namespace
