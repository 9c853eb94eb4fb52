// PC-keyboard entry, the direct-to page and the unsound cases the unit refuses.
#include <cmath>
#include <cstring>
#include <fstream>

#include "flightplan/flight_plan.h"
#include "flightplan/fpl_ops.h"
#include "flightplan/plan_files.h"
#include "guidance/fms_state.h"
#include "guidance/lnav_vnav_state.h"
#include "guidance/waypoint_sequencing.h"
#include "platform/win/win_keyboard.h"
#include "tests/mcu/mcu_fixture.h"

namespace {

// Each row starts on the direct-to page with keyboard entry on and OLM typed, then plays its key
// script. A key held across frames counts as one press, so a held A gives OLMA and a held
// Backspace gives OL. Two separate Backspace presses give O. While Shift is held, B and Backspace
// are both ignored, leaving OLM.
TEST_F(McuTest, KeyboardEntryTakesPressesBackspacePerPressAndNothingWithShift) {
  start();
  struct Row {
    const char* name;
    const char* keys;
    const char* scratchpad;
  } rows[] = {
      {"a held letter appends once", "key A down\nrun 3f\nkey A up\n", "OLMA"},
      {"Backspace held deletes one character", "key BACK down\nrun 3f\nkey BACK up\n", "OL"},
      {"each Backspace press deletes one", "key BACK\nkey BACK\n", "O"},
      {"Shift held takes nothing", "key SHIFT down\nkey B\nkey BACK\nkey SHIFT up\n", "OLM"},
      {"keypad digits and blanks are not taken", "key SPACE\nkey 7\n", "OLM7"},
  };
  for (const Row& r : rows) {
    press(MCU_KEY_DIRTO);
    press(MCU_KEY_KBD);
    type("OLM");
    script(r.keys);
    EXPECT_EQ(mcu_scratchpad, r.scratchpad) << r.name;
    // Pressing KBD again ends the entry, so the next row begins from the same state.
    press(MCU_KEY_KBD);
  }
  // Enter ends the entry and acts as ENTER in the same frame.
  press(MCU_KEY_DIRTO);
  press(MCU_KEY_KBD);
  type("OLM");
  // While entry is on, one entry bar is drawn. ENTER then ends the entry, takes the hook out and
  // places OLM as record 1, all within one script step.
  EXPECT_TRUE(shows("OLM   VOR"));
  EXPECT_EQ(entry_bars(), 1);
  script("key ENTER\n");
  EXPECT_EQ(mcu_kbd_on, 0);
  EXPECT_FALSE(win_keyboard_hook_installed());
  EXPECT_STREQ(fpl_active[1].ident, "OLM");
}

TEST_F(McuTest, TwoUnitsPollTheKeyboardTwiceAFrame) {
  // With two units each frame polls the keyboard twice, so a single Backspace press must still
  // remove only one character: KPDX becomes KPD.
  start(true);
  press(MCU_KEY_DIRTO);
  press(MCU_KEY_KBD);
  type("KPDX");  // each press is taken once
  script("key BACK\n");
  EXPECT_EQ(mcu_scratchpad, "KPD") << "Backspace deletes once a press";
}

// A keyboard entry stops where the entry line ends, on both entry pages.
TEST_F(McuTest, KeyboardEntriesEndWhereTheirLineEnds) {
  start();
  // Both entry pages are checked. Forty typed A's stop at MCU_ENTRY_MAX_CHARS, and Backspace then
  // B swaps the last character, so the line is full again behind the "> " prompt.
  for (int32_t page_key : {MCU_KEY_DIRTO, MCU_KEY_APTINFO}) {
    press(page_key);
    press(MCU_KEY_KBD);
    type(std::string(40, 'A'));
    EXPECT_EQ(mcu_scratchpad, std::string(MCU_ENTRY_MAX_CHARS, 'A')) << page_key;
    script("key BACK\nkey B\n");
    EXPECT_EQ(mcu_scratchpad, std::string(MCU_ENTRY_MAX_CHARS - 1, 'A') + "B") << page_key;
    EXPECT_TRUE(shows("> " + std::string(MCU_ENTRY_MAX_CHARS - 1, 'A') + "B")) << page_key;
    press(MCU_KEY_KBD);
  }
}

// Row one loads the sample plan and places a hold before the direct-to. BTG then becomes record 1
// and is followed by KPDX and the end marker, so last is 2. Without a plan only BTG and the marker
// remain, so last is 1.
TEST_F(McuTest, DirectToKeepsTheDestinationAirportAndRewritesTheRecords) {
  struct Row {
    bool plan;
    int last;
    std::vector<const char*> idents;
  } rows[] = {
      {true, 2, {"DIRECT", "BTG", "KPDX", "******"}},
      {false, 1, {"DIRECT", "BTG", "******"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.plan ? "plan to an airport" : "no plan");
    start();
    if (r.plan) {
      load_sample_plan();
      press(MCU_KEY_LNAV);
      press(MCU_KEY_HOLD);
      ASSERT_EQ(hold_count, 1);
    }
    press(MCU_KEY_DIRTO);
    press(MCU_KEY_KBD);
    type("BTG");
    script("key ENTER\n");
    EXPECT_EQ(fpl_active_last, r.last);
    EXPECT_EQ(fpl_active_index, 1);
    for (size_t i = 0; i < r.idents.size(); ++i) EXPECT_STREQ(fpl_active[i].ident, r.idents[i]) << i;
    EXPECT_FALSE(fpl_has_constraint(fpl_active[1])) << "no constraint, a prediction at most";
    EXPECT_STREQ(fpl_active[1].via, "") << "the old leg's airway is gone";
    EXPECT_EQ(hold_count, 0) << "holds of the old records are dropped";
    // Only the no-plan row leaves record 0 without a from-waypoint.
    EXPECT_EQ(fpl_no_from_wpt, r.plan ? 0 : 1);
    if (r.plan) {
      EXPECT_EQ(vnav_wpt_index, 2);
      EXPECT_EQ(fpl_active[2].alt_constraint, 31.0) << "the destination's elevation";
    }
    EXPECT_EQ(mcu_page, MCU_PAGE_NAV);
    // Stopping the host and clearing the active plan makes the next row start with no plan.
    host_.stop();
    clear_fpl_active();
  }
}

// Each row starts again from the direct-to page. The first position steps from blank through 0 to
// 9 and then A, so eleven UPs reach A. DOWN from blank wraps to Z, and DOWN then UP returns to
// blank. RIGHT moves on to the next position.
TEST_F(McuTest, ArrowsSpellTheIdentThroughBlankDigitsAndLetters) {
  start();
  using K = std::vector<int32_t>;
  const K up11(11, MCU_KEY_UP);
  struct Row {
    K keys;
    const char* ident;
  } rows[] = {
      {{MCU_KEY_UP}, "0"},
      {up11, "A"},
      {{MCU_KEY_DOWN}, "Z"},
      {{MCU_KEY_DOWN, MCU_KEY_UP}, ""},
      {{MCU_KEY_UP, MCU_KEY_RIGHT, MCU_KEY_UP}, "00"},
      // Past the end of the text: blanks fill the gap.
      {{MCU_KEY_RIGHT, MCU_KEY_RIGHT, MCU_KEY_RIGHT, MCU_KEY_UP}, "0"},
  };
  for (const Row& r : rows) {
    press(MCU_KEY_DIRTO);
    for (int32_t k : r.keys) press(k);
    EXPECT_EQ(mcu_scratchpad, r.ident);
  }
  press(MCU_KEY_DIRTO);
  for (int32_t k : up11) press(k);
  press(MCU_KEY_DOWN);
  // Eleven UPs give A, and one DOWN steps back to 9.
  EXPECT_EQ(mcu_scratchpad, "9");
}

TEST_F(McuTest, KeysThatDoNotApplyChangeNothing) {
  start();
  // Without a plan: list-mode ENTER, the crossing altitude and HOLD.
  press(MCU_KEY_LEGS);
  // There is no plan here, so each of these keys should leave the plan and page state as they
  // were.
  press(MCU_KEY_ENTER);
  EXPECT_EQ(fpl_active_index, FPL_NO_PLAN);
  press(MCU_KEY_LEGS_ALT);
  press(MCU_KEY_UP, 3);
  press(MCU_KEY_ENTER);
  EXPECT_EQ(fpl_active_last, -1);
  EXPECT_EQ(mcu_page, MCU_PAGE_NAV);
  EXPECT_EQ(mcu_legs_alt_mode, 0);
  press(MCU_KEY_NAV);
  EXPECT_TRUE(shows("TO:   " + std::string(15, ' ') + "0/-1"));
  // A crossing altitude of 0 is no crossing.
  load_sample_plan();
  press(MCU_KEY_LEGS_ALT);
  press(MCU_KEY_ENTER);
  // LEGS_ALT followed by ENTER, with no altitude dialled, keeps record 2's 10000 and the change
  // state 3.
  EXPECT_EQ(fpl_active[2].alt_constraint, 10000.0);
  EXPECT_EQ(fpl_changed_state, 3);
  // The text CDU's plan load (3) is that unit's to clear.
  mcu_plan_loaded = 3;
  // Two frames pass, and the value 3 survives because this unit leaves it alone.
  frames(2);
  EXPECT_EQ(mcu_plan_loaded, 3);
  mcu_plan_loaded = 0;
  // NEXT on a plan without record 1 keeps its index.
  FlightPlanWpt only = fpl_active[6];
  // This is a one-record plan made from a copy of record 6, with index 0 and last 0.
  set_active_plan(&only, 0, 0);
  press(MCU_KEY_NAV);
  press(MCU_KEY_NEXT);
  EXPECT_EQ(fpl_active_index, 0);
}

TEST_F(McuTest, HoldIsPlacedOnTheActiveWaypointUnlessARouteChangeIsPending) {
  start();
  load_sample_plan();
  press(MCU_KEY_LNAV);
  press(MCU_KEY_NEXT);
  // While the change state is 4, HOLD is refused. Only after it is set back to 3 is a hold placed
  // on record 2, CARRO, the waypoint NEXT made active.
  fpl_changed_state = 4;
  press(MCU_KEY_HOLD);
  EXPECT_EQ(hold_count, 0) << "the pending change is kept";
  fpl_changed_state = 3;
  press(MCU_KEY_HOLD);
  ASSERT_EQ(hold_count, 1);
  EXPECT_EQ(hold_list[1].active_wpt, 2);
  EXPECT_STREQ(hold_list[1].ident, "CARRO");
  // The active route carries it too: the maps draw the hold of hold_fpl_index.
  EXPECT_EQ(fpl_active[2].hold_number, 1);
  EXPECT_EQ(hold_fpl_index, 2);
  EXPECT_EQ(holds_changed, 1);
  const simhost::PlacedGauge* g = host_.find_gauge("MCU");
  // A clear IMAGE_HIDDEN bit means the HOLD lamp is drawn.
  EXPECT_EQ(g->elements[MCU_ELEMENT_HOLD_LAMP].image_flags & IMAGE_HIDDEN, 0u);
  press(MCU_KEY_NAV);
  EXPECT_TRUE(shows("HOLD(CARRO)"));
  // A second HOLD on a placed hold is taken as leaving it: the exit state becomes 3 and
  // holds_changed is cleared.
  press(MCU_KEY_HOLD);
  EXPECT_EQ(hold_exit_state, 3);
  EXPECT_EQ(holds_changed, 0);
}

TEST_F(McuTest, DirectTurnShowsTheTurnAngleOnEitherSide) {
  start();
  load_sample_plan();
  press(MCU_KEY_LNAV);
  script("set ap_heading_hold 0\nrun 1s\n");  // LNAV does not steer, the turn stays pending
  for (int32_t side : {1, 2}) {
    forced_turn_dir = side;
    press(MCU_KEY_NAV);
    // Side 1 takes heading minus bearing and side 2 the reverse, and a negative result is wrapped
    // by adding 360. For example, heading 10 and bearing 350 on side 1 give -340, which wraps to
    // 20 and prints as "DCTTO ( 20D)".
    double a = side == 1 ? heading - bearing_to_active_wpt : bearing_to_active_wpt - heading;
    if (a < 0) a += 360.0;
    char text[32];
    std::snprintf(text, sizeof text, "DCTTO (%3.0fD)", a);
    EXPECT_TRUE(shows(text)) << text;
  }
}

TEST_F(McuTest, KeyboardThatCannotStartLeavesEntryOff) {
  start();
  // Stage 2 of the keyboard start is made to fail. KBD must then leave entry off, draw no bars,
  // install no hook, and post the error text to the text CDU scratchpad.
  win_input_fail_stage(2);
  press(MCU_KEY_DIRTO);
  press(MCU_KEY_KBD);
  EXPECT_TRUE(mcu_kbd_on == 0 && entry_bars() == 0 && !win_keyboard_hook_installed());
  EXPECT_EQ(text_cdu_scratchpad, "CreateDevice failed");
}

TEST_F(McuTest, PlanListWrapsWithinListedRowsAndCutsLongNames) {
  const std::string plans = folder_ + "/vek/flightplans/";
  // Nine copies, the long-named copy and the original give eleven plans.
  for (int i = 1; i <= 9; ++i) std::filesystem::copy_file(plans + "KSEAKPDX.RTE", plans + "P" + std::to_string(i) + ".RTE");
  std::filesystem::copy_file(plans + "KSEAKPDX.RTE", plans + "ZZ_A_VERY_LONG_PLAN_NAME_INDEED.RTE");
  start();
  press(MCU_KEY_FPLN);
  ASSERT_EQ(stored_plan_count, 12);  // eleven plans and the new-plan entry
  press(MCU_KEY_NEXT);
  mcu_page_up = 1;  // the PC keyboard's Page Up
  press(MCU_KEY_FPLN);
  // After NEXT and Page Up, the list top is 8 and the cursor row is 2. The long name is shown cut
  // at 26 characters.
  EXPECT_EQ(mcu_fpln_top, 8);
  EXPECT_EQ(mcu_fpln_row, 2) << "the cursor stays on a listed row";
  EXPECT_TRUE(shows("ZZ_A_VERY_LONG_PLAN_NAME_I"));
  EXPECT_FALSE(shows("ZZ_A_VERY_LONG_PLAN_NAME_IN"));
  press(MCU_KEY_ENTER);
  EXPECT_EQ(plan_load_name, std::string(stored_plans[9].name));
  // An empty folder lists nothing and loads nothing.
  plan_load_request = 0;
  for (const auto& e : std::filesystem::directory_iterator(plans)) std::filesystem::remove(e.path());
  press(MCU_KEY_FPLN);
  press(MCU_KEY_ENTER);
  EXPECT_EQ(plan_load_request, 0);
}

}  // namespace

// A direct-to drops the holds and with them the hold waiting to be entered: the HOLD lamp
// goes out and the next HOLD press places a hold again, on the direct-to fix.
TEST_F(McuTest, DirectToDropsTheHoldAndItsLamp) {
  // The hold placed before the direct-to must be dropped with the route. Its lamp is hidden again,
  // and a later HOLD places a fresh hold on BTG rather than leaving the old one.
  start();
  load_sample_plan();
  press(MCU_KEY_LNAV);
  press(MCU_KEY_HOLD);
  ASSERT_EQ(hold_count, 1);
  ASSERT_EQ(holds_changed, 1);
  press(MCU_KEY_DIRTO);
  press(MCU_KEY_KBD);
  type("BTG");
  script("key ENTER\n");
  ASSERT_STREQ(fpl_active[1].ident, "BTG");
  EXPECT_EQ(hold_count, 0);
  EXPECT_EQ(holds_changed, 0);
  const simhost::PlacedGauge* g = host_.find_gauge("MCU");
  EXPECT_NE(g->elements[MCU_ELEMENT_HOLD_LAMP].image_flags & IMAGE_HIDDEN, 0u);
  press(MCU_KEY_HOLD);
  EXPECT_NE(hold_exit_state, 3) << "not taken as leaving a hold";
  ASSERT_EQ(hold_count, 1);
  EXPECT_STREQ(hold_list[1].ident, "BTG");
}
