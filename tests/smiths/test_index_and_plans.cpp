// IDENT, INIT/REF INDEX with the save and the GPS-route load, and STORED FLIGHT PLANS.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cdu/smiths/page_layout.h"
#include "cdu_fixture.h"
#include "flightplan/flight_plan.h"
#include "flightplan/fpl_ops.h"
#include "guidance/fms_state.h"
#include "module/display_state.h"

namespace fs = std::filesystem;

namespace {

// Fixture on top of CduTest. Its helpers work on the plans folder under folder_: they write plan
// files, build the sample route and read saved records back.
class PlansTest : public CduTest {
 protected:
  std::string plans_folder() const { return folder_ + "/vek/flightplans/"; }
  // Writes a three-record plan file (KBFI, SEA, KOLM) that is closed when f leaves scope; the
  // tests call it before start().
  void add_plan_file(const std::string& name) {
    std::ofstream f(plans_folder() + name);
    f << "[FlightPlan]\nKBFI APT 47.529999 -122.301950 21 -999 -1.0 0 0 - - - -\n"
         "SEA VOR 47.435372 -122.309614 -999 -999 -1.0 0 0 - - - 116.80\n"
         "KOLM APT 46.969400 -122.902500 209 -999 -1.0 0 0 - - - -\n";
  }
  // The sample company route, activated.
  void active_route() {
    press("RTE");
    enter("KSEAKPDX", "L2");
    press("R6");
    press("EXEC");
    // The tests read 3 as an executed, active route, 4 as a pending modification shown as MOD, and
    // 2 or 1 as a route not yet executed.
    ASSERT_EQ(fpl_changed_state, 3);
  }
  // Every text of the screen's last draw ends inside the screen.
  void expect_texts_inside() const {
    // Width comes from cdu_text_width at the item's own font size, so a text at x 250 that is 40
    // wide fails whenever CDU_CANVAS_W is below 290.
    for (const GfxTextItem& t : items())
      EXPECT_LE(t.world.x + cdu_text_width(t.text, t.font_size), CDU_CANVAS_W) << t.text;
  }
  // The record line of `ident` in plan file `name`.
  std::string line_of(const std::string& name, const std::string& ident) const {
    std::ifstream f(plans_folder() + name);
    std::string line;
    // rfind at position 0 is a prefix test, and the trailing space stops "OLM" from matching a
    // longer ident that begins with it.
    while (std::getline(f, line))
      if (line.rfind(ident + " ", 0) == 0) return line;
    // An empty result, for a missing record or an unreadable file, makes the callers' find()
    // checks fail.
    return "";
  }
};

}  // namespace

TEST_F(PlansTest, IdentAndIndexLeadToTheirPages) {
  start();
  EXPECT_TRUE(has("E N G   R A T I N G"));
  EXPECT_TRUE(has("19DEC - 16JAN/25"));
  expect_texts_inside();
  EXPECT_TRUE(has("296485 - 07 - 11      (V01.8.5)"));
  // From IDENT, R6 leads on to POS INIT.
  press("R6");
  EXPECT_EQ(smiths_page, SMITHS_PAGE_POS_INIT);
  // The page is set directly instead of navigating back to IDENT.
  smiths_page = SMITHS_PAGE_IDENT;
  press("L6");
  EXPECT_EQ(title(), "INIT/REF   INDEX");
  EXPECT_TRUE(has("FLIGHT PLANS>"));
  expect_texts_inside();
  const std::pair<const char*, int> keys[] = {{"L1", SMITHS_PAGE_IDENT},       {"L2", SMITHS_PAGE_POS_INIT},
                                              {"L3", SMITHS_PAGE_PERF_INIT},   {"L4", SMITHS_PAGE_TAKEOFF_REF},
                                              {"L5", SMITHS_PAGE_APPROACH_REF}, {"R1", SMITHS_PAGE_REF_NAV_DATA},
                                              {"R2", SMITHS_PAGE_STORED_PLANS}};
  for (const auto& [key, page] : keys) {
    // Reset before each key, so each press starts from the index page and one key's result cannot
    // carry into the next.
    smiths_page = SMITHS_PAGE_INIT_REF_INDEX;
    press(key);
    EXPECT_EQ(smiths_page, page) << key;
  }
}

TEST_F(PlansTest, DrawWithUpdateRunsAStepAndDrawsThePageOnTheCallersGraphics) {
  start();
  // No pixel buffer is given, and the stride is four bytes for each of the 284 pixels of a row.
  GaugeImage image{nullptr, 284, 233, 284 * 4, nullptr};
  gfx_recording_enable(&image);
  GfxGraphics* g = nullptr;
  ASSERT_EQ(gfx_create(&image, &g), GFX_OK);
  // A centre of 3 must survive the update while the B737 ND shows its plan.
  plan_center_index = 3;
  b737_nd_mode = 7;  // the B737 ND shows its plan: the centre stays
  smiths_fms_draw_with_update(nullptr, g);
  EXPECT_EQ(plan_center_index, 3);
  EXPECT_NE(sim_tick_prev, 99.0);  // the update stepped
  b737_nd_mode = 3;
  md11_nd_mode = 2;  // the MD-11's plan does not count
  // With no plan map shown, the update resets the centre to 0 and also consumes the pending
  // line-select key.
  smiths_pending_lsk = 1;
  smiths_fms_draw_with_update(nullptr, g);
  EXPECT_EQ(plan_center_index, 0);
  EXPECT_EQ(smiths_pending_lsk, 0);
  // The recorded texts prove the page was drawn on the graphics passed in, not on another surface.
  std::vector<std::string> texts = gfx_recording_of(&image)->texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "E N G   R A T I N G"), texts.end());
  gfx_delete(g);
  gfx_recording_disable(&image);
}

TEST_F(PlansTest, SaveNeedsAnActiveRouteAndNamesTheFileAfterItsEnds) {
  start();
  smiths_page = SMITHS_PAGE_INIT_REF_INDEX;
  type("MYPLAN");
  press("R6");
  EXPECT_EQ(bottom(), "NO ACTIVE FLIGHT PLAN");
  EXPECT_EQ(smiths_scratchpad, "MYPLAN");
  // One CLR removes the message, and the loop's six remove the six letters of MYPLAN, leaving the
  // scratchpad empty for the route entry.
  press("CLR");
  for (int i = 0; i < 6; ++i) press("CLR");
  active_route();
  smiths_page = SMITHS_PAGE_INIT_REF_INDEX;
  // Removing any earlier file means exists() below can only pass if this save wrote it.
  fs::remove(plans_folder() + "KSEAKPDX.RTE");
  // With an empty scratchpad, the name is the route's origin and destination followed by .RTE.
  press("R6");
  EXPECT_EQ(bottom(), "KSEAKPDX.RTE Saved");
  EXPECT_TRUE(fs::exists(plans_folder() + "KSEAKPDX.RTE"));
  press("CLR");
  // A typed name that already ends in .RTE gets no second extension.
  type("TRIP.RTE");
  press("R6");
  EXPECT_EQ(bottom(), "TRIP.RTE Saved");
  EXPECT_TRUE(fs::exists(plans_folder() + "TRIP.RTE"));
  EXPECT_EQ(smiths_scratchpad, "");
}

TEST_F(PlansTest, SavedNameNeverLeavesThePlansFolder) {
  start();
  active_route();
  smiths_page = SMITHS_PAGE_INIT_REF_INDEX;
  // A name holding a slash or "..", even without a separator as in "..RTE", is refused and the
  // scratchpad is kept.
  for (const char* name : {"../../OUT", "A/B", "..RTE"}) {
    // Both are cleared so that the previous INVALID ENTRY cannot pass the next check.
    smiths_scratchpad.clear();
    smiths_scratchpad_msg.clear();
    type(name);
    press("R6");
    EXPECT_EQ(bottom(), "INVALID ENTRY") << name;
    EXPECT_EQ(smiths_scratchpad, name);
  }
  // "../../OUT" taken from folder_/vek/flightplans/ would land at folder_/OUT.RTE, and one level
  // up at folder_/vek/OUT.RTE.
  EXPECT_FALSE(fs::exists(folder_ + "/OUT.RTE"));
  EXPECT_FALSE(fs::exists(folder_ + "/vek/OUT.RTE"));
}

TEST_F(PlansTest, LoadAtcRouteTakesTheSimulatorsGpsRoute) {
  start();
  smiths_page = SMITHS_PAGE_INIT_REF_INDEX;
  // With no GPS points, R3 only reports the missing route.
  press("R3");
  EXPECT_EQ(bottom(), "NO ACTIVE GPS RTE");
  press("CLR");
  host_.add_gps_point("KSEA", 47.449, -122.309306);
  host_.add_gps_point("OLM", 46.971528, -122.9019);
  host_.add_gps_point("KPDX", 45.588722, -122.5975);
  press("R3");
  EXPECT_EQ(bottom(), "ACTIVE DAVUDUVUV RTE LOADED");
  expect_texts_inside();
  EXPECT_EQ(fpl_changed_state, 3);
  // Three GPS points give records 0 to 2.
  EXPECT_EQ(fpl_active_last, 2);
  // The route's airports as a stored-plan load gives them, so DEP/ARR works.
  press("CLR");
  press("RTE");
  EXPECT_EQ(at(0, 33), " KSEA");
  EXPECT_EQ(at(210, 33), " KPDX");
  EXPECT_EQ(at(0, 104), "- - - - -");
  press("DEP ARR");
  press("L1");
  EXPECT_EQ(at(25, 0), "KSEA DEPARTURES");
  press("DEP ARR");
  press("R2");
  EXPECT_EQ(smiths_page, SMITHS_PAGE_ARRIVALS);
}

// The saved plan is listed at once and holds what was entered, not OLM's predicted
// crossing: loaded again, OLM shows no constraint, or the altitude alone that was typed.
TEST_F(PlansTest, ASavedPlanIsListedAndHoldsTheEnteredConstraintsOnly) {
  struct Case {
    const char* name;
    const char* olm_entry;  // typed on OLM's LEGS row and executed; "" none
    const char* olm_line;   // OLM's altitude, speed, course, flyover and flag in the file
    const char* olm_row;    // OLM's LEGS row, loaded again
  };
  const Case cases[] = {
      {"nothing entered", "", " -999 -999 -1.0 0 0 ", "OLM   | - - - - / - - - - - -"},
      {"11000 typed on OLM, its predicted speed no constraint", "11000", " 11000 -999 -1.0 0 1 ", "OLM   | - - - - / 11000A"},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    active_route();
    frames();
    // frames() let activation predict OLM's (record 3) altitude and speed, which the save must not
    // write as constraints.
    ASSERT_GT(fpl_active[3].alt_constraint, 0.0);  // OLM's prediction
    ASSERT_GT(fpl_active[3].spd_constraint, 0.0);
    // An empty entry skips the typing and EXEC.
    if (*c.olm_entry) {
      press("LEGS");
      enter(c.olm_entry, "R3");
      press("EXEC");
    }
    smiths_page = SMITHS_PAGE_INIT_REF_INDEX;
    enter("TRIP", "R6");
    ASSERT_EQ(bottom(), "TRIP.RTE Saved");
    EXPECT_NE(line_of("TRIP.RTE", "ALKIS").find(" 4000 250 "), std::string::npos);
    // In the 11000 case, the typed altitude is written with no speed and a last field of 1, and it
    // reads back as "11000A".
    EXPECT_NE(line_of("TRIP.RTE", "OLM").find(c.olm_line), std::string::npos) << line_of("TRIP.RTE", "OLM");
    EXPECT_NE(line_of("TRIP.RTE", "KPDX").find(" 31 -999 "), std::string::npos);
    press("CLR");
    smiths_page = SMITHS_PAGE_STORED_PLANS;
    frames();
    // The new file is listed without a restart.
    EXPECT_EQ(at(0, 66), "TRIP.RTE");
    press("RTE");
    // Origin KSEA at L1 and then TRIP at L2 load the saved plan back by name.
    enter("KSEA", "L1");
    enter("TRIP", "L2");
    press("LEGS");
    EXPECT_EQ(line(99), c.olm_row);
    EXPECT_EQ(at(130, 33), "  250 /  4000A");
  }
}

TEST_F(PlansTest, StoredPlansListedSixAPageAndLoadedIntoTheRoute) {
  for (const char* n : {"A1.RTE", "A2.RTE", "A3.RTE", "A4.RTE", "A5.RTE"}) add_plan_file(n);
  start();
  smiths_page = SMITHS_PAGE_STORED_PLANS;
  frames();
  // Seven entries at six a page make two pages, the second holding only NEW FPL.
  ASSERT_EQ(stored_plan_count, 7);  // six files and the new-plan entry
  EXPECT_EQ(at(10, 0), "STORED FLIGHT PLANS");
  EXPECT_EQ(at(225, 0), " 1 /  2");
  EXPECT_EQ(at(0, 33), "A1.RTE");
  // The sixth row, after A1 to A5, holds the sample route's file.
  EXPECT_EQ(at(0, 198), "KSEAKPDX.RTE");
  EXPECT_EQ(at(0, 227), "");  // no bottom line
  press("NEXT");
  EXPECT_EQ(at(225, 0), " 2 /  2");
  EXPECT_EQ(at(0, 33), "NEW FPL");
  EXPECT_EQ(at(0, 66), "");
  // Pressing an empty row does nothing.
  press("L2");  // an empty line
  EXPECT_EQ(smiths_page, SMITHS_PAGE_STORED_PLANS);
  press("PREV");
  // L6 on page 1 loads KSEAKPDX.RTE with no active route, so it opens RTE in state 1 with an
  // ACTIVATE prompt.
  press("L6");
  EXPECT_EQ(smiths_page, SMITHS_PAGE_RTE);
  EXPECT_EQ(fpl_changed_state, 1);
  EXPECT_EQ(at(0, 33), " KSEA");
  EXPECT_EQ(at(160, 202), "ACTIVATE >");
}

TEST_F(PlansTest, APlanLoadedOverAnActiveRouteWaitsForExec) {
  add_plan_file("A1.RTE");
  start();
  active_route();
  smiths_page = SMITHS_PAGE_STORED_PLANS;
  // Loading over an active route makes a modification (state 4), and the active records change
  // only at EXEC.
  press("L1");
  EXPECT_EQ(smiths_page, SMITHS_PAGE_RTE);
  EXPECT_EQ(fpl_changed_state, 4);
  EXPECT_EQ(at(14, 0), "MOD");
  frames();
  EXPECT_TRUE(light_on(SMITHS_ELEMENT_EXEC_LIGHT));
  EXPECT_STREQ(fpl_active[0].ident, "KSEA");  // the active route until EXEC
  press("NEXT");
  // A1's KBFI, SEA, KOLM shows SEA as a DIRECT leg on the second RTE page.
  EXPECT_EQ(line(36), "DIRECT | SEA");
  press("EXEC");
  EXPECT_STREQ(fpl_active[0].ident, "KBFI");
  EXPECT_EQ(fpl_changed_state, 3);
}

TEST_F(PlansTest, AnEmptyListHasOnePageAndNoEntries) {
  start();
  // Forcing the count to 0 leaves one page; PREV stays on it, and L1 and L6 load nothing, so the
  // state stays 0.
  stored_plan_count = 0;
  smiths_page = SMITHS_PAGE_STORED_PLANS;
  press("PREV");
  EXPECT_EQ(at(225, 0), " 1 /  1");
  press("L1");
  press("L6");
  EXPECT_EQ(smiths_page, SMITHS_PAGE_STORED_PLANS);
  EXPECT_EQ(fpl_changed_state, 0);
}

TEST_F(PlansTest, FailedSaveAndFailedLoadAreReported) {
  start();
  active_route();
  // The plans folder replaced by a file: nothing can be written there.
  fs::remove_all(plans_folder());
  { std::ofstream blocker(folder_ + "/vek/flightplans"); }
  smiths_page = SMITHS_PAGE_INIT_REF_INDEX;
  type("TRIP");
  press("R6");
  EXPECT_EQ(bottom(), "TRIP.RTE Unable to Save");
  // Unlike a refused name, a failed save still clears the scratchpad.
  EXPECT_EQ(smiths_scratchpad, "");
  press("CLR");
  // A listed plan whose file has gone.
  smiths_page = SMITHS_PAGE_STORED_PLANS;
  // The listing still has the plan, but its file is gone, so the load fails and the page, message
  // and active route (state 3) show it.
  press("L1");
  EXPECT_EQ(smiths_page, SMITHS_PAGE_STORED_PLANS);
  EXPECT_EQ(smiths_scratchpad_msg, "Unable to load FP");
  EXPECT_EQ(fpl_changed_state, 3);
}

// A GPS route between two navaids over an airport route: no airport is kept from it, and
// DEP/ARR offers none.
TEST_F(PlansTest, AnAtcRouteWithoutAirportsLeavesNoOriginOrDestination) {
  start();
  active_route();
  // The origin comes from the active airport route before the GPS load replaces it.
  ASSERT_EQ(route_origin, "KSEA");
  host_.add_gps_point("OLM", 46.971528, -122.9019);
  host_.add_gps_point("BTG", 45.8149, -122.5305);
  smiths_page = SMITHS_PAGE_INIT_REF_INDEX;
  press("R3");
  ASSERT_EQ(bottom(), "ACTIVE DAVUDUVUV RTE LOADED");
  EXPECT_STREQ(fpl_active[0].ident, "OLM");
  // Neither GPS point is an airport, so both ends become FPL_NONE_TEXT instead of keeping KSEA and
  // KPDX.
  EXPECT_EQ(route_origin, FPL_NONE_TEXT);
  EXPECT_EQ(route_dest, FPL_NONE_TEXT);
  press("CLR");
  press("DEP ARR");
  // With no origin, L1 on the DEP/ARR index stays on that index.
  press("L1");
  EXPECT_NE(at(25, 0), "KSEA DEPARTURES");
  EXPECT_EQ(smiths_page, SMITHS_PAGE_DEP_ARR_INDEX);
}
