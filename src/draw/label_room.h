// Room for a map label beside its marker, clear of the texts already on the map.
#pragma once

#include <span>

#include "draw/draw_toolkit.h"
#include "platform/gfx/gfx.h"

bool boxes_meet(const MapTextBox& a, const MapTextBox& b);

// Whether `b` meets any box of `taken`.
bool meets_any(const MapTextBox& b, std::span<const MapTextBox> taken);

// A label `width` by `height` (world units) with its top left at (lx, top), beside a marker on
// row `marker_y`; `other_lx` is its left edge on the marker's other side.
struct LabelSpot {
  double lx, other_lx, top, marker_y, width, height;
};

// The box where the label reads as its marker's: one that meets no box of `taken` and no
// edge of the map (the clip). On its own side first, where it stands or moved up or down the
// least that clears them (just above or below a text it meets, or a quarter of its room at a
// time off an edge) while it stays within three quarters of its height of the marker's row;
// else the same on the other side. False where none is clear: a label far from its marker
// reads as another's, so it is not drawn.
bool label_room(GfxGraphics* g, const LabelSpot& spot, std::span<const MapTextBox> taken, MapTextBox& out);

// Where a label stands: its own place where that meets no box of `taken` (cut by the map's
// edge or not, as every map item), else where label_room finds it room; false: nowhere.
bool label_place(GfxGraphics* g, const LabelSpot& spot, std::span<const MapTextBox> taken, MapTextBox& out);
