// The clip bypass shared by the raster's shape and text parts.
#pragma once

#include <cmath>
#include <vector>

#include "platform/gfx/gfx_internal.h"

// While alive, a drawing whose device box the clip covers wholly goes to the context
// without the clip (the same pixels; the clip's cut costs more than most drawings);
// `hidden` when the clip covers none of the box.
class GfxClipBypass {
 public:
  // A device box; not `allowed`: drawn under the clip.
  GfxClipBypass(GfxGraphics* g, double x0, double y0, double x1, double y1, bool allowed) : g_(g) {
    if (allowed) choose(x0, y0, x1, y1);
  }
  // The device box of world points, widened by `reach`; not `allowed` (an arrowhead
  // reaching past the box): drawn under the clip.
  template <typename P>
  GfxClipBypass(GfxGraphics* g, const P* pts, int32_t n, double reach, bool allowed = true) : g_(g) {
    if (!allowed) return;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int32_t i = 0; i < n; ++i) {
      GfxPointF d = gfx_apply(g->m, pts[i].x, pts[i].y);
      x0 = gfx_fmin(x0, d.x), x1 = gfx_fmax(x1, d.x);
      y0 = gfx_fmin(y0, d.y), y1 = gfx_fmax(y1, d.y);
    }
    choose(x0 - reach + 0.5, y0 - reach + 0.5, x1 + reach + 0.5, y1 + reach + 0.5);
  }
  // A stroke along the polyline of world points, inking no further than `reach` from it
  // (device pixels): judged by its segments, not its box.
  struct Stroke {};
  template <typename P>
  GfxClipBypass(GfxGraphics* g, const P* pts, int32_t n, double reach, bool allowed, Stroke) : g_(g) {
    if (!allowed || !g->clip_on) return;
    std::vector<GfxPointF>& d = g->scratch;
    d.clear();
    for (int32_t i = 0; i < n; ++i) {
      GfxPointF p = gfx_apply(g->m, pts[i].x, pts[i].y);
      d.push_back({p.x + 0.5, p.y + 0.5});
    }
    apply(gfx_clip_cover_path(g, d.data(), n, reach));
  }
  ~GfxClipBypass() {
    if (saved_) g_->cr = saved_;
  }
  // The drawing crosses a clip edge: it goes under the clip.
  bool part() const { return g_->clip_on && !hidden && !saved_ && judged_; }
  // No clip cuts the drawing: none is set, or it covers the box wholly.
  bool unclipped() const { return !g_->clip_on || saved_; }
  GfxClipBypass(const GfxClipBypass&) = delete;
  GfxClipBypass& operator=(const GfxClipBypass&) = delete;
  bool hidden = false;

 private:
  void choose(double x0, double y0, double x1, double y1) {
    if (g_->clip_on) apply(gfx_clip_cover(g_, x0, y0, x1, y1));
  }
  void apply(GfxCover cover) {
    judged_ = true;
    hidden = cover == GfxCover::NONE;
    if (cover == GfxCover::ALL) {
      saved_ = g_->cr;
      g_->cr = raster_bare(g_);
    }
  }
  GfxGraphics* g_;
  cairo_t* saved_ = nullptr;
  bool judged_ = false;  // the clip's cover was taken
};
