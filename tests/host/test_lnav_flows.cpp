// LNAV in the flows a pilot flies, from the gate on KSEA 16L at sim rate 1: leaving a
// hold, a direct-to behind, a procedure inserted in flight, the final approach and the
// markers drawn on the path. The path is sampled every two seconds and checked where the
// aircraft actually went.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/host/flight_fixture.h"
#include "tests/host/gnsxls_keys.h"
#include "tests/host/mission_cdu_keypad.h"
#include "draw/draw_toolkit.h"
#include "draw/toc_tod_layer.h"
#include "flightplan/flight_plan.h"
#include "flightplan/route_progress.h"
#include "guidance/hold_legs.h"
#include "guidance/lnav_vnav_state.h"
#include "guidance/toc_tod.h"
#include "guidance/fms_state.h"
#include "platform/gfx/gfx_recording.h"
#include "host/track_log.h"

namespace {

using flight::Flight;
using flight::nm;
using simhost::TrackRow;

struct Fix {
  const char* ident;
  double lat, lon;
};
constexpr Fix kFourt{"FOURT", 45.87, -122.87};
constexpr double kPi = 3.14159265358979323846;
// The MCU's DIRTO page: OLM typed, its first match chosen with ENTER.
const char* const kMcuDirtoOlm = "click MCU 4\nclick MCU 12\nkey O\nkey L\nkey M\nrun 2f\nclick MCU 12\nclick MCU 17\nrun 2f";

// The Smiths' DIR INTC to a typed fix (LEGS, L1), executed.
std::string smiths_dir_intc(const std::string& ident) {
  return "type SMITHS_FMS " + ident + "\nclick SMITHS_FMS 6\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\nclick SMITHS_FMS 68\nrun 2f";
}

// The database route with FOURT closing its discontinuity, executed at the gate.
const std::vector<std::string> kProcedureRoute = {"gate_16l.txt", "procedures_route.txt", "close_disco.txt",
                                                  "exec.txt", "takeoff.txt"};

// The first row, from `from_t` on, after which `ident` is no longer the active waypoint;
// rows.end() when it stays or never was.
std::vector<TrackRow>::const_iterator passed(const std::vector<TrackRow>& rows, const char* ident, double from_t) {
  for (auto it = rows.begin() + 1; it < rows.end(); ++it)
    if (it->t >= from_t && (it - 1)->active == ident && it->active != ident) return it;
  return rows.end();
}

// The GNS-XLS's FPL page, and from it the arrival KPDX's approach I10R via HELNS or, the
// runway list's second runway, R28L and its one approach and transition, BTG.
const std::string kGnsFpl = "click GNSXLS 0\nrun 2f\nclick GNSXLS 2\nrun 2f\n";
const std::string& kGnsI10rHelns = flight::kGnsxlsApproachI10rHelns;
const std::string kGnsR28lBtg = [] {
  std::string s = kGnsI10rHelns;
  return s.insert(s.find("click GNSXLS 7\n"), "click GNSXLS 7\nrun 2f\n");
}();

}  // namespace

// EXIT HOLD executed anywhere in the racetrack (Smiths at FOURT, the MCU's second HOLD
// press at DUBYA): the racetrack is flown on and the hold is left over the fix, wherever
// the aircraft was when the pilot asked. Asked in a parallel entry, before the fix or on
// its outbound leg, the entry is not flown on: the aircraft goes back to the fix at once.
// Until then the racetrack flown stays within the one drawn, its legs as timed.
TEST(LnavFlows, HoldIsLeftAtItsFix) {
  constexpr Fix kDubya{"DUBYA", 46.58, -122.76};
  const std::string hold_at_fourt =
      "run 13m\nclick SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\n"
      "click SMITHS_FMS 68\nrun 2f";
  const std::string smiths_exit = "click SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 24\nrun 2f\nclick SMITHS_FMS 68\nrun 2f";
  const std::vector<std::string> mcu_route = {"gate_16l.txt", "click MCU 2\nrun 2f\nclick MCU 17\nrun 3f",
                                              "takeoff.txt", "run 530s\nclick MCU 5\nrun 2f"};
  struct Case {
    const char* name;
    const char* panel;
    std::vector<std::string> to_hold;  // from the gate into the hold
    const char* wait;                  // flown in the hold before the exit
    std::string exit;
    Fix fix;
    double farthest = 0.0;  // NM from the fix after the exit until it is passed; 0 the lap's
    double within_s = 1e9;  // the fix passed this soon after the exit
    double lap_nm = 0.0;    // the hold before the exit within this of the fix; 0 unchecked
    std::vector<flight::Aside> aside = {};
  };
  const std::string parallel_at_fourt =
      "run 13m\nclick SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\n"
      "type SMITHS_FMS 314/R\nclick SMITHS_FMS 17\nrun 2f\nclick SMITHS_FMS 68\nrun 2f";
  std::vector<std::string> parallel_route = kProcedureRoute;
  parallel_route.push_back(parallel_at_fourt);
  const std::vector<std::string> smiths_route = [&] {
    std::vector<std::string> v = kProcedureRoute;
    v.push_back(hold_at_fourt);
    return v;
  }();
  const Case cases[] = {
      {"Smiths, on the outbound leg", "panel.cfg", smiths_route, "run 530s", smiths_exit, kFourt, 0.0, 1e9, 0.0,
       {{flight::Rule::Constraint, "known: left at 11,000 ft, VNAV levels at HELNS's 7,000 until abeam it and crosses "
                                   "GIMIC's 5,000 at 5,400 ft (the descent between two constraints)"}}},
      {"Smiths, in the turn at the far end", "panel.cfg", smiths_route, "run 680s", smiths_exit, kFourt},
      {"Smiths, on the inbound leg", "panel.cfg", smiths_route, "run 800s", smiths_exit, kFourt},
      // At 17,000 ft: one-minute legs of 5 NM, the turns 2.6 NM in radius.
      {"MCU, on the outbound leg", "mcu_panel.cfg", mcu_route, "run 760s", "click MCU 5\nrun 2f", kDubya, 0.0, 1e9, 8.0},
      {"Smiths 314/R, 0.9 NM before the fix, the parallel entry begun", "panel.cfg", parallel_route, "run 413s",
       smiths_exit, kFourt, 1.5, 30.0},
      {"Smiths 314/R, 4.2 NM out on the parallel entry's outbound leg", "panel.cfg", parallel_route, "run 488s",
       smiths_exit, kFourt, 7.0, 200.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f(c.panel);
    f.set_aside(c.aside);
    std::vector<std::string> script = c.to_hold;
    script.push_back(c.wait);
    ASSERT_TRUE(f.fly(script)) << f.error;
    double exec_t = f.rows().back().t;
    ASSERT_EQ(f.rows().back().active, c.fix.ident);
    // The racetrack drawn: its near turn's farthest point from the fix.
    const double drawn = std::hypot(0.6 * hold_pattern_leg, hold_pattern_radius) + hold_pattern_radius;
    ASSERT_TRUE(f.fly({c.exit, "run 6m"})) << f.error;
    const auto& rows = f.rows();
    auto at = passed(rows, c.fix.ident, exec_t);
    ASSERT_NE(at, rows.end());
    EXPECT_LT(nm(at->lat, at->lon, c.fix.lat, c.fix.lon), 1.0) << "passed at t " << at->t;
    EXPECT_LT(at->t - exec_t, c.within_s) << "passed after the exit";
    // Until then the racetrack: never farther from the fix than in the lap before.
    double lap = 0.0, farthest = 0.0;
    for (auto it = rows.begin(); it != at; ++it) {
      double d = nm(it->lat, it->lon, c.fix.lat, c.fix.lon);
      if (it->t > exec_t - 400.0 && it->t <= exec_t) lap = std::max(lap, d);
      if (it->t > exec_t) farthest = std::max(farthest, d);
    }
    EXPECT_LT(farthest, c.farthest > 0.0 ? c.farthest : lap + 1.0) << "from the fix after the exit";
    if (c.lap_nm > 0.0) {
      double held = 0.0;  // NM from the fix in the hold before the exit
      for (const TrackRow& r : rows)
        if (r.t <= exec_t && r.holding > 0) held = std::max(held, nm(r.lat, r.lon, c.fix.lat, c.fix.lon));
      EXPECT_LT(held, std::min(c.lap_nm, drawn + 1.0)) << "the racetrack drawn reaches " << drawn << " NM";
    }
  }
}

// A direct-to a fix a few miles behind in the climb, or beside the aircraft in the descent:
// the aircraft turns back and flies to it before going on (Smiths DIR INTC with EXEC, MCU DIRTO with ENTER, GNS-XLS
// DIRECT-TO with ENT), one turn the short way, never round the fix.
TEST(LnavFlows, DirectToAFixBehindIsFlownTo) {
  struct Case {
    const char* name;
    const char* panel;
    std::vector<std::string> to_behind;  // from the gate until the fix lies behind
    const char* wait;
    double least, most;                  // NM behind then
    std::string direct;
    const char* fix = "OLM";  // the record the direct-to makes active
  };
  const std::vector<std::string> mcu_route = {"gate_16l.txt", "click MCU 2\nrun 2f\nclick MCU 17\nrun 3f",
                                              "takeoff.txt"};
  // HOLD pressed twice (a hold at the active fix, then left) in the cruise and again in the
  // descent, the second one at BTG.
  std::vector<std::string> mcu_holds = mcu_route;
  mcu_holds.insert(mcu_holds.end(), {"run 733s\nclick MCU 5\nrun 2f\nrun 258s\nclick MCU 5\nrun 2f",
                                     "run 109s\nclick MCU 5\nrun 2f\nrun 289s\nclick MCU 5\nrun 2f"});
  const std::string smiths_dir_olm = smiths_dir_intc("OLM");
  const Case cases[] = {
      {"Smiths DIR INTC OLM", "panel.cfg", {kProcedureRoute.begin(), kProcedureRoute.end()}, "run 566s", 4.0, 7.0,
       smiths_dir_olm},
      // Closer than the turn's radius: flown away from first, then one turn back, never
      // a circle round it.
      {"Smiths DIR INTC OLM 1.9 NM behind", "panel.cfg", {kProcedureRoute.begin(), kProcedureRoute.end()}, "run 530s",
       1.5, 3.5, smiths_dir_olm},
      {"GNS-XLS DIRECT-TO OLM 1.9 NM behind", "gnsxls_panel.cfg", {kProcedureRoute.begin(), kProcedureRoute.end()},
       "run 530s", 1.5, 3.5,
       "click GNSXLS 17\nrun 1f\nclick GNSXLS 6\nrun 1f\nclick GNSXLS 6\nrun 1f\nclick GNSXLS 22\nrun 2f"},
      {"MCU DIRTO OLM", "mcu_panel.cfg", mcu_route, "run 566s", 4.0, 7.0, kMcuDirtoOlm},
      {"MCU DIRTO OLM far behind, a reversal after it", "mcu_panel.cfg", mcu_route, "run 690s", 12.0, 18.0,
       kMcuDirtoOlm},
      // After LEGS NEXT ENTER and a hold at OLM left again, DIRTO OLM 5.5 NM behind at
      // 17,000 ft: one turn toward it (220 degrees) would end 3 NM from it, too close to fly
      // straight before the turn back onto KPDX, the way flown. Flown away from first, the
      // turn back ends on a leg long enough to roll out before the next turn, no circle.
      {"MCU DIRTO OLM after its hold, KPDX back the way flown", "mcu_panel.cfg",
       {"gate_16l.txt", "click MCU 2\nrun 2f\nclick MCU 17\nrun 3f", "takeoff.txt",
        "run 56s\nclick MCU 7\nrun 2f\nclick MCU 11\nrun 1f\nclick MCU 17\nrun 2f", "run 295s\nclick MCU 5\nrun 2f",
        "run 469s\nclick MCU 5\nrun 2f"},
       "run 66s", 4.0, 7.0, kMcuDirtoOlm},
      // The company route, DIR INTC MARTY with BTG active, then DIR INTC GIMIC behind: the
      // turn onto GIMIC-MARTY at 280 kt passes MARTY 3 NM abeam, heading 200 with BTG 168
      // degrees to the left. Turned to that way, not the long way round toward a point on
      // its leg ahead.
      {"Smiths DIR INTC GIMIC after MARTY, BTG then turned to the short way", "panel.cfg",
       {"gate_16l.txt", "company_route.txt", "takeoff.txt", "run 1100s", smiths_dir_intc("MARTY")}, "run 350s", 1.2,
       2.5, smiths_dir_intc("GIMIC"), "GIMIC"},
      // From a hold south-west of BTG, the record before the destination: passed beside it
      // 0.6 NM off, beyond the change distance, it is passed abeam, not circled.
      {"MCU DIRTO BTG from a hold beside it", "mcu_panel.cfg", mcu_holds, "run 650s", 3.0, 6.0,
       "click MCU 4\nclick MCU 12\nkey B\nkey T\nkey G\nrun 2f\nclick MCU 12\nclick MCU 17\nrun 2f", "BTG"},
      // DIRECT-TO RIVER in the climb, then DIRECT-TO the DIRECT record it left, 1.6 NM ahead
      // but within the turn, then DIRECT-TO the DIRECT record that one left: that record is
      // where the aircraft was, not the end of a turn never flown beyond the fix.
      {"GNS-XLS DIRECT-TO DIRECT, the start of a direct-to to a fix within the turn", "gnsxls_panel.cfg",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt", "run 201s",
        kGnsI10rHelns, "run 203s", flight::kGnsxlsDirectR1, "run 11s", flight::kGnsxlsDirectR1},
       "run 56s", 3.0, 6.0, flight::kGnsxlsDirectR1, "DIRECT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f(c.panel);
    std::vector<std::string> script = c.to_behind;
    script.push_back(c.wait);
    ASSERT_TRUE(f.fly(script)) << f.error;
    const TrackRow before = f.rows().back();
    ASSERT_TRUE(f.fly({c.direct})) << f.error;
    ASSERT_TRUE(fpl_valid_index(fpl_active_index, fpl_active_last));
    const FlightPlanWpt to = fpl_active[fpl_active_index];
    ASSERT_STREQ(to.ident, c.fix);
    double behind = nm(before.lat, before.lon, to.lat, to.lon);
    ASSERT_GT(behind, c.least);
    ASSERT_LT(behind, c.most);
    ASSERT_TRUE(f.fly({"run 8m"})) << f.error;
    const auto& rows = f.rows();
    // The closest approach while the fix is the active waypoint (a pass between two rows ends it).
    auto at = passed(rows, c.fix, before.t);
    double closest = behind;
    for (auto it = rows.begin(); it != at; ++it) {
      if (it->t > before.t && it->active == c.fix) closest = std::min(closest, nm(it->lat, it->lon, to.lat, to.lon));
    }
    EXPECT_NE(at, rows.end());
    // Flown toward: at most a fly-by turn's cut from it, for a fix closer than that.
    EXPECT_LT(closest, std::max(0.55 * behind, 1.3)) << behind << " NM behind";
    // Reached, within the turn's radius, whatever its distance and the turn after it.
    double least = behind;
    for (const TrackRow& r : rows)
      if (r.t > before.t) least = std::min(least, nm(r.lat, r.lon, to.lat, to.lon));
    EXPECT_LT(least, 1.0) << behind << " NM behind";
  }
}

// A later fix made active on the MCU's LEGS page (NEXT to it, ENTER) or stepped to with NEXT
// on its NAV page: it is flown to from where the aircraft was, along the line the maps draw
// from there to it, never through the fixes before it. After a DIRTO OLM the next fix is the
// destination, well off the line to OLM: it too is flown to from the aircraft down to the
// route's end, not beside the leg from OLM. On the mission CDU, DIR INTC on OLM's line with
// an intercept course the aircraft is already past (refused at EXEC) flies OLM direct too.
TEST(LnavFlows, AFixActivatedOnTheLegsPageIsFlownToFromTheAircraft) {
  constexpr Fix kOlm{"OLM", 46.971528, -122.9019};
  constexpr Fix kKpdx{"KPDX", flight::kKpdxLat, flight::kKpdxLon};
  const std::string legs_next_enter = "click MCU 7\nrun 2f\nclick MCU 11\nrun 1f\nclick MCU 17\nrun 2f";
  struct Case {
    const char* name;
    std::string edit;  // in the climb toward CARRO, ending with the fix made active
    Fix fix;
    const char* flown;
    std::string panel = "mcu_panel.cfg";
  };
  const Case cases[] = {
      {"OLM, after CARRO", legs_next_enter, kOlm, "run 6m"},
      {"OLM, after CARRO, on the mission CDU with INTC CRS 360",
       "cdu LEGS\ncdu DIR INTC\ncdu type \ncdu L2\ncdu L6\ncdu type 360\ncdu R6\ncdu EXEC", kOlm, "run 6m",
       flight::kMissionCduPanel},
      {"KPDX, after a DIRTO OLM", std::string(kMcuDirtoOlm) + "\n" + legs_next_enter, kKpdx, "run 26m"},
      {"KPDX, NEXT on the NAV page 30 s after a DIRTO OLM", std::string(kMcuDirtoOlm) + "\nrun 30s\nclick MCU 11\nrun 2f",
       kKpdx, "run 26m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f = flight::flight_on(c.panel);
    const char* load = c.panel == flight::kMissionCduPanel ? "run 2s\ncdu PLANS\ncdu L1" : "click MCU 2\nrun 2f\nclick MCU 17\nrun 3f";
    ASSERT_TRUE(flight::fly_on(f, c.panel, {"gate_16l.txt", load, "takeoff.txt", "run 100s"})) << f.error;
    const TrackRow before = f.rows().back();
    ASSERT_EQ(before.active, "CARRO");
    ASSERT_TRUE(flight::fly_on(f, c.panel, {c.edit, c.flown})) << f.error;
    // NM off the line from where the aircraft was to the fix, once turned toward it.
    const double k = std::cos(before.lat * kPi / 180.0);
    const double fx = (c.fix.lon - before.lon) * 60.0 * k, fy = (c.fix.lat - before.lat) * 60.0, len = std::hypot(fx, fy);
    double off = 0.0;
    int flown = 0;
    for (const TrackRow& r : f.rows()) {
      if (r.t < before.t + 90.0 || r.active != c.fix.ident || r.lnav != 1) continue;
      ++flown;
      const double x = (r.lon - before.lon) * 60.0 * k, y = (r.lat - before.lat) * 60.0;
      off = std::max(off, std::fabs(x * fy - y * fx) / len);
    }
    EXPECT_GT(flown, 30);
    EXPECT_LT(off, 1.0) << c.fix.ident << " " << len << " NM away";
  }
}

// A procedure inserted into the active plan on the GNS-XLS in the climb, CARRO being flown:
// CARRO stays the active waypoint and the aircraft flies on, never back to ALKIS. The
// approach put in again while a DIRECT record of two direct-tos is flown (the new approach
// has none): the fix after it, RIVER, is flown to, not the plan's first. Another approach
// picked in the descent while a fix of the one it replaces is flown (R28L for I10R, GIMIC
// flown): the first fix of the new one after it, BTG, is flown to.
TEST(LnavFlows, ProcedureInsertedInFlightKeepsTheActiveWaypoint) {
  constexpr Fix kAlkis{"ALKIS", 47.576, -122.421};
  constexpr Fix kBtg{"BTG", 45.8149, -122.5305};
  const std::string& direct_r1 = flight::kGnsxlsDirectR1;
  struct Case {
    const char* name;
    std::string insertion;      // from the FPL page
    std::string before = "";    // flown before it
    const char* flown = "CARRO";  // the active waypoint then
    const char* kept = "CARRO";   // and after it
    const Fix* ahead = nullptr;   // a fix ahead flown to; none: never back toward ALKIS
  };
  const Case cases[] = {
      {"APPROACH I10R via HELNS", kGnsI10rHelns},
      {"APPROACH I10R via HELNS again, a DIRECT record flown", kGnsI10rHelns,
       direct_r1 + "run 30s\nclick GNSXLS 0\nrun 2f\n" + direct_r1 + "run 4s",
       "DIRECT", "RIVER"},
      {"APPROACH R28L via BTG in the descent, I10R's GIMIC flown", kGnsR28lBtg, "run 1200s", "GIMIC", "BTG", &kBtg},
      {"DEPARTURE ALKI1.OLM off 16L",
       kGnsFpl + "click GNSXLS 8\nrun 2f\nclick GNSXLS 8\nrun 2f\nclick GNSXLS 22\nrun 2f\ntype GNSXLS KSEA\nrun 2f\n"
                 "click GNSXLS 22\nrun 2f\nclick GNSXLS 22\nrun 2f\nclick GNSXLS 22\nrun 2f\nclick GNSXLS 22\nrun 2f\n"
                 "click GNSXLS 7\nrun 2f\nclick GNSXLS 22\nrun 2f\nclick GNSXLS 22\nrun 2f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f("gnsxls_panel.cfg");
    std::vector<std::string> script = kProcedureRoute;
    script.push_back("run 100s\n" + c.before);
    ASSERT_TRUE(f.fly(script)) << f.error;
    const TrackRow before = f.rows().back();
    ASSERT_EQ(before.active, c.flown);
    ASSERT_TRUE(f.fly({c.insertion, "run 3m"})) << f.error;
    const Fix& watched = c.ahead ? *c.ahead : kAlkis;
    const double from = nm(before.lat, before.lon, watched.lat, watched.lon);
    double closest = from;
    std::string active_after;
    for (const TrackRow& r : f.rows()) {
      if (r.t <= before.t + 10.0) continue;
      if (active_after.empty()) active_after = r.active;
      closest = std::min(closest, nm(r.lat, r.lon, watched.lat, watched.lon));
    }
    EXPECT_EQ(active_after, c.kept);
    // Flown on: never back toward ALKIS; the fix ahead (11 NM) flown to, nearly reached.
    if (c.ahead) EXPECT_LT(closest, 3.0) << watched.ident << " " << from << " NM away at the insertion";
    else EXPECT_GT(closest, from - 0.5) << "ALKIS " << from << " NM away at the insertion";
  }
}

// The departure with the change distance of procedure fixes set long (its largest value):
// every fix of the SID is flown toward, passed only once a third of its leg is flown, as
// with the sample's settings.
TEST(LnavFlows, LongChangeDistancesStillFlyTheDeparture) {
  struct Case {
    const char* name;
    const char* setting;  // "" the sample's
  };
  const Case cases[] = {{"the sample's settings", ""}, {"WptProcChgDist=20", "WptProcChgDist=20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto prepare = [&](const std::string& folder) {
      const std::string path = folder + "/vek/Aircraft/Twinjet.cfg";
      std::ifstream in(path);
      std::string text, line;
      while (std::getline(in, line)) {
        if (*c.setting && line.rfind("WptProcChgDist=", 0) == 0) line = c.setting;
        text += line + "\n";
      }
      in.close();
      std::ofstream(path) << text;
    };
    Flight f("panel.cfg", prepare);
    std::vector<std::string> script = kProcedureRoute;
    script.push_back("run 9m");
    ASSERT_TRUE(f.fly(script)) << f.error;
    const auto& rows = f.rows();
    for (const char* ident : {"ALKIS", "CARRO", "OLM"}) {
      int i = 1;
      while (i <= fpl_active_last && std::strcmp(fpl_active[i].ident, ident) != 0) ++i;
      ASSERT_LE(i, fpl_active_last) << ident;
      const FlightPlanWpt &from = fpl_active[i - 1], &fix = fpl_active[i];
      double leg = nm(from.lat, from.lon, fix.lat, fix.lon);
      auto at = passed(rows, ident, 0.0);
      ASSERT_NE(at, rows.end()) << ident;
      EXPECT_LT(nm(at->lat, at->lon, fix.lat, fix.lon), 2.0 / 3.0 * leg + 0.3) << ident << ", leg " << leg << " NM";
    }
  }
}

// DIR INTC TOWNI with an intercept course typed on R6 (GIMIC active, about 8.7 NM north
// of TOWNI): a course the aircraft can join before TOWNI is flown; one it cannot (075, the
// final course, abeam TOWNI), or no longer can when EXEC comes 45 s later, is
// refused with "INVALID ENTRY" and TOWNI is flown to direct, never dropped unseen.
TEST(LnavFlows, AnInterceptCourseIsFlownOrRefused) {
  constexpr Fix kTowni{"TOWNI", 45.597, -122.756};
  struct Case {
    const char* name;
    const char* course;
    const char* before_exec;  // flown between the course's entry and EXEC
    bool refused;             // "INVALID ENTRY" shown, TOWNI flown direct
    std::vector<flight::Aside> aside = {};
  };
  const Case cases[] = {
      {"190, joined before TOWNI", "190", "run 2f", false},
      {"075, abeam TOWNI", "075", "run 2f", true},
      {"200, executed 45 s later, past its line", "200", "run 45s", true,
       {{flight::Rule::Constraint, "known: the direct-to waiting for EXEC releases HELNS's 7000 before abeam it"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f("panel.cfg");
    f.set_aside(c.aside);
    std::vector<std::string> script = kProcedureRoute;
    script.push_back("run 1285s\ntype SMITHS_FMS TOWNI\nclick SMITHS_FMS 6\nrun 2f\nclick SMITHS_FMS 23\nrun 2f");
    ASSERT_TRUE(f.fly(script)) << f.error;
    ASSERT_EQ(f.rows().back().active, "GIMIC");
    ASSERT_NEAR(nm(f.rows().back().lat, f.rows().back().lon, kTowni.lat, kTowni.lon), 8.7, 1.0);
    f.host.set_draw_recording(true);
    ASSERT_TRUE(f.fly({std::string("type SMITHS_FMS ") + c.course + "\nclick SMITHS_FMS 24\nrun 2f", c.before_exec,
                       "click SMITHS_FMS 68\nrun 4s"}))
        << f.error;
    const simhost::PlacedGauge* g = f.host.find_gauge("SMITHS_FMS");
    const GfxRecording* r = g && g->drawn_image() ? gfx_recording_of(g->drawn_image()) : nullptr;
    EXPECT_EQ(r && r->has_text("INVALID ENTRY"), c.refused);
    f.host.set_draw_recording(false);
    const double exec_t = f.rows().back().t;
    ASSERT_EQ(f.rows().back().active, "TOWNI");
    EXPECT_EQ(fpl_active[fpl_active_index].intc_course > FPL_NO_INTERCEPT, !c.refused);
    ASSERT_TRUE(f.fly({"run 4m"})) << f.error;
    // NM off the course's line a mile or more before TOWNI, the least once executed.
    const double course = (std::atof(c.course) + magvar) * kPi / 180.0, k = std::cos(kTowni.lat * kPi / 180.0);
    double least = 1e9;
    for (const TrackRow& row : f.rows()) {
      const double x = (row.lon - kTowni.lon) * 60.0 * k, y = (row.lat - kTowni.lat) * 60.0;
      if (row.t > exec_t && row.active == "TOWNI" && -(x * std::sin(course) + y * std::cos(course)) > 1.0)
        least = std::min(least, std::fabs(x * std::cos(course) - y * std::sin(course)));
    }
    if (!c.refused) {
      EXPECT_LT(least, 0.3) << "the course joined";
    }
    EXPECT_NE(passed(f.rows(), "TOWNI", exec_t), f.rows().end());
  }
}

// LNAV lost at the open discontinuity after DUBYA: "LNAV OFF" on the Smiths message line
// stays while LNAV is off and goes once the pilot flies direct to FOURT and engages it.
TEST(LnavFlows, LnavOffMessageGoesWhenLnavIsEngagedAgain) {
  const std::string direct_fourt =
      "type SMITHS_FMS FOURT\nclick SMITHS_FMS 6\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\nclick SMITHS_FMS 68\nrun 2f";
  struct Case {
    const char* name;
    std::string then;
    bool shown;  // "LNAV OFF" still on the message line
  };
  const Case cases[] = {
      {"LNAV left off", direct_fourt + "\nrun 30s", true},
      {"LNAV engaged again", direct_fourt + "\nclick LNAV 0\nrun 30s", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f("panel.cfg");
    // The CDU as drawn in the next two frames.
    auto message_shown = [&] {
      f.host.set_draw_recording(true);
      f.host.run_frames(2);
      const simhost::PlacedGauge* g = f.host.find_gauge("SMITHS_FMS");
      const GfxRecording* r = g && g->drawn_image() ? gfx_recording_of(g->drawn_image()) : nullptr;
      bool shown = r && r->has_text("LNAV OFF");
      f.host.set_draw_recording(false);
      return shown;
    };
    ASSERT_TRUE(f.fly({"gate_16l.txt", "procedures_route.txt", "exec.txt", "takeoff.txt", "run 13m"})) << f.error;
    ASSERT_EQ(f.rows().back().lnav, 0);
    ASSERT_TRUE(message_shown());
    ASSERT_TRUE(f.fly({c.then})) << f.error;
    EXPECT_EQ(f.rows().back().lnav, c.shown ? 0 : 1);
    EXPECT_EQ(message_shown(), c.shown);
  }
}

// The hold at FOURT entered from DUBYA (track 186 true) with its inbound course set so that
// each sector is flown: the side of the inbound course the aircraft goes to after the fix,
// a teardrop's leg off the outbound course by the angle whose turn back reaches a turn
// radius r beyond the racetrack (2 atan(r / (0.6 L + r))), the entry within the racetrack
// flown and drawn plus r, the inbound course it is on when it next crosses the fix, and the
// entry the GNS-XLS HOLDING PATTERN page names.
TEST(LnavFlows, HoldsAreEnteredBySector) {
  struct Case {
    const char* name;
    const char* course;  // RTE HOLD INBD CRS/DIR
    double side;         // +1 the first 90 s after the fix on the holding side, -1 on the other
    const char* entry;   // on the HOLDING PATTERN page
  };
  const Case cases[] = {
      {"direct", "169/R", 1, "DIRECT ENTRY"},
      {"teardrop", "019/R", 1, "TEARDROP ENTRY"},
      {"teardrop, the outbound course 55 degrees right of the track", "044/R", 1, "TEARDROP ENTRY"},
      {"parallel", "299/R", -1, "PARALLEL ENTRY"},
      {"parallel, the outbound course 36 degrees left of the track", "314/R", -1, "PARALLEL ENTRY"},
      {"parallel, left turns", "049/L", -1, "PARALLEL ENTRY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f("gnsxls_panel.cfg");
    std::vector<std::string> script = kProcedureRoute;
    script.push_back(std::string("run 13m\nclick SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 23\n") +
                     "run 2f\ntype SMITHS_FMS " + c.course + "\nclick SMITHS_FMS 17\nrun 2f\nclick SMITHS_FMS 68\nrun 2f");
    ASSERT_TRUE(f.fly(script)) << f.error;
    double exec_t = f.rows().back().t;
    ASSERT_TRUE(f.fly({"run 15m"})) << f.error;
    ASSERT_EQ(hold_count, 1);
    const double L = hold_pattern_leg, radius = hold_pattern_radius;
    // The hold's frame: u along the inbound course from the fix, v toward the holding side.
    const double inbound = (hold_list[1].inbound_course + magvar) * kPi / 180.0;
    const double turn = hold_list[1].turn == 1 ? 1.0 : -1.0;
    auto frame = [&](const TrackRow& r, double& u, double& v) {
      double n = (r.lat - kFourt.lat) * 60.0, e = (r.lon - kFourt.lon) * 60.0 * std::cos(kFourt.lat * kPi / 180.0);
      u = n * std::cos(inbound) + e * std::sin(inbound);
      v = turn * (e * std::cos(inbound) - n * std::sin(inbound));
    };
    const auto& rows = f.rows();
    // At the fix: the first time the aircraft comes no closer to it.
    size_t at = 0;
    for (size_t i = 1; i + 1 < rows.size() && at == 0; ++i) {
      double d = nm(rows[i].lat, rows[i].lon, kFourt.lat, kFourt.lon);
      if (rows[i].t > exec_t && d < 2.0 && d <= nm(rows[i + 1].lat, rows[i + 1].lon, kFourt.lat, kFourt.lon)) at = i;
    }
    ASSERT_GT(at, 0u);
    double wrong_side = 0.0, right_side = 0.0, offset = 0.0, outside = 0.0;
    for (size_t i = at; i < rows.size() && rows[i].t < rows[at].t + 240.0; ++i) {
      double u = 0.0, v = 0.0;
      frame(rows[i], u, v);
      double du = std::max({u - 0.05 * L - radius, -0.6 * L - radius - u, 0.0}), dv = std::max({-v, v - 2.0 * radius, 0.0});
      outside = std::max(outside, std::hypot(du, dv));
      if (rows[i].t >= rows[at].t + 90.0) continue;
      wrong_side = std::max(wrong_side, -c.side * v);
      right_side = std::max(right_side, c.side * v);
      // The track's angle off the outbound course toward the holding side, 30 to 60 s on.
      if (i > at && rows[i].t >= rows[at].t + 30.0 && rows[i].t < rows[at].t + 60.0) {
        double u0 = 0.0, v0 = 0.0;
        frame(rows[i - 1], u0, v0);
        offset = std::max(offset, std::atan2(v - v0, u0 - u) * 180.0 / kPi);
      }
    }
    EXPECT_LT(wrong_side, 0.5);
    EXPECT_GT(right_side, 1.0);
    EXPECT_LT(outside, radius + 0.3) << "the racetrack's leg " << L << " NM, its turns " << radius << " NM";
    if (std::string(c.entry) == "TEARDROP ENTRY") {
      EXPECT_NEAR(offset, 2.0 * std::atan2(radius, 0.6 * L + radius) * 180.0 / kPi, 8.0);
    }
    // Back over the fix on the inbound course.
    bool back = false;
    for (size_t i = at + 1; i < rows.size() && !back; ++i) {
      double u0 = 0.0, v0 = 0.0, u = 0.0, v = 0.0;
      frame(rows[i - 1], u0, v0);
      frame(rows[i], u, v);
      if (rows[i].t < rows[at].t + 120.0 || !(u0 < 0.0 && u >= 0.0 && std::fabs(v) < 3.0)) continue;
      back = true;
      double off = std::remainder(rows[i].hdg_true - inbound * 180.0 / kPi, 360.0);
      EXPECT_LT(std::fabs(v), 1.0) << "at " << rows[i].t;
      EXPECT_LT(std::fabs(off), 25.0) << "at " << rows[i].t;
    }
    EXPECT_TRUE(back);
    f.host.set_draw_recording(true);
    ASSERT_TRUE(f.fly({"click GNSXLS 4\nrun 2f"})) << f.error;
    const simhost::PlacedGauge* g = f.host.find_gauge("GNSXLS");
    const GfxRecording* r = g && g->drawn_image() ? gfx_recording_of(g->drawn_image()) : nullptr;
    EXPECT_TRUE(r && r->has_text(c.entry)) << "the page names the entry flown";
    f.host.set_draw_recording(false);
  }
}

namespace {

// A marker drawn: its label, colour and position (NM east and north of the aircraft).
struct Marker {
  std::string label;
  uint32_t argb;
  double east, north;
};

// The TOC/TOD and climb-target markers of `style` drawn north up around the aircraft on a
// recorded image, 160 NM to 400 design units; each label's dot found from where its text
// is laid out (left of the dot, or right of it for a climb target on no record while VNAV
// is on), the nearest dot of its colour there.
std::vector<Marker> drawn_markers(int32_t style) {
  constexpr double kRadius = 400.0, kRange = 160.0, kCentre = 500.0;
  GaugeImage image{nullptr, 1000, 1000, 4000, nullptr};
  uintptr_t token = gdiplus_start();
  gfx_recording_enable(&image);
  GfxGraphics* g = nullptr;
  gfx_create(&image, &g);
  draw_tod_toc_markers(g, int32_t(kRadius), kRange, int32_t(kCentre), int32_t(kCentre), style, 1.0, 1.0,
                       present_lat, present_lon, 0.0);
  std::vector<Marker> out;
  for (const GfxTextItem& t : gfx_recording_of(&image)->text_items()) {
    if (t.text.empty() || t.text[0] != '[') continue;
    bool on_record = false;
    for (int32_t i = std::max(fpl_active_index, 0); i <= fpl_active_last && i < FPL_CAPACITY; ++i)
      on_record = on_record || (fpl_active[i].lat == climb_target_lat && fpl_active[i].lon == climb_target_lon);
    bool right = t.argb == COLOUR_AMBER && t.text != "[TOD]" && vnav_on == 1 && !on_record;
    double x = right ? t.world.x - 7.0 : t.world.x + double(t.text.size()) + 32.0, y = t.world.y + 8.0;
    // A label moved up or down clear of another keeps its x: its dot is the nearest of that
    // colour below or above it.
    double best = 1e9;
    for (const GfxRecord* e : gfx_recording_of(&image)->of(GfxOp::FillEllipse)) {
      if (e->brush_argb != t.argb || e->args.size() < 4 || std::fabs(e->args[0] + 4.0 - x) > 1.0) continue;
      if (std::fabs(e->args[1] + 5.0 - (t.world.y + 8.0)) < best) best = std::fabs(e->args[1] + 5.0 - (t.world.y + 8.0)), y = e->args[1] + 5.0;
    }
    out.push_back({t.text, t.argb, (x - kCentre) * kRange / kRadius, (kCentre - y) * kRange / kRadius});
  }
  gfx_delete(g);
  gfx_recording_disable(&image);
  gdiplus_stop(token);
  return out;
}

// NM from a marker to the path ahead: the aircraft to the active waypoint, then the
// plan's legs, none across a route break.
double off_path(const Marker& m) {
  const double k = std::cos(present_lat * kPi / 180.0);
  auto xy = [&](double lat, double lon) { return std::pair<double, double>{(lon - present_lon) * 60.0 * k, (lat - present_lat) * 60.0}; };
  auto seg = [&](std::pair<double, double> a, std::pair<double, double> b) {
    double dx = b.first - a.first, dy = b.second - a.second, l2 = dx * dx + dy * dy;
    double t = l2 > 0.0 ? std::clamp(((m.east - a.first) * dx + (m.north - a.second) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(m.east - a.first - t * dx, m.north - a.second - t * dy);
  };
  double best = seg({0.0, 0.0}, xy(fpl_active[fpl_active_index].lat, fpl_active[fpl_active_index].lon));
  for (int i = fpl_active_index + 1; i <= fpl_active_last; ++i) {
    if (fpl_route_break(fpl_active[i]) || fpl_route_break(fpl_active[i - 1])) continue;
    best = std::min(best, seg(xy(fpl_active[i - 1].lat, fpl_active[i - 1].lon), xy(fpl_active[i].lat, fpl_active[i].lon)));
  }
  return best;
}

}  // namespace

// The markers a pilot sees lie on the path the aircraft will fly and show what they mark:
// at the gate the climb target at ALKIS shows its 4,000 ft; after a direct-to the TOC is
// on the direct leg; with the discontinuity after DUBYA open the descent markers stay on
// the route and the TOC passed in the climb is not drawn.
TEST(LnavFlows, MarkersLieOnThePathAndShowWhatTheyMark) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    int32_t style;
    std::vector<std::string> labels, not_labels;  // drawn, not drawn
  };
  const std::vector<std::string> gate = {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt",
                                         "run 2f"};
  const Case cases[] = {
      {"at the gate, before VNAV", gate, TOC_TOD_STYLE_B737, {"[4000]"}, {"[TOC]", "[23900]"}},
      {"DIR INTC FOURT in the climb",
       {kProcedureRoute.begin(), kProcedureRoute.end()},
       TOC_TOD_STYLE_P1000, {"[TOC]"}, {}},
      {"the discontinuity after DUBYA open, the TOC passed",
       {"gate_16l.txt", "procedures_route.txt", "exec.txt", "takeoff.txt", "run 12m"},
       TOC_TOD_STYLE_P1000, {}, {"[TOC]"}},
      // OLM has no constraint: the FMS's crossing prediction stored there is no climb target.
      {"the company route past CARRO in the climb, OLM predicted",
       {"gate_16l.txt", "company_route.txt", "takeoff.txt", "run 7m"},
       TOC_TOD_STYLE_B737, {}, {"[15400]"}},
  };
  std::vector<std::string> scripts[4] = {{}, {"run 100s", "type SMITHS_FMS FOURT\nclick SMITHS_FMS 6\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\nclick SMITHS_FMS 68\nrun 10s"}, {}, {}};
  for (size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(c.name);
    Flight f("panel.cfg");
    std::vector<std::string> script = c.script;
    script.insert(script.end(), scripts[n].begin(), scripts[n].end());
    ASSERT_TRUE(f.fly(script)) << f.error;
    std::vector<Marker> markers = drawn_markers(c.style);
    std::string seen;
    for (const Marker& m : markers) seen += m.label + " ";
    for (const std::string& l : c.labels)
      EXPECT_TRUE(std::any_of(markers.begin(), markers.end(), [&](const Marker& m) { return m.label == l; })) << seen;
    for (const std::string& l : c.not_labels)
      EXPECT_FALSE(std::any_of(markers.begin(), markers.end(), [&](const Marker& m) { return m.label == l; })) << seen;
    for (const Marker& m : markers) EXPECT_LT(off_path(m), 1.0) << m.label << " " << m.east << " E " << m.north << " N";
  }
}

// The approach I10R flown to the runway: established on the final course (TOWNI to RW10R)
// by the final approach fix TOWNI, from the route as executed and after a hold at FOURT;
// after a hold at GIMIC left by a fly-by onto the next leg, or just past TOWNI where the
// exit came too late for one. No fix passed is flown over again below its altitude.
TEST(LnavFlows, FinalCourseIsJoinedByTheFinalApproachFix) {
  constexpr Fix kTowni{"TOWNI", 45.597, -122.756}, kRw10r{"RW10R", 45.5939, -122.6273};
  struct Case {
    const char* name;
    std::vector<std::string> after_takeoff;
    std::vector<const char*> reached;  // each passed within a mile from when it is active
    const char* panel = "panel.cfg";
    std::vector<std::string> route = kProcedureRoute;
    std::vector<flight::Aside> aside = {};
    double faf_nm = 0.5;  // the final course crossed this near TOWNI
  };
  const auto gimic_exit = [](const char* wait) {
    return std::string("run 13m\nclick SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 17\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\n"
                       "type SMITHS_FMS 086/R\nclick SMITHS_FMS 17\nrun 2f\nclick SMITHS_FMS 68\nrun 2f\n") +
           wait + "\nclick SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 24\nrun 2f\nclick SMITHS_FMS 68\nrun 2f\nrun 16m";
  };
  const Case cases[] = {
      {"the route as executed", {"run 32m"}, {"MARTY", "TOWNI"}},
      {"GNS-XLS DIRECT-TO TOWNI with HELNS active at 8,000 ft",
       {"run 1245s\nclick GNSXLS 17\nrun 1f\nclick GNSXLS 10\nrun 1f\nclick GNSXLS 22\nrun 2f\nrun 6m"},
       {"TOWNI"},
       "gnsxls_panel.cfg",
       {"gate_16l.txt", "set frame_rate 18\nrun 2s", "gnsxls_route.txt", "set frame_rate 4", "takeoff.txt"}},
      {"after EXIT HOLD at FOURT",
       {"run 13m\nclick SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\n"
        "click SMITHS_FMS 68\nrun 2f\nrun 530s\nclick SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 24\nrun 2f\n"
        "click SMITHS_FMS 68\nrun 2f\nrun 12m"},
       {"MARTY", "TOWNI"}},
      // MARTY lies 95 degrees right of the hold's inbound course, 2.7 NM on, then a turn of
      // 100 degrees onto the leg to TOWNI: begun before GIMIC, the turns join MARTY's legs.
      {"after EXIT HOLD at GIMIC held on 086/R, 3.5 NM out on the inbound leg", {gimic_exit("run 880s")},
       {"MARTY", "TOWNI"}},
      // Asked 0.5 NM before GIMIC the turn onto MARTY's leg swings wide of it.
      {"after EXIT HOLD at GIMIC held on 086/R, 0.5 NM out", {gimic_exit("run 930s")}, {"MARTY", "TOWNI"},
       "panel.cfg", kProcedureRoute, {}, 0.8},
      {"DIR INTC TOWNI with GIMIC active at 7,000 ft",
       {"run 1285s\ntype SMITHS_FMS TOWNI\nclick SMITHS_FMS 6\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\n"
        "click SMITHS_FMS 68\nrun 2f\nrun 6m"},
       {"TOWNI"}},
  };
  const double k = std::cos(kRw10r.lat * kPi / 180.0);
  const double fx = (kTowni.lon - kRw10r.lon) * 60.0 * k, fy = (kTowni.lat - kRw10r.lat) * 60.0;
  const double final_nm = std::hypot(fx, fy), ux = -fx / final_nm, uy = -fy / final_nm;
  // Along the final course from TOWNI toward the runway, and cross-track from it (NM).
  auto frame = [&](const TrackRow& r, double& along, double& xtk) {
    double x = (r.lon - kRw10r.lon) * 60.0 * k - fx, y = (r.lat - kRw10r.lat) * 60.0 - fy;
    along = x * ux + y * uy;
    xtk = -x * uy + y * ux;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f(c.panel);
    f.set_aside(c.aside);
    std::vector<std::string> script = c.route;
    script.insert(script.end(), c.after_takeoff.begin(), c.after_takeoff.end());
    ASSERT_TRUE(f.fly(script)) << f.error;
    const auto& rows = f.rows();
    // From when TOWNI is active (a hold nearby crosses the final course before).
    double at_faf = NAN, joined_from_threshold = 0.0, off_past = 0.0;
    size_t from = 1;
    while (from < rows.size() && rows[from].active != kTowni.ident) ++from;
    // Arriving beside the final, already abeam TOWNI along it: TOWNI is met where the turn
    // onto the final passes closest to it.
    auto to_faf = [&](size_t i) { return nm(rows[i].lat, rows[i].lon, kTowni.lat, kTowni.lon); };
    for (size_t i = from; i < rows.size(); ++i) {
      double a0 = 0.0, x0 = 0.0, a = 0.0, x = 0.0;
      frame(rows[i - 1], a0, x0);
      frame(rows[i], a, x);
      if (std::isnan(at_faf) && a0 < 0.0 && a >= 0.0 && std::fabs(x) < 3.0) at_faf = x;
      if (std::isnan(at_faf) && a0 >= 0.0 && i + 1 < rows.size() && to_faf(i) < 3.0 && to_faf(i) <= to_faf(i + 1))
        at_faf = to_faf(i);
      if (!std::isnan(at_faf) && joined_from_threshold == 0.0 && std::fabs(x) < 0.2) joined_from_threshold = final_nm - a;
      if (!std::isnan(at_faf) && a >= 0.5 && a <= 1.5) off_past = std::max(off_past, std::fabs(x));
    }
    ASSERT_FALSE(std::isnan(at_faf));
    EXPECT_LT(std::fabs(at_faf), c.faf_nm);
    EXPECT_GT(joined_from_threshold, 0.7 * final_nm) << "final course " << final_nm << " NM";
    EXPECT_LT(off_past, 0.3) << "off the final course 0.5-1.5 NM past the FAF";
    for (const char* ident : c.reached) {
      int i = 1;
      while (i <= fpl_active_last && std::strcmp(fpl_active[i].ident, ident) != 0) ++i;
      ASSERT_LE(i, fpl_active_last) << ident;
      // From when it is made active until the fix after it is passed.
      const std::string next = i < fpl_active_last ? fpl_active[i + 1].ident : "";
      double closest = 1e9;
      bool begun = false;
      for (const TrackRow& r : rows) {
        begun = begun || r.active == ident;
        if (begun && r.active != ident && r.active != next) break;
        if (begun) closest = std::min(closest, nm(r.lat, r.lon, fpl_active[i].lat, fpl_active[i].lon));
      }
      EXPECT_LT(closest, 1.0) << ident << " from when it is active";
    }
    // A fix with an altitude passed within 1.5 NM: once behind the aircraft more than
    // 1.5 NM away, never within 1.5 NM of it again below that altitude.
    for (int i = 1; i <= fpl_active_last && i < FPL_CAPACITY; ++i) {
      const FlightPlanWpt& fix = fpl_active[i];
      if (fix.alt_constraint <= FPL_NO_CONSTRAINT || std::strcmp(fix.type, "APT") == 0) continue;
      bool active = false, near = false, left = false;
      double lowest = 1e9, before = 1e9;
      for (const TrackRow& r : rows) {
        const double d = nm(r.lat, r.lon, fix.lat, fix.lon);
        active = active || r.active == fix.ident;
        near = near || (active && d < 1.5);
        left = left || (near && r.active != fix.ident && d > 1.5 && d > before);
        if (left && d < 1.5) lowest = std::min(lowest, r.alt_ft);
        before = d;
      }
      EXPECT_GT(lowest, fix.alt_constraint - 100.0) << "back over " << fix.ident;
    }
  }
}

// Approaches changed or edited in flight are flown along the legs the ND draws: from the
// aircraft where the pilot's edit ended (a direct-to's leg) or from the first fix named,
// through the fixes named in turn, each published leg within a turn's cut of its course,
// each approach fix passed within a fly-by turn of it and not below its altitude, and the
// aircraft never over another approach's fix below that fix's altitude.
TEST(LnavFlows, ApproachLegsAreFlownAsDrawn) {
  struct Kept {
    Fix fix;
    double alt_ft;  // never within 1.5 NM of the fix below this
  };
  constexpr Kept kGimic{{"GIMIC", 45.65, -122.8}, 5000.0};
  constexpr Kept kMarty{{"MARTY", 45.606, -122.82}, 4000.0};
  struct Case {
    const char* name;
    std::vector<std::string> to_edit, edit;  // from the gate to the edit; the edit and what follows
    std::vector<const char*> path;           // "" the aircraft where the edit ended, then the plan's fixes
    std::vector<Kept> kept;
    double off_nm = 1.5;                     // farthest from the path drawn (a 100-degree turn's cut)
    std::vector<flight::Aside> aside = {};
    // From abeam the final approach fix until LNAV ends: feet from the straight path down from
    // its altitude to the runway's (the turn at the fix cuts some way off it), and the speed
    // at the end; 0 unchecked.
    double path_ft = 0.0, end_kt = 0.0;
    double held_nm = 0.0;  // the last fix named is held to the end, never farther from it; 0 unchecked
    const char* panel = "panel.cfg";
    double ended_nm = 0.0;  // LNAV and VNAV end, the route's end passed, within this of the last fix named; 0 unchecked
  };
  const std::string r28l_btg =
      "click SMITHS_FMS 7\nrun 2f\nclick SMITHS_FMS 16\nrun 2f\nclick SMITHS_FMS 16\nrun 2f\nclick SMITHS_FMS 16\nrun 2f\n"
      "click SMITHS_FMS 5\nrun 2f\ntype SMITHS_FMS BTG\nclick SMITHS_FMS 15\nrun 2f\nclick SMITHS_FMS 68\nrun 2f";
  const auto route = [](const char* wait) {
    std::vector<std::string> v = kProcedureRoute;
    v.push_back(wait);
    return v;
  };
  // I10R via HELNS put in in the climb, DIRECT-TO RIVER in the cruise, and put in again
  // in the descent.
  std::vector<std::string> gns_approach_again = route("run 82s");
  gns_approach_again.insert(gns_approach_again.end(), {kGnsI10rHelns, "run 538s", flight::kGnsxlsDirectR1, "run 575s",
                                                       kGnsI10rHelns, "run 299s"});
  const Case cases[] = {
      {"Smiths R28L via BTG in the descent, FOURT 5 NM ahead", route("run 1120s"), {r28l_btg, "run 10m"},
       {"FOURT", "BTG", "KOLSE", "RW28L"}, {kGimic, kMarty}, 1.5, {}, 500.0, 185.0},
      {"DIR INTC TOWNI with GIMIC active, 8.7 NM north of it at 7,000 ft", route("run 1285s"),
       {smiths_dir_intc("TOWNI"),
        "run 6m"},
       {"", "TOWNI", "RIVER", "RW10R"}, {kMarty}},
      // The missed approach's holding point, BTG, held after a go-around at the runway (the
      // turn from the runway's heading onto the direct leg swings 2.7 NM off it).
      {"Smiths DIR INTC BTG after a go-around at the runway", route("run 1585s"),
       {"set ap_altitude 4000\nset ap_vs 1500\nrun 40s\nclick SMITHS_FMS 5\nrun 2f\ntype SMITHS_FMS BTG\n"
        "click SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 68\nrun 2f\nclick LNAV 0\nrun 2f\nclick VNAV 0\nrun 2f",
        "run 12m"},
       {"", "BTG"}, {}, 3.0, {}, 0.0, 0.0, 8.0},
      // The route saved as TRIP in the climb (INIT REF, L6, R6), held at GIMIC 086/R (HOLD,
      // L3 on L6), then TRIP loaded (INIT REF, L6, R2, L2) and executed in the hold south of
      // GIMIC: the loaded plan has no hold, so the racetrack is flown to GIMIC and left there.
      {"Smiths, a plan saved in the climb loaded while held at GIMIC",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt", "run 400s",
        "click SMITHS_FMS 0\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\ntype SMITHS_FMS TRIP\nclick SMITHS_FMS 24\nrun 2f",
        "run 318s\nclick SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 17\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\n"
        "type SMITHS_FMS 086/R\nclick SMITHS_FMS 17\nrun 2f\nclick SMITHS_FMS 68\nrun 2f",
        "run 983s"},
       {"click SMITHS_FMS 0\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\nclick SMITHS_FMS 16\nrun 2f\nclick SMITHS_FMS 15\n"
        "run 2f\nclick SMITHS_FMS 68\nrun 2f",
        "run 6m"},
       {"GIMIC", "MARTY", "TOWNI", "RIVER", "RW10R"}, {}},
      // The GNS-XLS replaces the approach's records only: the arrival's HELNS follows FOURT
      // with its 7000/250, its route break after it, flown to with LNAV on.
      {"GNS-XLS R28L via BTG in the descent, FOURT active", route("run 1120s"), {kGnsR28lBtg, "run 5m"},
       {"FOURT", "HELNS"}, {kGimic, kMarty}, 1.5, {}, 0.0, 0.0, 0.0, "gnsxls_panel.cfg"},
      // That route break closed at once with DIRECT-TO BTG (L5, the row after the break):
      // from BTG on the published legs.
      {"GNS-XLS R28L via BTG in the descent, DIRECT-TO BTG", route("run 1120s"),
       {kGnsR28lBtg + "\nrun 2s\nclick GNSXLS 17\nrun 1f\nclick GNSXLS 9\nrun 1f\nclick GNSXLS 22\nrun 2f", "run 10m"},
       {"DIRECT", "BTG", "KOLSE", "RW28L"}, {kGimic, kMarty}, 2.0, {}, 500.0, 185.0, 0.0, "gnsxls_panel.cfg"},
      // The approach put in again in the descent, RIVER sequenced early at 250 kt and made
      // active again with DIRECT-TO 0.7 NM before it: the turn onto the 2.6-NM leg to the
      // runway swings 1.8 NM past it, and the runway, within the turn, is passed abeam.
      {"GNS-XLS DIRECT-TO RIVER just before it at 250 kt, the runway passed abeam",
       gns_approach_again, {flight::kGnsxlsDirectR1, "run 6m"}, {"", "RIVER", "RW10R"}, {}, 2.5, {}, 0.0, 0.0, 0.0,
       "gnsxls_panel.cfg", 2.5},
      // The company route on the mission CDU, R28L via BTG (ARR, R2, R2, EXEC) put in just
      // after BTG was passed toward KPDX: KOLSE, made active, is flown to on the leg drawn
      // from BTG, not by a flight out beside the final course.
      {"mission CDU R28L via BTG just after BTG", {"gate_16l.txt", "run 2s\ncdu PLANS\ncdu L1", "takeoff.txt", "run 1310s"},
       {"cdu ARR\ncdu R2\ncdu R2\ncdu EXEC", "run 8m"}, {"", "KOLSE", "RW28L"}, {}, 1.5, {}, 0.0, 0.0, 0.0,
       "c17_panel.cfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f = flight::flight_on(c.panel);
    f.set_aside(c.aside);
    ASSERT_TRUE(flight::fly_on(f, c.panel, c.to_edit)) << f.error;
    ASSERT_TRUE(flight::fly_on(f, c.panel, {c.edit.front()})) << f.error;
    const TrackRow at_edit = f.rows().back();
    ASSERT_TRUE(flight::fly_on(f, c.panel, {c.edit.begin() + 1, c.edit.end()})) << f.error;
    // The path's points (NM east and north of the first fix) and their records.
    const double k = std::cos(at_edit.lat * kPi / 180.0);
    auto xy = [&](double lat, double lon) { return std::pair<double, double>{(lon - at_edit.lon) * 60.0 * k, (lat - at_edit.lat) * 60.0}; };
    std::vector<std::pair<double, double>> pts;
    std::vector<const FlightPlanWpt*> recs;
    for (const char* ident : c.path) {
      const FlightPlanWpt* rec = nullptr;
      for (int i = 0; *ident && i <= fpl_active_last && i < FPL_CAPACITY && !rec; ++i)
        if (std::strcmp(fpl_active[i].ident, ident) == 0) rec = &fpl_active[i];
      ASSERT_TRUE(!*ident || rec) << ident << " in the active plan";
      pts.push_back(rec ? xy(rec->lat, rec->lon) : xy(at_edit.lat, at_edit.lon));
      recs.push_back(rec);
    }
    auto off_path = [&](const TrackRow& r) {
      const auto [px, py] = xy(r.lat, r.lon);
      double best = 1e9;
      for (size_t i = 1; i < pts.size(); ++i) {
        double dx = pts[i].first - pts[i - 1].first, dy = pts[i].second - pts[i - 1].second, l2 = dx * dx + dy * dy;
        double u = l2 > 0.0 ? std::clamp(((px - pts[i - 1].first) * dx + (py - pts[i - 1].second) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(px - pts[i - 1].first - u * dx, py - pts[i - 1].second - u * dy));
      }
      return best;
    };
    // From the edit, or once the second fix named is passed (the turn at the first is the
    // route's), until LNAV ends; each fix's closest row.
    const auto& rows = f.rows();
    double off = 0.0, off_t = 0.0;
    std::vector<const TrackRow*> closest(pts.size(), nullptr);
    std::vector<double> lowest(c.kept.size(), 1e9);  // ft within 1.5 NM of each fix kept clear
    bool begun = recs.front() == nullptr, first_active = false;
    double held = 0.0;
    int held_rows = 0;
    for (const TrackRow& r : rows) {
      if (r.t <= at_edit.t) continue;
      if (r.lnav != 1) break;
      for (size_t i = 0; i < recs.size(); ++i)
        if (recs[i] && (!closest[i] || nm(r.lat, r.lon, recs[i]->lat, recs[i]->lon) <
                                           nm(closest[i]->lat, closest[i]->lon, recs[i]->lat, recs[i]->lon)))
          closest[i] = &r;
      if (c.held_nm > 0.0 && r.holding > 0) {
        ++held_rows;
        held = std::max(held, nm(r.lat, r.lon, recs.back()->lat, recs.back()->lon));
        continue;
      }
      first_active = first_active || (recs.front() && r.active == recs[1]->ident);
      begun = begun || (first_active && r.active != recs[1]->ident);
      if (begun && off_path(r) > off) off = off_path(r), off_t = r.t;
      for (size_t i = 0; i < c.kept.size(); ++i)
        if (nm(r.lat, r.lon, c.kept[i].fix.lat, c.kept[i].fix.lon) < 1.5) lowest[i] = std::min(lowest[i], r.alt_ft);
    }
    EXPECT_LT(off, c.off_nm) << "off the path drawn at t " << off_t;
    if (c.held_nm > 0.0) {
      EXPECT_GT(held_rows, 150) << "held at " << recs.back()->ident;
      EXPECT_LT(held, c.held_nm) << "from " << recs.back()->ident << " in its hold";
      EXPECT_EQ(rows.back().active, recs.back()->ident);
      EXPECT_GT(rows.back().holding, 0);
    }
    for (size_t i = 0; i < c.kept.size(); ++i)
      EXPECT_GT(lowest[i], c.kept[i].alt_ft - 100.0) << "over " << c.kept[i].fix.ident;
    // Each fix named follows the one before in the plan (no route break between) and is
    // passed with LNAV on within a fly-by turn of it, at or above its altitude and at or
    // below its speed; the runway ends the approach.
    for (size_t i = 0; i < recs.size(); ++i) {
      if (!recs[i] || std::strcmp(recs[i]->type, "RWY") == 0) continue;
      if (i > 0 && recs[i - 1]) {
        EXPECT_EQ(recs[i] - recs[i - 1], 1) << "between " << recs[i - 1]->ident << " and " << recs[i]->ident;
      }
      ASSERT_NE(closest[i], nullptr) << recs[i]->ident;
      const double passed_nm = nm(closest[i]->lat, closest[i]->lon, recs[i]->lat, recs[i]->lon);
      EXPECT_LT(passed_nm, std::strcmp(recs[i]->role, "FAF") == 0 ? 1.2 : c.off_nm + 1.0) << recs[i]->ident;
      if (recs[i]->alt_constraint > FPL_NO_CONSTRAINT) {
        EXPECT_GT(closest[i]->alt_ft, recs[i]->alt_constraint - 100.0) << recs[i]->ident;
      }
      if (recs[i]->spd_constraint > FPL_NO_CONSTRAINT) {
        EXPECT_LT(closest[i]->ias_kt, recs[i]->spd_constraint + 10.0) << recs[i]->ident;
      }
    }
    if (c.ended_nm > 0.0) {
      const auto end = std::find_if(rows.begin(), rows.end(), [&](const TrackRow& r) { return r.t > at_edit.t && r.lnav != 1; });
      ASSERT_NE(end, rows.end()) << "LNAV still on, " << rows.back().active << " active";
      EXPECT_NE(end->vnav, 1);
      EXPECT_LT(nm(end->lat, end->lon, recs.back()->lat, recs.back()->lon), c.ended_nm) << "LNAV's end";
    }
    if (c.path_ft > 0.0) {
      size_t faf = 0;
      while (faf < recs.size() && !(recs[faf] && std::strcmp(recs[faf]->role, "FAF") == 0)) ++faf;
      ASSERT_LT(faf + 1, recs.size());
      ASSERT_NE(closest[faf], nullptr);
      const FlightPlanWpt &fix = *recs[faf], &rwy = *recs.back();
      const double span = nm(fix.lat, fix.lon, rwy.lat, rwy.lon);
      double worst = 0.0;
      const TrackRow* end = nullptr;
      for (const TrackRow& r : rows) {
        if (r.t < closest[faf]->t) continue;
        if (r.lnav != 1) break;
        end = &r;
        const double to_go = nm(r.lat, r.lon, rwy.lat, rwy.lon) / span;
        worst = std::max(worst, std::fabs(r.alt_ft - rwy.alt_constraint - (fix.alt_constraint - rwy.alt_constraint) * to_go));
      }
      ASSERT_NE(end, nullptr);
      EXPECT_LT(worst, c.path_ft) << "off the path down from " << fix.ident;
      EXPECT_LT(end->ias_kt, c.end_kt) << "at LNAV's end, " << nm(end->lat, end->lon, rwy.lat, rwy.lon) << " NM out";
    }
  }
}
