// Texts of the navigation displays against their boxes, measured in the recording: the
// MD-11's texts over the picture inside the image and its heading inside its box.
#include <gtest/gtest.h>

#include "nd_scene.h"
#include "tests/common/text_layout.h"

using namespace nd_test;

TEST(TextFit, Md11ReadoutsInsideTheImageAndTheHeadingBox) {
  place_aircraft(47.0, -122.0, 358);  // the widest heading readout
  set_active_plan({"KAAA", "ALPHA"}, 1, 47.0, -122.0);
  dist_to_active_wpt = 1234.5;
  ground_speed = true_airspeed = 588;
  md11_nd_map_radius = 150;
  auto inside = [](const GfxRectF& r, GfxRectF b) {
    return r.x >= b.x && r.y >= b.y && r.x + r.width <= b.x + b.width && r.y + r.height <= b.y + b.height;
  };
  for (int32_t mode : {2, 3, 4, 5}) {
    md11_nd_mode = mode;
    NdScene s{CANVAS_MD11_ND, hw_md11_nd_draw, 480, 516};
    s.draw();
    for (const GfxTextItem& t : s.rec().text_items()) {
      const GfxRecord& r = s.rec().records[t.record];
      // Unclipped and unturned; the heading box is x 106 to 134, y 5 to 20 of the canvas.
      EXPECT_TRUE(r.clip >= 0 || r.transform.m12 != 0 || inside(t.ink, {0, 0, 480, 516})) << t.text;
      EXPECT_TRUE(t.text != "358" || inside(t.ink, {212, 10, 56, 30})) << mode;
    }
  }
}

// Texts that must read whole on the transport displays: the MD-11's active waypoint line
// (a hold's long ident beside its distance and time) and the MD-80 arc's heading figures
// (no tick through them). Each row draws one display and lists the texts whose faults count.
TEST(TextFit, HeaderAndScaleTextsClearOfEachOtherAndOfTheTicks) {
  const struct {
    const char* what;
    DesignCanvas canvas;
    Dispatcher draw;
    int32_t mode;
    const char* ident;
    double ground_speed;
    std::vector<std::string> texts;  // the texts checked ("" any)
  } rows[] = {
      {"MD-11 hold ident with distance and time", CANVAS_MD11_ND, hw_md11_nd_draw, 3, "HOLD PPOS", 250, {""}},
      {"MD-11 hold ident with distance alone", CANVAS_MD11_ND, hw_md11_nd_draw, 3, "HOLD PPOS", 20, {""}},
      {"MD-11 short ident", CANVAS_MD11_ND, hw_md11_nd_draw, 5, "OLM", 250, {""}},
      {"MD-80 arc heading figures", CANVAS_MD80_EHSI, md80_ehsi_draw, 1, "OLM", 250,
       {"33", "00", "03", "06", "30", "27", "09"}},
  };
  for (const auto& row : rows) {
    for (double hdg : {0.0, 17.0}) {
      place_aircraft(47.0, -122.0, hdg);
      ap_heading = ground_track = hdg + 45;  // the bug and the track diamond clear of the figures
      set_active_plan({"KAAA", row.ident}, 1, 47.0, -122.0);
      dist_to_active_wpt = 3.4;
      ete_active_minutes = 10;
      ground_speed = true_airspeed = row.ground_speed;
      md11_nd_mode = md80_ehsi_mode = row.mode;
      NdScene s{row.canvas, row.draw, int32_t(row.canvas.width * 2), int32_t(row.canvas.height * 2)};
      s.draw();
      text_layout::Allowed a;
      a.words_may_touch = a.lines_may_touch = true;
      a.check_strokes = a.strokes_before = row.texts[0] != "";
      for (const std::string& f : text_layout::faults(s.rec(), a)) {
        bool counts = false;
        for (const std::string& t : row.texts) counts = counts || t.empty() || f.rfind("\"" + t + "\"", 0) == 0;
        if (counts) ADD_FAILURE() << row.what << " at heading " << hdg << ": " << f;
      }
      // The ident's start stays, whole or cut at its end.
      bool ident_drawn = false;
      for (const GfxTextItem& t : s.rec().text_items())
        ident_drawn = ident_drawn || (!t.text.empty() && std::string(row.ident).rfind(t.text, 0) == 0);
      EXPECT_TRUE(ident_drawn || row.canvas.width != CANVAS_MD11_ND.width) << row.what;
    }
  }
}
