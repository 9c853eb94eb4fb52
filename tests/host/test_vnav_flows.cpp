// VNAV in the flows a pilot flies, from the gate on KSEA 16L at sim rate 1: each
// constraint met abeam its fix, never a descent toward the ground away from the runway,
// the missed approach climbed, and the autopilot commanded only when a value changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "host/draw_recording.h"
#include "platform/gfx/gfx_recording.h"
#include "tests/host/flight_fixture.h"
#include "tests/host/gnsxls_keys.h"
#include "tests/host/mission_cdu_keypad.h"
#include "flightplan/flight_plan.h"
#include "flightplan/route_progress.h"
#include "platform/host/sim_token_ids.h"

namespace {

using flight::abeam_altitude;
using flight::Flight;
using flight::lowest_from;
using flight::nm;
using simhost::TrackRow;

constexpr double kRw10rLat = 45.5939, kRw10rLon = -122.6273;
constexpr double kGround = 31.0;  // the ground below from the take-off on

// NM from the final approach fix TOWNI to the runway.
double faf_to_runway() { return nm(45.6283, -122.7855, kRw10rLat, kRw10rLon); }

// The lowest height above the ground flown with VNAV engaged farther from RW10R than the
// final approach fix, once the climb passed 2,000 ft.
double lowest_vnav_height_before_faf(const std::vector<TrackRow>& rows) {
  double lowest = 1e9;
  bool airborne = false;
  for (const TrackRow& r : rows) {
    airborne = airborne || r.alt_ft > 2000.0;
    if (airborne && r.vnav == 1 && nm(r.lat, r.lon, kRw10rLat, kRw10rLon) > faf_to_runway() + 0.5)
      lowest = std::min(lowest, r.alt_ft - kGround);
  }
  return lowest;
}

// The sample aircraft's least speed away from the climb and its descent speed limit.
constexpr double kMinVnavIas = 170.0, kLimitIas = 250.0, kLimitAlt = 10000.0;

// The least IAS flown with VNAV engaged above 2,000 ft.
double least_vnav_ias(const std::vector<TrackRow>& rows) {
  double least = 1e9;
  for (const TrackRow& r : rows)
    if (r.vnav == 1 && r.alt_ft > 2000.0) least = std::min(least, r.ias_kt);
  return least;
}

// The highest IAS flown where a descent passes the limit altitude (from 50 to 1,000 ft below
// it, the autopilot's spare kept); 0 when none does.
double ias_descending_through_limit(const std::vector<TrackRow>& rows) {
  double ias = 0.0;
  for (const TrackRow& r : rows)
    if (r.vs_fpm < 0.0 && r.alt_ft < kLimitAlt - 50.0 && r.alt_ft > kLimitAlt - 1000.0) ias = std::max(ias, r.ias_kt);
  return ias;
}

struct Constraint {
  const char* ident;
  double alt;
  double ias = 0.0;           // knots held abeam the fix; 0 none checked
  double within = 300.0;      // feet abeam the fix
  bool at_or_above = false;  // met by any altitude above it, else within `within`
  bool published = false;     // also kept in the plan as the fix's constraint
  double near_nm = 0.0;       // the path passes within this distance of the fix; 0 none checked
};

// LEGS: `alt` typed on the row at `key` (14 R1, 16 R2, 18 R3), executed: an entered altitude, shown "A".
std::string legs_at(const char* alt, int key) {
  return std::string("click SMITHS_FMS 5\nrun 2f\ntype SMITHS_FMS ") + alt + "\nclick SMITHS_FMS " +
         std::to_string(key) + "\nrun 2f\nclick SMITHS_FMS 68\nrun 2f";
}
// MCU "Cross ... At": LEGS, NEXT `next` times to the fix, LEGS-ALT, the arrows up to
// `thousands` thousand feet, ENTER.
std::string mcu_cross_at(int next, int thousands) {
  std::string s = "click MCU 7\nrun 2f";
  for (int i = 0; i < next; ++i) s += "\nclick MCU 11\nrun 2f";
  s += "\nclick MCU 6\nrun 2f";
  for (int i = 0; i < thousands; ++i) s += "\nclick MCU 13\nrun 2f";
  return s + "\nclick MCU 17\nrun 2f";
}
// LEGS R3 (the third fix with CARRO active) takes "1": an entered 100 ft, shown 100A.
const std::string kLegsR3At100 = legs_at("1", 18);
// The company route (no arrival) with its cruise level of 17,000 ft.
const std::vector<std::string> kCompanyRoute17000 = {
    "gate_16l.txt", "company_route.txt", "click SMITHS_FMS 0\nrun 2f\ntype SMITHS_FMS 17000\nclick SMITHS_FMS 14",
    "run 2f\nclick SMITHS_FMS 68\nrun 2f", "takeoff.txt"};
// The company route at 17,000 ft, then `more`.
std::vector<std::string> company(std::vector<std::string> more) {
  std::vector<std::string> all = kCompanyRoute17000;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}
// RTE R1: KTTD the new destination, executed; a route break follows the fixes kept.
const std::string kNewDestinationKttd =
    "click SMITHS_FMS 1\nrun 2f\ntype SMITHS_FMS KTTD\nclick SMITHS_FMS 14\nrun 2f\nclick SMITHS_FMS 68\nrun 2f";
// DEP ARR, ARRIVALS, the approach R28L (R2), its transition BTG (R2), EXEC.
const std::string kArrivalR28lBtg =
    "click SMITHS_FMS 7\nrun 2f\nclick SMITHS_FMS 16\nrun 2f\nclick SMITHS_FMS 16\nrun 2f\nclick SMITHS_FMS 16\n"
    "run 2f\nclick SMITHS_FMS 68\nrun 2f";
// LEGS: `fix` typed, DIR INTC, DIRECT TO (L6), EXEC.
std::string smiths_dir_intc(const char* fix) {
  return std::string("type SMITHS_FMS ") + fix +
         "\nclick SMITHS_FMS 6\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\nclick SMITHS_FMS 68\nrun 2f";
}
const std::string kDirIntcBtg = smiths_dir_intc("BTG");
// `script` with `more` after it.
std::vector<std::string> then(std::vector<std::string> script, const std::vector<std::string>& more) {
  script.insert(script.end(), more.begin(), more.end());
  return script;
}
// Held at CARRO in the climb, the level lowered to 13,000 ft, the approach R28L via BTG picked
// in cruise (its discontinuity left open), then `wait` later DIR INTC BTG near the TOD.
std::vector<std::string> r28l_then_direct_btg(const char* wait) {
  return {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt", "run 312s",
          "click SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\nclick SMITHS_FMS 68\nrun 2f",
          "run 214s\nclick SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 24\nrun 2f\nclick SMITHS_FMS 68\nrun 2f", "run 208s",
          "click SMITHS_FMS 0\nrun 2f\ntype SMITHS_FMS 13000\nclick SMITHS_FMS 14\nrun 2f\nclick SMITHS_FMS 68\nrun 2f",
          "run 533s", kArrivalR28lBtg, std::string("click SMITHS_FMS 5\nrun 2f\n") + wait, kDirIntcBtg};
}

// A flight on `panel` and the altitude expected abeam each of its constrained fixes;
// `aircraft` lines are added to the aircraft file, and `crz_page` is a text the Smiths
// ECON CRZ page shows at the end ("" none).
struct FlightCase {
  const char* name;
  const char* panel;
  std::vector<std::string> script;
  std::vector<Constraint> constraints;
  std::string aircraft = "";
  std::string crz_page = "";
  std::string legs_absent = "";  // a text the LEGS page does not show at the end ("" none)
  std::vector<flight::Aside> aside = {};
};

std::vector<std::string> drawn_texts(Flight& f, const char* gauge, const std::string& keys = "run 1f");
bool drawn(const std::vector<std::string>& texts, const std::string& want);

// Flies `c` and checks each constraint abeam its fix, VNAV never low before the FAF, never
// slower than the least speed and at the limit speed where the descent passes 10,000 ft.
void fly_and_check_abeam(const FlightCase& c) {
  SCOPED_TRACE(c.name);
  Flight f = flight::flight_on(c.panel, c.aircraft);
  f.set_aside(c.aside);
  ASSERT_TRUE(flight::fly_on(f, c.panel, c.script)) << f.error;
  for (const Constraint& k : c.constraints) {
    const double at = abeam_altitude(f.rows(), k.ident);
    EXPECT_TRUE(k.at_or_above ? at >= k.alt : std::fabs(at - k.alt) <= k.within) << k.ident << " abeam at " << at;
    const TrackRow* r = flight::abeam_row(f.rows(), k.ident);
    if (r && k.ias > 0.0) {
      EXPECT_NEAR(r->ias_kt, k.ias, 5.0) << k.ident;
    }
    if (k.near_nm > 0.0) {
      ASSERT_NE(r, nullptr) << k.ident;
      const FlightPlanWpt* fix = std::find_if(fpl_active, fpl_active + std::clamp(fpl_active_last + 1, 0, FPL_CAPACITY),
                                              [&](const FlightPlanWpt& w) { return std::string(w.ident) == k.ident; });
      EXPECT_LT(nm(r->lat, r->lon, fix->lat, fix->lon), k.near_nm) << k.ident;
    }
    if (!k.published) continue;
    const FlightPlanWpt* rec = std::find_if(fpl_active, fpl_active + std::clamp(fpl_active_last + 1, 0, FPL_CAPACITY),
                                            [&](const FlightPlanWpt& r) { return std::string(r.ident) == k.ident; });
    ASSERT_NE(rec, fpl_active + std::clamp(fpl_active_last + 1, 0, FPL_CAPACITY)) << k.ident;
    EXPECT_TRUE(fpl_has_constraint(*rec)) << k.ident;
    EXPECT_EQ(rec->alt_constraint, k.alt) << k.ident;
  }
  EXPECT_GE(lowest_vnav_height_before_faf(f.rows()), 1400.0);
  EXPECT_GE(least_vnav_ias(f.rows()), kMinVnavIas - 1.0);
  EXPECT_LE(ias_descending_through_limit(f.rows()), kLimitIas + 2.0);
  if (!c.legs_absent.empty()) {
    EXPECT_FALSE(drawn(drawn_texts(f, "SMITHS_FMS", "click SMITHS_FMS 5\nrun 2f"), c.legs_absent)) << c.legs_absent;
  }
  if (!c.crz_page.empty()) {
    EXPECT_TRUE(drawn(drawn_texts(f, "SMITHS_FMS", "click SMITHS_FMS 3\nrun 2f"), c.crz_page)) << c.crz_page;
  }
}

}  // namespace

// Each published constraint is met abeam its fix, in the climb and in the descent: the
// climb stops at a constraint ahead, a constraint holds through the turn at its fix until
// the aircraft is abeam it, and a lower altitude the pilot set does not take the descent
// through it. A cruise Mach below the least speed at the level is raised to it.
TEST(VnavFlows, ConstraintsAreMetAbeamTheirFixes) {
  using Case = FlightCase;
  auto perf_init = [](const char* alt) {
    return std::string("click SMITHS_FMS 0\nrun 2f\ntype SMITHS_FMS ") + alt + "\nclick SMITHS_FMS 14\nrun 2f\n" +
           "click SMITHS_FMS 68\nrun 2f";
  };
  // ECON CRZ: M.36 (the least at 17,000 ft is .357), then 20,000 ft (.379 there), EXEC.
  const std::string mach_36_then_20000 =
      "click SMITHS_FMS 3\nrun 2f\ntype SMITHS_FMS /.36\nclick SMITHS_FMS 15\nrun 2f\nclick SMITHS_FMS 68\nrun 2f\n"
      "type SMITHS_FMS 20000\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 68\nrun 2f";
  // PERF INIT CRZ ALT typed in flight and left waiting for EXEC (MOD), then ERASE (L6).
  const std::string crz_alt_7000_pending =
      "click SMITHS_FMS 0\nrun 2f\ntype SMITHS_FMS 7000\nclick SMITHS_FMS 14\nrun 2f";
  const std::string erase = "click SMITHS_FMS 23\nrun 2f";
  const Case cases[] = {
      {"CRZ ALT 7000 pending from 3,700 ft in the climb past OLM, then ERASE",
       "panel.cfg",
       company({"run 40s", crz_alt_7000_pending, "run 420s", erase, "run 5m"}),
       // Nothing pending is flown: the climb goes on at the climb speeds, then to the level.
       {{"CARRO", 10000, 250}, {"OLM", 12000, 282, 300, true}, {"DUBYA", 17000, 252}}},
      {"the database route, its discontinuity closed",
       "panel.cfg",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt", "run 27m"},
       // DUBYA has no altitude: the climb goes on past OLM's 11,000 toward the level, FOURT's lies past the TOD.
       {{"ALKIS", 4000}, {"CARRO", 10000}, {"DUBYA", 15000, 0, 0, true}, {"FOURT", 11000}, {"HELNS", 7000},
        {"GIMIC", 5000}, {"MARTY", 4000}, {"TOWNI", 2600}, {"RIVER", 1500}}},
      {"speeds typed on LEGS at FOURT, HELNS and GIMIC",
       "panel.cfg",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt",
        "run 13m\nclick SMITHS_FMS 5\nrun 2f\ntype SMITHS_FMS 240/11000\nclick SMITHS_FMS 14\nrun 2f\n"
        "type SMITHS_FMS 220/7000\nclick SMITHS_FMS 16\nrun 2f\ntype SMITHS_FMS 190/5000\nclick SMITHS_FMS 18\nrun 2f\n"
        "click SMITHS_FMS 68\nrun 2f",
        "run 13m"},
       {{"FOURT", 11000, 240}, {"HELNS", 7000, 220}, {"GIMIC", 5000, 190}}},
      {"the company route at 17,000 ft",
       "panel.cfg",
       {"gate_16l.txt", "company_route.txt", "click SMITHS_FMS 0\nrun 2f\ntype SMITHS_FMS 17000\nclick SMITHS_FMS 14",
        "run 2f\nclick SMITHS_FMS 68\nrun 2f", "takeoff.txt", "run 8m"},
       {{"CARRO", 10000}}},
      // HELNS put before CARRO and flown first: back north at CARRO's 10,000 ft in the descent
      // at its speed, the descent past CARRO slows to the limit before it goes below 10,000.
      {"the company route at 17,000 ft, DIR INTC HELNS in the climb",
       "panel.cfg",
       company({"run 297s", smiths_dir_intc("HELNS"), "run 2090s"}),
       {{"CARRO", 10000, 0, 300, true}}},
      {"MCU, ALKIS reached in the turn from the runway",
       "mcu_panel.cfg",
       {"gate_16l.txt", "click MCU 2\nrun 2f\nclick MCU 17\nrun 3f", "takeoff.txt", "run 3m"},
       {{"ALKIS", 4000}}},
      {"GNS-XLS DIRECT-TO DUBYA in the climb to FL200",
       "gnsxls_panel.cfg",
       {"gate_16l.txt", "set frame_rate 18\nrun 2s", "gnsxls_route.txt", "set frame_rate 4", "takeoff.txt", "run 1m",
        "click GNSXLS 17\nrun 1f\nclick GNSXLS 7\nrun 1f\nclick GNSXLS 7\nrun 1f\nclick GNSXLS 22\nrun 2f", "run 19m"},
       {{"DUBYA", 17000}, {"FOURT", 11000}}},
      {"MCP 3,000 set at 19,000 ft in the descent toward FOURT",
       "panel.cfg",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", perf_init("20000"), "takeoff.txt",
        "run 940s\nset ap_altitude 3000", "run 8m"},
       {{"FOURT", 11000, 0, 100}, {"HELNS", 7000}}},
      {"Mach cruise .36 taken at 17,000 ft, the level raised to 20,000 ft",
       "panel.cfg",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", perf_init("17000"), mach_36_then_20000,
        "takeoff.txt", "run 23m"},
       {{"CARRO", 10000}, {"FOURT", 11000}},
       "VnavSetMachCruiseSpd=1",
       "250 / 0.38"},
      {"100A entered on DUBYA in the climb, CARRO active at 4,000 ft",
       "panel.cfg",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt", "run 210s", kLegsR3At100,
        "run 16m"},
       {{"CARRO", 10000}, {"DUBYA", 100, 0, 300, true}, {"FOURT", 11000}}},
      {"3000A entered on DUBYA in cruise at 14,000 ft, DUBYA active",
       "panel.cfg",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", perf_init("14000"), "takeoff.txt",
        "run 560s", legs_at("3000", 14), "run 16m"},
       {{"DUBYA", 3000, 0, 300, true}, {"FOURT", 11000}, {"HELNS", 7000}, {"GIMIC", 5000}}},
      {"FL240 typed on DUBYA in the climb on the company route at 17,000 ft: refused",
       "panel.cfg",
       {"gate_16l.txt", "company_route.txt", "takeoff.txt", "run 210s", legs_at("FL240", 18), "run 3m"},
       {{"CARRO", 10000}},
       "",
       "",
       "FL240"},
      {"100A entered on DUBYA in the climb on the company route, CARRO 10000A",
       "panel.cfg",
       {"gate_16l.txt", "company_route.txt", "takeoff.txt", "run 210s", kLegsR3At100, "run 12m"},
       {{"CARRO", 10000}, {"DUBYA", 100, 0, 300, true}}},
      {"the company route, its SID ALKI1 and transition OLM picked again at the gate",
       "panel.cfg",
       {"gate_16l.txt", "company_route.txt",
        "click SMITHS_FMS 7\nrun 2f\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 15\n"
        "run 2f\nclick SMITHS_FMS 24\nrun 2f\nclick SMITHS_FMS 68\nrun 2f",
        "takeoff.txt", "run 8m"},
       {{.ident = "ALKIS", .alt = 4000, .within = 600, .near_nm = 4.0},
        {.ident = "CARRO", .alt = 10000, .at_or_above = true, .near_nm = 2.0}}},
      {"the company route with the approach R28L from its last fix BTG, chosen at the gate",
       "panel.cfg",
       {"gate_16l.txt", "company_route.txt", "click SMITHS_FMS 0\nrun 2f\ntype SMITHS_FMS 17000\nclick SMITHS_FMS 14",
        "run 2f\nclick SMITHS_FMS 68\nrun 2f", kArrivalR28lBtg, "takeoff.txt", "run 26m"},
       {{"BTG", 6000, 0, 300, false, true}}},
      {"the company route with the approach R28L from its last fix BTG, chosen in the climb",
       "panel.cfg",
       {"gate_16l.txt", "company_route.txt", "click SMITHS_FMS 0\nrun 2f\ntype SMITHS_FMS 17000\nclick SMITHS_FMS 14",
        "run 2f\nclick SMITHS_FMS 68\nrun 2f", "takeoff.txt", "run 3m", kArrivalR28lBtg, "run 23m"},
       {{"BTG", 6000, 0, 300, false, true}}},
      // Held at CARRO in the climb, the level lowered to 13,000 ft, then DIR INTC BTG about
      // 18 NM out, KPDX well off the new track: the way to go is now shorter than the descent,
      // so the TOD is behind and the descent begins at once.
      {"the approach R28L picked in cruise at 13,000 ft, then DIR INTC BTG near the TOD",
       "panel.cfg",
       then(r28l_then_direct_btg("run 264s"), {"run 4m"}),
       {{"BTG", 6000}}},
      // On LEGS with KOLSE active, 6000 then FL160 typed on the runway's row: the runway
      // still ends the approach, so nothing is climbed before it.
      {"the approach R28L and DIR INTC BTG, then 6000 and FL160 entered on RW28L",
       "panel.cfg",
       then(r28l_then_direct_btg("run 304s"),
            {"run 232s", legs_at("6000", 16), "run 64s",
             "click SMITHS_FMS 5\nrun 2f\ntype SMITHS_FMS FL160\nclick SMITHS_FMS 16\nrun 2f\nrun 68s\n"
             "click SMITHS_FMS 68\nrun 2f",
             "run 3m"}),
       {{"KOLSE", 3000}}},
      // Held at the active fix in the climb, an intercept course typed, then ALKI1 OLM picked
      // again; BTG is passed on its own after R28L and DIR INTC BTG turns back to it at 4,200
      // ft: from BTG the descent to KOLSE waits for no path down from the cruise level at BTG,
      // the first fix after the route's break.
      {"the approach R28L, BTG passed, then DIR INTC BTG back to it in the descent",
       "panel.cfg",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt",
        "r28l_btg_passed_dir_intc_btg.txt", "run 9m"},
       {{"KOLSE", 3000}}},
  };
  for (const Case& c : cases) fly_and_check_abeam(c);
}

// Leaving a hold or after a direct-to, VNAV chooses its target from the active waypoint
// again at once and descends on the path to the constraints ahead, not at the hold's level
// nor toward the waypoint aimed at before.
TEST(VnavFlows, TheTargetFollowsTheActiveWaypoint) {
  using Case = FlightCase;
  const std::string hold_at_fourt =
      "run 13m\nclick SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\n"
      "click SMITHS_FMS 68\nrun 2f";
  const std::string exit_hold = "click SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 24\nrun 2f\nclick SMITHS_FMS 68\nrun 2f";
  // Mission CDU: ARRIVALS, I10R (R1) via HELNS (R2), EXEC; LEGS DIR INTC HELNS.
  const std::string approach_i10r = "cdu ARR\ncdu R1\ncdu R2\ncdu EXEC";
  const auto dir_intc = [](const char* fix) {
    return std::string("cdu LEGS\ncdu DIR INTC\ncdu type ") + fix + "\ncdu L6\ncdu EXEC";
  };
  const std::string dir_intc_helns = dir_intc("HELNS"), dir_intc_carro = dir_intc("CARRO");
  const std::string& gns_direct_r1 = flight::kGnsxlsDirectR1;
  const std::string& gns_approach_i10r = flight::kGnsxlsApproachI10rHelns;
  // ARRIVALS, R28L (R2) via BTG (R2); LEGS DIR INTC on row `row` with the intercept course `crs` (R6).
  const std::string approach_r28l = "cdu ARR\ncdu R2\ncdu R2\ncdu EXEC";
  const auto intercept = [](const char* row, const char* crs) {
    return std::string("cdu LEGS\ncdu DIR INTC\ncdu type \ncdu ") + row + "\ncdu L6\ncdu type " + crs +
           "\ncdu R6\ncdu EXEC";
  };
  const Case cases[] = {
      {"EXIT HOLD at FOURT as the hold begins",
       "panel.cfg",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt", hold_at_fourt, "run 8m",
        exit_hold, "run 12m"},
       {{"HELNS", 7000}, {"GIMIC", 5000}, {"MARTY", 4000}, {"TOWNI", 2600}}},
      {"GNS-XLS DIRECT-TO HELNS in the descent toward FOURT",
       "gnsxls_panel.cfg",
       {"gate_16l.txt", "set frame_rate 18\nrun 2s", "gnsxls_route.txt", "set frame_rate 4", "takeoff.txt", "run 17m",
        "click GNSXLS 17\nrun 1f\nclick GNSXLS 8\nrun 1f\nclick GNSXLS 22\nrun 2f", "run 9m"},
       {{"HELNS", 7000}, {"GIMIC", 5000}, {"MARTY", 4000}, {"TOWNI", 2600}}},
      // RIVER, 20 NM on at 11,000 ft, needs more than the path's rate and its catch-up.
      {"GNS-XLS DIRECT-TO RIVER past four fixes in the descent toward FOURT",
       "gnsxls_panel.cfg",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt", "run 1161s",
        gns_direct_r1, "run 5m"},
       {{"RIVER", 1500}}},
      // Back to RIVER from short final at 1,450 ft, the approach put in again on the way
      // (the DIRECT record gone, RIVER is the record it was): its AT 1500 holds on the second
      // pass until abeam it, as on the first, the turn onto the final begun before it.
      {"GNS-XLS DIRECT-TO RIVER 0.5 NM past it on the final, the approach put in again",
       "gnsxls_panel.cfg",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt", "run 1514s",
        gns_direct_r1, "run 100s", gns_approach_i10r, "run 3m"},
       {{"RIVER", 1500}}},
      // The approach put in again keeps RIVER active after TOWNI, never flown: TOWNI's AT
      // 2600 holds nothing until abeam, and RIVER is met.
      {"GNS-XLS DIRECT-TO RIVER and the DIRECT record in the climb, the approach put in again 27 NM out",
       "gnsxls_panel.cfg",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt", "run 411s",
        gns_direct_r1, "run 69s", gns_direct_r1, "run 952s", gns_approach_i10r, "run 606s"},
       {{"RIVER", 1500, 0, 150}}},
      // The approach put in again with HELNS flown leaves a discontinuity before it, kept by
      // the direct-to: its leg across it is flown, and the descent begins on it, not at HELNS.
      {"mission CDU, the approach I10R via HELNS and DIR INTC HELNS in cruise, both again 70 NM out",
       "c17_panel.cfg",
       {"gate_16l.txt", "run 2s\ncdu PLANS\ncdu L1", "takeoff.txt", "run 9m", approach_i10r, "run 20s", dir_intc_helns,
        "run 20s", approach_i10r, "run 20s", dir_intc_helns, "run 20m"},
       {{"HELNS", 7000, 0, 150}, {"GIMIC", 5000}, {"MARTY", 4000}, {"TOWNI", 2600}}},
      // The same in the descent. HELNS's constraint holds until abeam it, the route break
      // before it left behind, as in cruise.
      {"mission CDU, the approach I10R via HELNS and DIR INTC HELNS in the descent, both again",
       "c17_panel.cfg",
       {"gate_16l.txt", "run 2s\ncdu PLANS\ncdu L1", "takeoff.txt", "run 228s", dir_intc_carro, "run 206s",
        dir_intc_carro, "run 682s", approach_i10r, "run 6s", dir_intc_helns, "run 35s", approach_i10r, "run 96s",
        dir_intc_helns, "run 15m"},
       {{"HELNS", 7000, 0, 150}, {"GIMIC", 5000}, {"MARTY", 4000}, {"TOWNI", 2600}}},
      // R28L via BTG in cruise, then DIR INTC KOLSE with INTC CRS 180 (L2, R6): the descent is
      // planned on the intercept course flown, not from BTG, a route break before it.
      {"mission CDU, the approach R28L via BTG in cruise, then DIR INTC KOLSE on an intercept course",
       "c17_panel.cfg",
       {"gate_16l.txt", "run 2s\ncdu PLANS\ncdu L1", "takeoff.txt", "run 280s", dir_intc("ALKIS"), "run 135s",
        dir_intc("MARTY"), "run 4s", approach_i10r, "run 2s", dir_intc_helns, "run 74s", approach_r28l, "run 117s",
        intercept("L2", "180"), "run 24m"},
       {{"KOLSE", 3000}}},
      // Likewise into RW28L on 160: off the final course nothing is flown below KOLSE's 3,000.
      {"mission CDU, the approach R28L via BTG in the descent, then DIR INTC RW28L on an intercept course",
       "c17_panel.cfg",
       {"gate_16l.txt", "run 2s\ncdu PLANS\ncdu L1", "takeoff.txt", "run 207s", dir_intc("UBG"), "run 243s",
        "cdu HOLD\ncdu type \ncdu L1\ncdu L6\ncdu EXEC", "run 536s", "cdu LEGS\ncdu type \ncdu DEL\ncdu L2\ncdu EXEC",
        "run 42s", intercept("L3", "200"), "run 340s", approach_i10r, "run 228s", dir_intc_helns, "run 145s",
        approach_r28l, "run 142s", intercept("L3", "160"), "run 15m"},
       {}},
      // The level taken at 11,100 ft in the descent, the approach put in and DIR INTC HELNS:
      // the descent speed limit holds below its altitude whatever planned the descent again.
      {"mission CDU, 11,100 ft entered in the descent, the approach I10R via HELNS, then DIR INTC HELNS",
       "c17_panel.cfg",
       {"gate_16l.txt", "run 2s\ncdu PLANS\ncdu L1", "takeoff.txt", "run 77s", dir_intc("GIMIC"), "run 1081s",
        "cdu LEGS\ncdu type 11100\ncdu R2\ncdu EXEC", "run 14s", approach_i10r, "run 66s", dir_intc_helns, "run 10m"},
       {{"GIMIC", 5000}, {"MARTY", 4000}, {"TOWNI", 2600}},
       "", "", "",
       {{flight::Rule::Constraint, "known: DIR INTC HELNS 3.8 NM out at 11,100 ft, steeper than VNAV's steepest descent"}}},
  };
  for (const Case& c : cases) fly_and_check_abeam(c);
}

namespace {

double highest_from(const std::vector<TrackRow>& rows, double t) {
  double highest = -1e9;
  for (const TrackRow& r : rows)
    if (r.t >= t) highest = std::max(highest, r.alt_ft);
  return highest;
}

// The lowest height above the ground flown with VNAV engaged once the climb passed
// 2,000 ft.
double lowest_vnav_height(const std::vector<TrackRow>& rows) {
  double lowest = 1e9;
  bool airborne = false;
  for (const TrackRow& r : rows) {
    airborne = airborne || r.alt_ft > 2000.0;
    if (airborne && r.vnav == 1) lowest = std::min(lowest, r.alt_ft - kGround);
  }
  return lowest;
}

}  // namespace

// Never a VNAV descent toward the ground: a new destination in the descent keeps the fix
// being flown and the level at the discontinuity after it; in the climb or cruise, or the
// discontinuity after DUBYA left open, nothing beyond the route break is aimed at: the climb
// goes on to the cruise level and VNAV keeps its level once LNAV drops at the break; the
// route's end leaves the pilot's go-around altitude alone, and the missed approach climbs to
// its constraint and never descends toward the airport after it; a go-around from the
// approach speed climbs at the least climb speed once sped up. Low down, a route's end with
// no approach that needs less than the least descent rate is waited for at the level, not
// descended to at that rate onto the floor far out.
TEST(VnavFlows, VnavNeverDescendsTowardTheGround) {
  const std::vector<std::string> route = {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt",
                                          "takeoff.txt"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = route;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const std::string go_around = "set ap_altitude 4000\nset ap_vs 1500";
  const std::string direct_btg =
      "click SMITHS_FMS 5\nrun 2f\ntype SMITHS_FMS BTG\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 68\nrun 2f\n"
      "click LNAV 0\nrun 2f\nclick VNAV 0\nrun 2f";
  struct Case {
    const char* name;
    std::vector<std::string> script;
    double from_t;      // simulated seconds from which the next two hold
    double at_least;    // the lowest altitude flown from then on
    double reaches;     // the altitude reached from then on, 0 none
    double vnav_height;  // the lowest height above the ground with VNAV engaged (on the
                         // approach: the glide path where the route ends, about 3 NM out)
    const char* abeam;  // a fix crossed abeam at `abeam_alt`, or null
    double abeam_alt;
    double pilot_alt = 0;  // from `from_t` on no altitude below it nor a descending V/S is sent; 0 none
    bool level_without_lnav = false;  // VNAV keeps the altitude it had when LNAV went off
    const char* panel = "panel.cfg";
    // From `from_t` on, with VNAV engaged 10 NM or more from KPDX, never below a path this
    // steep down to it (straight, at most as long as the way flown) nor below the level flown
    // at `from_t`, whichever is lower; 0 none.
    double path_ft_per_nm = 0.0;
    std::vector<flight::Aside> aside = {};
    // With VNAV engaged, climbing for more than 20 s (the time to speed up), never slower
    // than this; 0 none.
    double climb_least_kt = 0.0;
  };
  // DIRECT-TO DUBYA, 20 NM behind, with BTG active just after the TOD: MCU DIRTO, Smiths LEGS.
  const std::vector<std::string> mcu_route = {"gate_16l.txt", "click MCU 2\nrun 2f\nclick MCU 17\nrun 3f",
                                              "takeoff.txt"};
  const std::string mcu_dirto_dubya =
      "click MCU 4\nclick MCU 12\nkey D\nkey U\nkey B\nkey Y\nkey A\nrun 2f\nclick MCU 12\nclick MCU 17\nrun 2f";
  const std::string legs_direct_dubya =
      "click SMITHS_FMS 5\nrun 2f\ntype SMITHS_FMS DUBYA\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 68\nrun 2f";
  const std::string mcu_dirto_marty =
      "click MCU 4\nclick MCU 12\nkey M\nkey A\nkey R\nkey T\nkey Y\nrun 2f\nclick MCU 12\nclick MCU 17\nrun 2f";
  // HOLD at the third fix (RW28L after DIR INTC BTG), 086/R, EXEC.
  const std::string hold_rw28l = "click SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 17\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\n"
                                 "type SMITHS_FMS 086/R\nclick SMITHS_FMS 17\nrun 2f\nclick SMITHS_FMS 68\nrun 2f";
  auto mcu = [&](std::vector<std::string> more) {
    std::vector<std::string> all = mcu_route;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const Case cases[] = {
      {"KTTD as the new destination while FOURT is flown",
       with({"run 13m\nclick SMITHS_FMS 1\nrun 2f\ntype SMITHS_FMS KTTD\nclick SMITHS_FMS 14\nrun 2f\n"
             "click SMITHS_FMS 68\nrun 2f",
             "run 12m"}),
       960, 10700, 0, 1400, "FOURT", 11000},
      {"a go-around with the autopilot at the route's end",
       with({"run 1585s", go_around, "run 150s"}), 1790, 1000, 3900, 900, nullptr, 0},
      {"a direct-to BTG into the missed approach, then on to KPDX",
       with({"run 1585s", go_around, "run 40s", direct_btg, "run 10m"}), 1960, 3700, 0, 900, "BTG",
       4000},
      {"a go-around on final 2.2 NM before RIVER", with({"run 1468s", go_around + "\nset ap_airspeed 200", "run 150s"}),
       1653, 1500, 3900, 900, nullptr, 0, 4000, false, "panel.cfg", 0.0,
       {{flight::Rule::Constraint, "on purpose: the pilot's go-around climbs over RIVER"},
        {flight::Rule::Speed, "on purpose: the pilot's 200 kt in the go-around"}}},
      {"a go-around on final 2.2 NM before RIVER at the approach speed", with({"run 1468s", go_around, "run 150s"}),
       1653, 1500, 3900, 900, nullptr, 0, 4000, false, "panel.cfg", 0.0,
       {{flight::Rule::Constraint, "on purpose: the pilot's go-around climbs over RIVER"},
        {flight::Rule::Speed, "the go-around begins at the approach speed, below the climb's least"}},
       205.0},
      {"KTTD as the new destination in the climb, CARRO active at 7,900 ft",
       with({"run 400s", kNewDestinationKttd, "run 15m"}), 410, 7800, 20000, 1400, "CARRO", 10000, 0, true},
      {"KTTD as the new destination at 11,000 ft, DUBYA 6.7 NM ahead",
       with({"run 700s", kNewDestinationKttd, "run 15m"}), 880, 10900, 0, 1400, nullptr, 0, 0, true},
      {"100A entered on BTG in cruise at 17,000 ft on the company route", company({"run 630s", legs_at("1", 16), "run 20m"}),
       800, 1300, 0, 1300, "DUBYA", 17000},
      {"100A entered on BTG in the descent on the company route", company({"run 990s", legs_at("1", 14), "run 12m"}),
       1160, 1300, 0, 1300, nullptr, 0},
      {"the discontinuity after DUBYA left open",
       {"gate_16l.txt", "procedures_route.txt", "exec.txt", "takeoff.txt", "run 30m"}, 900, 23800, 23900, 1400,
       nullptr, 0, 0, true},
      {"MCU DIRTO DUBYA after the TOD", mcu({"run 892s", mcu_dirto_dubya, "run 15m"}), 1062, 4000, 0, 1400, nullptr,
       0, 0, false, "mcu_panel.cfg", 250},
      {"Smiths LEGS DUBYA direct after the TOD", company({"run 900s", legs_direct_dubya, "run 15m"}), 1072, 5000, 0,
       1400, nullptr, 0, 0, false, "panel.cfg", 250},
      // Away from the final the level is kept: a hold at the runway lies along the final over
      // its fix, and MARTY flown to from a hold at KPDX (no approach) lies 10 NM out.
      {"Smiths HOLD at RW28L, the approach's runway, 086/R", then(r28l_then_direct_btg("run 304s"),
       {"run 100s", hold_rw28l, "run 20m"}), 2000, 1900, 2900, 1500, nullptr, 0},
      {"MCU HOLD at KPDX (no approach), then DIRTO MARTY from the hold",
       mcu({"run 1400s", "click MCU 5\nrun 2f", "run 300s", mcu_dirto_marty, "run 10m"}), 1700, 1100, 0, 1000,
       nullptr, 0, 0, false, "mcu_panel.cfg"},
      {"MCU Cross BTG At 2,000 ft, KPDX (no approach) 14 NM on", mcu({"run 830s", mcu_cross_at(0, 2), "run 15m"}), 1500,
       1100, 0, 1000, "BTG", 2000, 0, false, "mcu_panel.cfg", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f(c.panel);
    f.set_aside(c.aside);
    ASSERT_TRUE(f.fly(c.script)) << f.error;
    const auto& rows = f.rows();
    EXPECT_GE(lowest_from(rows, c.from_t), c.at_least);
    if (c.reaches > 0) {
      EXPECT_GE(highest_from(rows, c.from_t), c.reaches);
    }
    EXPECT_GE(lowest_vnav_height(rows), c.vnav_height);
    if (c.abeam) {
      EXPECT_NEAR(abeam_altitude(rows, c.abeam), c.abeam_alt, 300.0);
    }
    for (const simhost::Record& r : f.host.records())
      if (c.pilot_alt > 0 && r.kind == simhost::RecordKind::KeyEvent && r.sim_seconds >= c.from_t &&
          (r.id == KEY_AP_ALTITUDE_SET || r.id == KEY_AP_VS_SET)) {
        EXPECT_GE(r.param, r.id == KEY_AP_VS_SET ? 0 : int32_t(c.pilot_alt)) << r.id << " at " << r.sim_seconds << " s";
      }
    EXPECT_FALSE(std::any_of(rows.begin(), rows.end(), [](const TrackRow& r) { return r.active == "DISCO"; }));
    if (c.path_ft_per_nm > 0) {
      auto at = std::find_if(rows.begin(), rows.end(), [&](const TrackRow& r) { return r.t >= c.from_t; });
      ASSERT_NE(at, rows.end());
      auto out = [](const TrackRow& r) { return nm(r.lat, r.lon, flight::kKpdxLat, flight::kKpdxLon); };
      auto low = std::find_if(at, rows.end(), [&](const TrackRow& r) {
        return r.vnav == 1 && out(r) >= 10.0 && r.alt_ft < std::min(at->alt_ft, out(r) * c.path_ft_per_nm) - 100.0;
      });
      if (low != rows.end()) ADD_FAILURE() << "below the path: " << low->alt_ft << " ft " << out(*low) << " NM from KPDX";
    }
    if (c.climb_least_kt > 0) {
      double climbing_for = 0.0;
      for (size_t k = 1; k < rows.size(); ++k) {
        const bool climbing = rows[k].vnav == 1 && rows[k].vs_fpm > 300.0;
        climbing_for = climbing ? climbing_for + (rows[k].t - rows[k - 1].t) : 0.0;
        if (climbing_for > 20.0 && rows[k].ias_kt < c.climb_least_kt) {
          ADD_FAILURE() << rows[k].ias_kt << " kt climbing at " << rows[k].alt_ft << " ft, t " << rows[k].t << " s";
          break;
        }
      }
    }
    if (c.level_without_lnav) {
      auto off = std::find_if(rows.begin(), rows.end(),
                              [](const TrackRow& r) { return r.vnav == 1 && r.lnav == 0 && r.alt_ft > 2000.0; });
      EXPECT_NE(off, rows.end()) << "LNAV never went off";
      double moved = 0.0;
      for (auto r = off; r != rows.end(); ++r)
        if (r->vnav == 1 && r->lnav == 0) moved = std::max(moved, std::fabs(r->alt_ft - off->alt_ft));
      EXPECT_LE(moved, 300.0) << "from " << (off != rows.end() ? off->alt_ft : 0.0) << " ft with LNAV off";
    }
  }
}

// In a steady hold the autopilot is commanded only when a value changes: no altitude,
// vertical speed or speed sent lap after lap at the fix.
TEST(VnavFlows, ASteadyHoldSendsNoCommandLapAfterLap) {
  Flight f("panel.cfg");
  ASSERT_TRUE(f.fly({"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt",
                     "run 13m\nclick SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 23\nrun 2f",
                     "click SMITHS_FMS 68\nrun 2f\nrun 15m"}))
      << f.error;
  // The hold is entered at FOURT a little before 1,450 s; laps from 1,500 s on.
  ASSERT_EQ(f.rows().back().active, "FOURT");
  const double from = 1500.0, to = f.rows().back().t;
  ASSERT_GT(to - from, 5 * 60.0);
  struct Command {
    const char* name;
    int32_t id;
  };
  const Command commands[] = {
      {"altitude", KEY_AP_ALTITUDE_SET}, {"vertical speed", KEY_AP_VS_SET}, {"speed", KEY_AP_AIRSPEED_SET}};
  for (const Command& c : commands) {
    int sent = 0;
    for (const simhost::Record& r : f.host.records())
      sent += r.kind == simhost::RecordKind::KeyEvent && r.id == c.id && r.sim_seconds > from && r.sim_seconds < to;
    EXPECT_LE(sent / ((to - from) / 60.0), 1.0) << c.name << ": " << sent;
  }
}

// A cruise level entered on the GNS-XLS VNAV DATA page in flight is flown: lowered below
// the aircraft in the climb toward FL200, the aircraft descends to it and meets the
// arrival's constraints (and DUBYA's 17,000 caps the climb before). An approach put in
// the plan in the climb leaves the level the profile can reach after DUBYA flown.
TEST(VnavFlows, ACruiseLevelEnteredInFlightIsFlown) {
  const std::string vnav_data_12000 =
      "click GNSXLS 1\nrun 1f\nclick GNSXLS 9\nrun 1f\nclick GNSXLS 22\nrun 1f\nclick GNSXLS 11\nrun 1f\n"
      "type GNSXLS 12000\nrun 1f\nclick GNSXLS 22\nrun 1f";
  // FPL's approach row: I10R (L3), its transition HELNS (L3), ENTER.
  const std::string approach =
      "click GNSXLS 9\nrun 1f\nclick GNSXLS 9\nrun 1f\nclick GNSXLS 22\nrun 2f\nclick GNSXLS 7\nrun 1f\n"
      "click GNSXLS 22\nrun 1f\nclick GNSXLS 7\nrun 1f\nclick GNSXLS 22\nrun 1f\nclick GNSXLS 22\nrun 2f\n";
  std::string route_without_approach = flight::part_text("gnsxls_route.txt");
  const size_t at = route_without_approach.find(approach);
  ASSERT_NE(at, std::string::npos);
  route_without_approach.erase(at, approach.size());
  struct Case {
    const char* name;
    std::vector<std::string> script;
    std::vector<Constraint> constraints;
    double highest = 0.0;  // the least of the highest altitude flown
    std::vector<flight::Aside> aside = {};
  };
  const std::vector<Constraint> arrival = {{"DUBYA", 17000}, {"FOURT", 11000}, {"HELNS", 7000}};
  // The unit takes a key a frame: its route is entered at 18 frames a second.
  const Case cases[] = {
      {"GNS-XLS, 12,000 ft entered at 18,400 ft",
       {"gate_16l.txt", "set frame_rate 18\nrun 2s", "gnsxls_route.txt", "set frame_rate 4", "takeoff.txt", "run 14m",
        vnav_data_12000, "run 11m"},
       {{"DUBYA", 17000}, {"FOURT", 11000}, {"HELNS", 7000}, {"GIMIC", 5000}, {"MARTY", 4000}, {"TOWNI", 2600}}},
      {"GNS-XLS, the approach put in at 8,300 ft with CARRO active",
       {"gate_16l.txt", "set frame_rate 18\nrun 2s", route_without_approach, "set frame_rate 4", "takeoff.txt", "run 4m",
        "set frame_rate 18\nclick GNSXLS 0\nrun 1f\nclick GNSXLS 2\nrun 1f\n" + approach + "set frame_rate 4",
        "run 21m"},
       arrival,
       19000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f("gnsxls_panel.cfg");
    f.set_aside(c.aside);
    ASSERT_TRUE(f.fly(c.script)) << f.error;
    for (const Constraint& k : c.constraints) {
      EXPECT_NEAR(abeam_altitude(f.rows(), k.ident), k.alt, 300.0) << k.ident;
      if (const TrackRow* r = flight::abeam_row(f.rows(), k.ident); r && k.ias > 0.0) {
        EXPECT_NEAR(r->ias_kt, k.ias, 5.0) << k.ident;
      }
    }
    double highest = 0.0;
    for (const TrackRow& r : f.rows()) highest = std::max(highest, r.alt_ft);
    EXPECT_GE(highest, c.highest);
    EXPECT_GE(lowest_vnav_height_before_faf(f.rows()), 1400.0);
  }
}

// ---- edits, activations and discontinuities in flight ----

namespace {

// The texts `gauge` last drew, the scenario part `keys` run with the drawing recorded.
std::vector<std::string> drawn_texts(Flight& f, const char* gauge, const std::string& keys) {
  f.host.set_draw_recording(true);
  EXPECT_TRUE(f.fly({keys})) << f.error;
  std::vector<std::string> texts;
  if (const simhost::PlacedGauge* g = f.host.find_gauge(gauge))
    for (const auto& img : g->images)
      if (img) simhost::draw_recording_texts(img.get(), &texts);
  f.host.set_draw_recording(false);
  return texts;
}

bool drawn(const std::vector<std::string>& texts, const std::string& want) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(want) != std::string::npos; });
}

}  // namespace

// A fix typed into the arrival and deleted again, or a fix of the arrival deleted, on the
// GNS-XLS in the climb with LNAV and VNAV engaged: the arrival's published altitudes are
// still met abeam their fixes, and VNAV 1 aims at FOURT's 11,000 on the way down.
TEST(VnavFlows, PublishedConstraintsOutliveAnEditOfTheArrival) {
  const std::string insert_ubg_before_fourt =  // FPL, L4 (FOURT, row 6), UBG, ENTER, ENTER
      "click GNSXLS 2\nrun 1f\nclick GNSXLS 8\nrun 1f\ntype GNSXLS UBG\nrun 1f\nclick GNSXLS 22\nrun 1f\n"
      "click GNSXLS 22\nrun 1f";
  const std::string delete_row_6 =  // NAV, FPL, L4, CLR, ENTER
      "click GNSXLS 0\nrun 1f\nclick GNSXLS 2\nrun 1f\nclick GNSXLS 8\nrun 1f\nclick GNSXLS 46\nrun 1f\n"
      "click GNSXLS 22\nrun 1f";
  const std::string delete_arrival_olm =  // FPL, L3 (the arrival's OLM, row 4), CLR, ENTER
      "click GNSXLS 2\nrun 1f\nclick GNSXLS 7\nrun 1f\nclick GNSXLS 46\nrun 1f\nclick GNSXLS 22\nrun 1f";
  // VNAV twice: with a row still open the first press shows the blank page.
  const std::string vnav_page = "click GNSXLS 1\nrun 1f\nclick GNSXLS 1\nrun 1f";
  struct Case {
    const char* name;
    std::vector<std::string> edit;
  };
  const Case cases[] = {
      {"UBG typed before FOURT and deleted again", {insert_ubg_before_fourt, delete_row_6}},
      {"the arrival's OLM deleted", {delete_arrival_olm}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f("gnsxls_panel.cfg");
    std::vector<std::string> script = {"gate_16l.txt", "set frame_rate 18\nrun 2s", "gnsxls_route.txt",
                                       "set frame_rate 4", "takeoff.txt", "run 1m"};
    script.insert(script.end(), c.edit.begin(), c.edit.end());
    script.insert(script.end(), {vnav_page, "run 17m"});
    ASSERT_TRUE(f.fly(script)) << f.error;
    ASSERT_EQ(f.rows().back().active, "FOURT");
    const std::vector<std::string> vnav1 = drawn_texts(f, "GNSXLS");
    EXPECT_TRUE(drawn(vnav1, "TO FOURT") && drawn(vnav1, "11000"));
    ASSERT_TRUE(f.fly({"run 3m"})) << f.error;
    for (const Constraint& k : {Constraint{"DUBYA", 17000}, Constraint{"FOURT", 11000}})
      EXPECT_NEAR(abeam_altitude(f.rows(), k.ident), k.alt, 300.0) << k.ident;
    EXPECT_GE(lowest_vnav_height_before_faf(f.rows()), 1400.0);
  }
}

// A later fix made active on the MCU's LEGS page (NEXT to it, ENTER) is aimed at from the
// next step: in the climb the level beyond CARRO's 10,000 is climbed to, in the descent
// toward FOURT the arrival's constraints after the new fix are met abeam.
TEST(VnavFlows, AFixActivatedOnTheMcuLegsPageChoosesTheTarget) {
  const std::string legs_next_enter = "click MCU 7\nrun 2f\nclick MCU 11\nrun 1f\nclick MCU 17\nrun 2f\nclick MCU 1\nrun 2f";
  const std::string legs_next_next_enter =
      "click MCU 7\nrun 2f\nclick MCU 11\nrun 1f\nclick MCU 11\nrun 1f\nclick MCU 17\nrun 2f\nclick MCU 1\nrun 2f";
  const FlightCase cases[] = {
      {"DUBYA activated in the climb toward CARRO",
       "mcu_panel.cfg",
       {"gate_16l.txt", "click MCU 2\nrun 2f\nclick MCU 17\nrun 3f", "takeoff.txt", "run 1m", legs_next_next_enter,
        "run 12m"},
       {{"DUBYA", 17000}}},
      {"HELNS activated in the descent toward FOURT",
       "smiths_mcu_panel.cfg",
       {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt", "run 13m",
        legs_next_enter, "run 13m"},
       {{"HELNS", 7000}, {"GIMIC", 5000}, {"MARTY", 4000}, {"TOWNI", 2600}}},
  };
  for (const FlightCase& c : cases) fly_and_check_abeam(c);
}

// A discontinuity made active on the MCU (LEGS: NEXT to it and ENTER; NAV: NEXT onto it)
// with the discontinuity after DUBYA left open: LNAV drops, VNAV keeps the level it had,
// and nothing is measured to the discontinuity: no distance or course on the MCU's pages,
// the distance to it and the route to go not counted to 0N 0E.
TEST(VnavFlows, NothingIsMeasuredToAnActiveDiscontinuity) {
  struct Case {
    const char* name;
    std::string to_disco;
  };
  const Case cases[] = {
      {"MCU LEGS, ENTER on the discontinuity", "click MCU 7\nrun 2f\nclick MCU 11\nrun 1f\nclick MCU 17\nrun 2f"},
      {"MCU NAV, NEXT onto the discontinuity", "click MCU 1\nrun 2f\nclick MCU 11\nrun 2f"},
  };
  auto has_digit = [](const std::string& t) {
    return std::any_of(t.begin(), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f("smiths_mcu_panel.cfg");
    ASSERT_TRUE(f.fly({"gate_16l.txt", "procedures_route.txt", "exec.txt", "takeoff.txt", "run 12m"})) << f.error;
    ASSERT_EQ(f.rows().back().active, "DUBYA");
    const double level = f.rows().back().alt_ft, from = f.rows().back().t;
    ASSERT_TRUE(f.fly({c.to_disco, "click MCU 1\nrun 2f", "run 2m"})) << f.error;
    ASSERT_EQ(f.rows().back().active, "DISCO");
    EXPECT_EQ(f.rows().back().lnav, 0);
    EXPECT_NEAR(lowest_from(f.rows(), from), level, 300.0);
    EXPECT_NEAR(highest_from(f.rows(), from), level, 300.0);
    EXPECT_EQ(dist_to_active_wpt, 0.0);
    EXPECT_LT(route_distance_to_go, 150.0);
    const std::vector<std::string> nav = drawn_texts(f, "MCU", "click MCU 1\nrun 2f");
    EXPECT_TRUE(drawn(nav, "DIST:") && !drawn(nav, "DIST: "));
    const std::vector<std::string> legs = drawn_texts(f, "MCU", "click MCU 7\nrun 2f");
    ASSERT_TRUE(drawn(legs, "DISCO") && drawn(legs, "FOURT"));
    for (const std::string& t : legs)
      if (t.rfind("DISCO", 0) == 0 || t.rfind("FOURT", 0) == 0) {
        EXPECT_FALSE(has_digit(t)) << t;
      }
  }
}

namespace {

// The altitude the MCU's LEGS page shows beside each listed fix ("" none), LEGS pressed.
std::map<std::string, std::string> mcu_legs_altitudes(Flight& f) {
  f.host.set_draw_recording(true);
  EXPECT_TRUE(f.fly({"click MCU 7\nrun 2f"})) << f.error;
  std::map<std::string, std::string> out;
  const simhost::PlacedGauge* g = f.host.find_gauge("MCU");
  const std::vector<GfxTextItem> items =
      g && g->drawn_image() ? gfx_recording_of(g->drawn_image())->text_items() : std::vector<GfxTextItem>{};
  f.host.set_draw_recording(false);
  for (const GfxTextItem& fix : items) {
    if (fix.world.x != 0.0 || fix.text.size() < 3 || fix.text[0] < 'A' || fix.text[0] > 'Z') continue;
    std::string& alt = out[fix.text.substr(0, fix.text.find(' '))];
    for (const GfxTextItem& a : items)
      if (a.world.y == fix.world.y && a.world.x == 155.0) alt = a.text.substr(a.text.find_first_not_of(' '));
  }
  return out;
}

}  // namespace

// A crossing altitude entered on the MCU ("Cross BTG At 8000": LEGS, NEXT to the fix,
// LEGS-ALT, the arrows, ENTER) in cruise is flown and shown on LEGS beside its fix, and an
// earlier one entered after it is shown too, each the altitude flown abeam its fix.
TEST(VnavFlows, TheMcuLegsPageShowsTheCrossingAltitudeFlown) {
  const struct {
    const char* name;
    std::vector<std::string> entries;
    std::vector<Constraint> shown;
  } cases[] = {
      {"BTG at 8,000 ft", {mcu_cross_at(1, 8)}, {{"BTG", 8000}}},
      {"BTG at 8,000 ft, then DUBYA at 15,000 ft", {mcu_cross_at(1, 8), "run 30s", mcu_cross_at(0, 15)},
       {{"DUBYA", 15000}, {"BTG", 8000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Flight f("mcu_panel.cfg");
    ASSERT_TRUE(f.fly({"gate_16l.txt", "click MCU 2\nrun 2f\nclick MCU 17\nrun 3f", "takeoff.txt", "run 600s"}))
        << f.error;
    ASSERT_EQ(f.rows().back().active, "DUBYA");
    ASSERT_TRUE(f.fly(c.entries)) << f.error;
    ASSERT_TRUE(f.fly({"run 1m"})) << f.error;
    const std::map<std::string, std::string> legs = mcu_legs_altitudes(f);
    for (const Constraint& k : c.shown) {
      auto row = legs.find(k.ident);
      ASSERT_NE(row, legs.end()) << k.ident;
      EXPECT_EQ(row->second, std::to_string(static_cast<int>(k.alt))) << k.ident;
    }
    ASSERT_TRUE(f.fly({"run 12m"})) << f.error;
    for (const Constraint& k : c.shown) EXPECT_NEAR(abeam_altitude(f.rows(), k.ident), k.alt, 300.0) << k.ident;
  }
}
