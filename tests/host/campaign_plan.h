// The random pilot of a seed: a unit and its panel, a route flown from the gate on KSEA 16L,
// and one to six actions at random moments of the climb, cruise, descent and approach,
// each a part of the scenario as the tests' flights write them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/host/flight_rules.h"
#include "tests/host/gnsxls_keys.h"

namespace campaign {

// Minutes after the take-off part each phase spans on the sample routes; an action at the
// gate is flown before the take-off.
enum Phase { Climb, Cruise, Descent, Approach, Gate };
constexpr double kPhaseFrom[] = {1.5, 9.0, 15.0, 24.0}, kPhaseTo[] = {9.0, 15.0, 24.0, 29.0};
constexpr double kFlownMinutes = 36.0;  // after the take-off: the runway and a few minutes on
constexpr const char* kPhaseName[] = {"climb", "cruise", "descent", "approach", "gate"};

struct Action {
  std::string kind;    // counted by the campaign's summary
  std::string detail;  // its figures
  std::string script;
  std::vector<int> phases = {};  // the phases a pilot flies it in (empty: any but the gate)
  bool direct = false;  // a direct-to, whose fix the approach may change
};

using Pick = std::mt19937;

inline int roll(Pick& g, int n) { return std::uniform_int_distribution<int>(0, n - 1)(g); }

template <typename T>
const T& one_of(Pick& g, const std::vector<T>& v) {
  return v[static_cast<size_t>(roll(g, static_cast<int>(v.size())))];
}

inline std::string smiths(const std::string& keys) { return keys; }
inline std::string exec() { return "click SMITHS_FMS 68\nrun 2f"; }
inline std::string wait(Pick& g, int least_s, int most_s) {
  return "run " + std::to_string(least_s + roll(g, most_s - least_s + 1)) + "s";
}

// The mission CDU's actions, pressed on its test keypad between scenario parts: a line
// "cdu KEY" is a keypad key (L1..R6, LEGS, DIR INTC, HOLD, DEL, PLANS, ...), "cdu type TEXT"
// the scratchpad cleared and TEXT typed, "cdu EXEC" the EXEC key, "cdu ARR" the destination's
// ARRIVALS with its lists built afresh (the keys are campaign_flight's to press).
inline std::string cdu(const std::vector<std::string>& keys) {
  std::string s;
  for (const std::string& k : keys) s += (s.empty() ? "cdu " : "\ncdu ") + k;
  return s;
}
// A direct-to FIX: the lines
//   direct PHASE FIX
//   direct end
// stand for it, PHASE written in as for a LEGS entry. The flight presses the unit's keys (direct_keys) for the first fix, from FIX
// on along the plan flown, whose altitudes the aircraft can still make (see
// steepest_from); for FIX itself where it is not on the plan; for none (their waits
// kept) where no fix will do. No pilot goes direct to a fix 4 NM ahead 5,000 ft below, or
// to one above the aircraft in the descent.
inline std::string direct_block(const std::string& fix) { return "direct @ " + fix + "\ndirect end"; }

// A direct-to FIX on each unit's keys: the Smiths DIR INTC with the fix typed, L6, EXEC; the
// MCU DIRTO with the fix typed on its line, ENTER; the mission CDU's LEGS DIR INTC on its
// test keypad.
inline std::string direct_keys(const std::string& unit, const std::string& fix) {
  if (unit == "MCU") {
    std::string typed;
    for (char c : fix) typed += std::string("key ") + c + "\n";
    return "click MCU 4\nclick MCU 12\n" + typed + "run 2f\nclick MCU 12\nclick MCU 17\nrun 2f";
  }
  if (unit == "mission CDU") return cdu({"LEGS", "DIR INTC", "type " + fix, "L6", "EXEC"});
  return "type SMITHS_FMS " + fix + "\nclick SMITHS_FMS 6\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\n" + exec();
}

// In the approach a pilot goes direct to a fix about the destination, not one up the route.
const std::vector<std::string> kNearDestination = {"BTG", "GIMIC", "MARTY", "TOWNI", "KTTD"};

// LEGS altitudes of 6,000 to FL150 are typed before the approach: on final, with the fixes
// ahead at 1,500 to 4,000 ft, they ask for a climb no pilot would.
const std::vector<int> kEntryPhases = {Climb, Cruise, Descent};

// A go-around is flown from an approach, or after it: the lines between these two are not
// flown (their waits kept) where the flight finds the aircraft both farther than kApproachNm
// from the destination and higher than kApproachFt above its ground (at FL230 after a new
// destination's discontinuity, say): no pilot goes around there.
constexpr const char* kOnApproachOnly = "only near the destination";
constexpr double kApproachNm = 15.0, kApproachFt = 5000.0;

// An approach put in, or put in again, where its first constraint (HELNS 7,000 ft, BTG
// 6,000) is above the aircraft, 4,000 ft on the company route's end, say, asks a climb in
// the descent no pilot would: the lines between "only above FT" and "only end" are flown
// where the aircraft is no lower than FT less 300 ft (their waits kept otherwise).
constexpr const char* kOnlyAbove = "only above ";
inline std::string only_above(int ft, const std::string& lines) {
  return kOnlyAbove + std::to_string(ft) + "\n" + lines + "\nonly end";
}

// A LEGS entry is typed as the pilot means it only where its altitude agrees with the
// constraints about the fix on its row, which only the flight knows: the lines
//   legs PHASE ROW ENTRY
//   ...the keys that enter it...
//   legs end
// stand for it, PHASE written in when the action's phase is drawn. The flight types ENTRY
// with its altitude brought within what agrees (or the entry's own when it does); when no
// altitude agrees, or no fix is on the row, it presses none of the keys (their waits kept).
inline std::string legs_entry(const std::string& row, const std::string& entry, const std::string& keys) {
  return "legs @ " + row + " " + entry + "\n" + keys + "\nlegs end";
}

// The altitudes an AT OR ABOVE entered at `rec` of `plan` may take, the aircraft flying
// `from` (the active record) in `phase`, at `aircraft_ft`, with the cruise level
// `cruise_ft` (0 none). Never above the fix's own AT (the chart's), the cruise level, nor
// what can be flown down from to the constraints after it (steepest_ceiling). In
// the climb it is no lower than the constraints before it and no higher than an AT of the
// departure after it; otherwise no higher than an AT before it (nor than the aircraft, from
// the descent on) and no lower than any constraint after it, up to the runway. lo > hi:
// none agrees.
struct Agreeing {
  double lo = 0.0, hi = 1e9;
};

// The steepest descent a pilot asks of VNAV: its greatest rate, 3,000 ft/min, at 300 kt over
// the ground. An altitude wanted at a fix that needs more from the aircraft or from the fix
// before it is one no pilot asks for.
constexpr double kSteepestFtPerNm = 600.0;

// The altitude from which that descent comes down to `ft` in `nm`: above the speed limit's
// 10,000 ft the descent speed, 280 kt, is more than 300 kt over the ground (its true airspeed
// 2 % more a thousand feet), and the same rate comes down less a NM, about 410 ft at FL280.
inline double steepest_from(double ft, double nm) {
  constexpr double kStepNm = 0.5, kRateFpm = 3000.0, kLimitFt = 10000.0, kDescentIas = 280.0;
  for (double left = nm; left > 0.0; left -= kStepNm) {
    const double tas = kDescentIas * (1.0 + 0.02 * ft / 1000.0);
    const double per_nm = ft < kLimitFt ? kSteepestFtPerNm : std::min(kSteepestFtPerNm, kRateFpm * 60.0 / tas);
    ft += per_nm * std::min(kStepNm, left);
  }
  return ft;
}

// The highest altitude at (lat, lon) from which flying `plan` from record `first` on, at
// the steepest descent, meets every altitude constraint on the way and the runway or airport
// ending it; 1e9 where nothing binds.
inline double steepest_ceiling(const std::vector<flight::PlanFix>& plan, int first, double lat, double lon) {
  using flight::rules_detail::altitude_kind;
  double nm = 0.0, hi = 1e9;
  for (int k = std::max(first, 0); k < static_cast<int>(plan.size()); ++k) {
    const flight::PlanFix& f = plan[k];
    if (flight::rules_detail::route_break(f)) continue;
    nm += flight::rules_detail::nm_between(lat, lon, f.lat, f.lon);
    lat = f.lat, lon = f.lon;
    const bool end = f.type == "RWY" || f.type == "APT";
    if (end || altitude_kind(f) != 0) hi = std::min(hi, steepest_from(std::max(f.alt, 0.0), nm));
    if (end) break;
  }
  return hi;
}
inline Agreeing agreeing_altitudes(const std::vector<flight::PlanFix>& plan, int from, int rec, int phase,
                                   double aircraft_ft, double cruise_ft) {
  using flight::rules_detail::altitude_kind;
  Agreeing a;
  if (cruise_ft > 0.0) a.hi = cruise_ft;
  if (phase == Descent || phase == Approach) a.hi = std::min(a.hi, aircraft_ft);
  const int n = static_cast<int>(plan.size());
  for (int k = std::max(from, 0); k < rec && k < n; ++k) {
    const int kind = altitude_kind(plan[k]);
    if (phase == Climb && kind != 0) a.lo = std::max(a.lo, plan[k].alt);
    if (phase != Climb && kind == 1) a.hi = std::min(a.hi, plan[k].alt);
  }
  if (rec >= 0 && rec < n && altitude_kind(plan[rec]) == 1) a.hi = std::min(a.hi, plan[rec].alt);
  for (int k = rec + 1; k < n && plan[k - 1].type != "RWY"; ++k) {
    const int kind = altitude_kind(plan[k]);
    if (phase == Climb && kind == 1 && plan[k].segment == "SID") a.hi = std::min(a.hi, plan[k].alt);
    if (phase != Climb && kind != 0) a.lo = std::max(a.lo, plan[k].alt);
  }
  // Nor higher than can be flown down from to what follows.
  if (rec >= 0 && rec < n) a.hi = std::min(a.hi, steepest_ceiling(plan, rec + 1, plan[rec].lat, plan[rec].lon));
  return a;
}

// The record a direct-to record `at` of `plan` is flown to, the aircraft at (lat, lon) and
// `aircraft_ft` in `phase`: the first from `at` on, up to the runway, that asks no climb
// after the climb (no constraint from it on above the aircraft by more than 300 ft) and
// whose altitudes can be made at the steepest descent; -1 none. `why` gets each record passed
// over and why. `later` false: the fix at `at` or none (the GNS-XLS's DIRECT page takes the
// fix picked, the pilot leaves it unentered).
inline int direct_choice(const std::vector<flight::PlanFix>& plan, int at, int phase, double aircraft_ft, double lat,
                         double lon, std::string& why, bool later = true) {
  using flight::rules_detail::altitude_kind;
  const int n = static_cast<int>(plan.size());
  for (int i = std::max(at, 0); i < n && plan[i].type != "RWY" && plan[i].type != "APT" && (later || i == at); ++i) {
    if (flight::rules_detail::route_break(plan[i])) continue;
    bool climb = false;
    for (int k = i; phase != Climb && k < n && plan[k].type != "RWY"; ++k)
      climb = climb || (altitude_kind(plan[k]) != 0 && plan[k].alt > aircraft_ft + 300.0);
    if (!climb && aircraft_ft <= steepest_ceiling(plan, i, lat, lon)) return i;
    char b[120];
    std::snprintf(b, sizeof b, "; %s %s at %.0f ft", plan[i].ident.c_str(), climb ? "asks a climb" : "too steep",
                  aircraft_ft);
    why += b;
  }
  return -1;
}

// ENTRY ("240/11000", "/8000", "FL150", "250/") as typed within `a`: its altitude kept when
// it agrees, else the nearest hundred feet that does; "" when none does. A speed alone is
// typed as it stands.
inline std::string agreeing_entry(const std::string& entry, const Agreeing& a) {
  const size_t slash = entry.find('/');
  const std::string speed = slash == std::string::npos ? "" : entry.substr(0, slash + 1);
  const std::string alt = slash == std::string::npos ? entry : entry.substr(slash + 1);
  if (alt.empty()) return entry;
  const double ft = alt.rfind("FL", 0) == 0 ? 100.0 * std::atof(alt.c_str() + 2) : std::atof(alt.c_str());
  if (ft >= a.lo && ft <= a.hi) return entry;
  const double to = ft < a.lo ? std::ceil(a.lo / 100.0) * 100.0 : std::floor(a.hi / 100.0) * 100.0;
  if (to < a.lo || to > a.hi || to < 100.0) return "";
  return speed + std::to_string(static_cast<int>(to));
}

// The fixes of the sample routes, an off-route navaid and airports.
const std::vector<std::string> kRouteFixes = {"ALKIS", "CARRO", "OLM", "DUBYA", "FOURT", "HELNS", "GIMIC", "MARTY", "TOWNI"};
const std::vector<std::string> kOffRoute = {"BTG", "UBG", "SEA", "KTTD"};

// The Smiths DEP ARR and stored-plan actions (DEP ARR: R2 the destination's ARRIVALS, L1 the
// origin's DEPARTURES; ARRIVALS: L1 HELNS5, R1 I10R, R2 R28L, then the approach's
// transition on R2; DEPARTURES: L1 ALKI1, L2 its transition OLM; INIT REF in flight: PERF
// INIT, L6 its INDEX, R6 SAVE FPL with the name typed, R2 FLIGHT PLANS, whose list holds
// KSEAKPDX.RTE then TRIP.RTE).
inline Action procedure_action(Pick& g) {
  const std::string deparr = "click SMITHS_FMS 7\nrun 2f\n";
  const std::string legs = "click SMITHS_FMS 5\nrun 2f";
  switch (roll(g, 4)) {
    case 0:
      return {"SID again", "ALKI1 OLM",
              deparr + "click SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 15\nrun 2f\n" + exec(),
              {Gate, Climb}};
    case 1:
      return {"APPROACH again", "I10R via HELNS",
              only_above(7000, deparr +
                                   "click SMITHS_FMS 16\nrun 2f\nclick SMITHS_FMS 14\nrun 2f\nclick SMITHS_FMS 16\nrun 2f\n" +
                                   exec() + "\n" + legs),
              {Cruise, Descent, Approach}};
    case 2: {
      // R28L from BTG leaves a discontinuity after HELNS (LNAV lets go there); the pilot
      // closes it by a direct-to BTG, at once or after a while.
      const std::string open = wait(g, 0, 400);
      return {"APPROACH R28L then DIR INTC BTG", "the discontinuity open " + open.substr(4),
              deparr + "click SMITHS_FMS 16\nrun 2f\nclick SMITHS_FMS 16\nrun 2f\nclick SMITHS_FMS 16\nrun 2f\n" + exec() +
                  "\n" + legs + "\n" + (open == "run 0s" ? "" : open + "\n") +
                  direct_block("BTG"),
              {Cruise, Descent}};
    }
    default: {
      // Saved, then loaded again (as a change of the active route) a while later.
      const std::string later = wait(g, 60, 900);
      const std::string index = "click SMITHS_FMS 0\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\n";
      return {"plan saved and loaded", "TRIP after " + later.substr(4),
              index + "type SMITHS_FMS TRIP\nclick SMITHS_FMS 24\nrun 2f\n" + later + "\n" + index +
                  "click SMITHS_FMS 16\nrun 2f\nclick SMITHS_FMS 15\nrun 2f\n" + exec(),
              {Climb, Cruise}};
    }
  }
}

// The Smiths CDU's actions (SMITHS_FMS click rectangles: 0 INIT REF, 1 RTE, 5 LEGS, 6 DIR
// INTC, 8 HOLD, 13.. L1 R1 L2 R2 ..., 23 L6, 24 R6, 65 DEL, 68 EXEC).
inline Action smiths_action(Pick& g) {
  switch (roll(g, 12)) {
    case 0: {
      const std::string fix = roll(g, 3) == 0 ? one_of(g, kOffRoute) : one_of(g, kRouteFixes);
      return {"DIR INTC", fix, direct_block(fix), {}, true};
    }
    case 1: {
      // A hold at the active fix, entered then left after a while (before the fix, in the
      // entry or in the racetrack).
      const std::string leave = wait(g, 20, 600);
      return {"HOLD active fix then EXIT HOLD", "after " + leave.substr(4),
              "click SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 13\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\n" + exec() + "\n" +
                  leave + "\nclick SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 24\nrun 2f\n" + exec()};
    }
    case 2: {
      const std::string alt = one_of(g, std::vector<std::string>{"FL190", "FL210", "15000", "13000", "FL230"});
      return {"CRZ ALT", alt, "click SMITHS_FMS 0\nrun 2f\ntype SMITHS_FMS " + alt + "\nclick SMITHS_FMS 14\nrun 2f\n" + exec()};
    }
    case 3: {
      const std::string entry = one_of(g, std::vector<std::string>{"12000", "FL150", "9000", "250/", "240/11000", "/8000", "6000"});
      const int key = one_of(g, std::vector<int>{16, 18, 20});
      const std::string row = "R" + std::to_string((key - 12) / 2);
      return {"LEGS entry", row + " " + entry,
              "click SMITHS_FMS 5\nrun 2f\n" +
                  legs_entry(row, entry, "click SMITHS_FMS " + std::to_string(key) + "\nrun 2f\n" + exec()),
              kEntryPhases};
    }
    case 4:
      // Not in the approach: a pilot diverting at 1,300 ft on final goes around first.
      return {"new destination", "KTTD", "click SMITHS_FMS 1\nrun 2f\ntype SMITHS_FMS KTTD\nclick SMITHS_FMS 14\nrun 2f\n" + exec(),
              {Climb, Cruise, Descent}};
    case 5: {
      // A LEGS entry left pending, then erased or executed.
      const bool erase = roll(g, 2) == 0;
      const std::string entry = one_of(g, std::vector<std::string>{"9000", "FL160", "250/"});
      const std::string hold = wait(g, 30, 240);
      return {erase ? "MOD pending then ERASE" : "MOD pending then EXEC", "LEGS R2 " + entry + " " + hold.substr(4),
              "click SMITHS_FMS 5\nrun 2f\n" +
                  legs_entry("R2", entry,
                             "click SMITHS_FMS 16\nrun 2f\n" + hold + "\n" + (erase ? "click SMITHS_FMS 23\nrun 2f" : exec()))};
    }
    case 6: {
      const std::string fix = one_of(g, kRouteFixes);
      return {"HOLD fix 086/R", fix,
              "click SMITHS_FMS 8\nrun 2f\nclick SMITHS_FMS 17\nrun 2f\nclick SMITHS_FMS 23\nrun 2f\n"
              "type SMITHS_FMS 086/R\nclick SMITHS_FMS 17\nrun 2f\n" + exec()};
    }
    case 7: {
      // INTC LEG TO the active fix or the next (picked on L1 or L2), on its own inbound
      // course or one typed, in the climb, cruise or descent.
      const int row = roll(g, 2);
      const std::string crs = one_of(g, std::vector<std::string>{"", "160", "180", "200"});
      return {"DIR INTC with INTC CRS", std::string(row ? "L2 " : "L1 ") + (crs.empty() ? "inbound" : crs),
              "click SMITHS_FMS 6\nrun 2f\nclick SMITHS_FMS " + std::to_string(13 + 2 * row) +
                  "\nrun 2f\nclick SMITHS_FMS 24\nrun 2f\n" +
                  (crs.empty() ? "" : "type SMITHS_FMS " + crs + "\nclick SMITHS_FMS 24\nrun 2f\n") + exec(),
              {Climb, Cruise, Descent}};
    }
    case 8:
      // VNAV stays engaged: the pilot's altitude stands over the approach's constraints.
      return {"go-around", "4000 ft",
              std::string(kOnApproachOnly) +
                  "\nset ap_altitude 4000\nset ap_vs 1500\naside constraint the pilot's go-around altitude stands over "
                  "the approach's constraints\nonly end",
              {Approach}};
    default:
      return procedure_action(g);
  }
}

// The MCU's actions (MCU click rectangles: 4 DIRTO, 5 HOLD, 7 LEGS, 11 NEXT, 12 a line, 17 ENTER).
inline Action mcu_action(Pick& g) {
  switch (roll(g, 3)) {
    case 0: {
      const std::string fix = roll(g, 3) == 0 ? one_of(g, kOffRoute) : one_of(g, kRouteFixes);
      return {"DIRTO", fix, direct_block(fix), {}, true};
    }
    case 1: {
      const std::string leave = wait(g, 20, 600);
      return {"HOLD twice", "after " + leave.substr(4), "click MCU 5\nrun 2f\n" + leave + "\nclick MCU 5\nrun 2f"};
    }
    default:
      return {"LEGS NEXT ENTER", "", "click MCU 7\nrun 2f\nclick MCU 11\nrun 1f\nclick MCU 17\nrun 2f"};
  }
}

// A GNS-XLS DIRECT-TO's fix until the flight names it.
constexpr const char* kPickedOnR1 = "the fix on R1";
// The GNS-XLS's DIRECT-TO key leaving its page unentered: the NAV page's key.
constexpr const char* kGnsxlsLeaveDirect = "click GNSXLS 0";

// The GNS-XLS's actions (its keys in gnsxls_keys.h).
inline Action gnsxls_action(Pick& g) {
  switch (roll(g, 2)) {
    case 0:
      // R1 picks the first row of the DIRECT page's right column, the plan's tenth record
      // (RIVER on the route as loaded): the flight names the fix picked ("picked PHASE" reads
      // it before ENT) and presses ENT only where direct_choice takes it, else leaves the page
      // for NAV (no pilot goes direct to RIVER 6 NM out at 7,000 ft, nor back to it from
      // 1,000 ft on final).
      return {"DIRECT-TO", kPickedOnR1,
              "click GNSXLS 17\nrun 1f\nclick GNSXLS 10\nrun 1f\npicked @\nclick GNSXLS 22\nrun 2f"};
    default:
      return {"APPROACH", "I10R via HELNS", flight::kGnsxlsApproachI10rHelns};
  }
}

inline Action mission_action(Pick& g) {
  switch (roll(g, 6)) {
    case 0: {
      const std::string fix = roll(g, 3) == 0 ? one_of(g, kOffRoute) : one_of(g, kRouteFixes);
      return {"DIR INTC", fix, direct_block(fix), {}, true};
    }
    case 1: {
      // INTC LEG TO the fix on line 2 or 3 (L6 after the pick), on its own course or one typed.
      const std::string line = one_of(g, std::vector<std::string>{"L2", "L3"});
      const std::string crs = one_of(g, std::vector<std::string>{"", "160", "180", "200"});
      std::vector<std::string> keys = {"LEGS", "DIR INTC", "type ", line, "L6"};
      if (!crs.empty()) keys.insert(keys.end(), {"type " + crs, "R6"});
      keys.push_back("EXEC");
      return {"DIR INTC with INTC CRS", line + " " + (crs.empty() ? "inbound" : crs), cdu(keys), {Climb, Cruise, Descent}};
    }
    case 2: {
      // A hold at the active fix (FLT PLAN line 1), left a while later by deleting its HOLD
      // AT line (line 2, under the fix held).
      const std::string leave = wait(g, 20, 600);
      return {"HOLD active fix then DEL HOLD AT", "after " + leave.substr(4),
              cdu({"HOLD", "type ", "L1", "L6", "EXEC"}) + "\n" + leave + "\n" + cdu({"LEGS", "type ", "DEL", "L2", "EXEC"})};
    }
    case 3: {
      const std::string entry = one_of(g, std::vector<std::string>{"12000", "FL150", "250/", "240/11000", "/8000"});
      const std::string line = one_of(g, std::vector<std::string>{"R2", "R3", "R4"});
      return {"LEGS entry", line + " " + entry, cdu({"LEGS"}) + "\n" + legs_entry(line, entry, cdu({line, "EXEC"})),
              kEntryPhases};
    }
    case 4: {
      // ARRIVALS: R1 I10R or R2 R28L, then the transition on R2 (HELNS, BTG). I10R via
      // HELNS leaves a discontinuity after BTG: closed by a direct-to HELNS a while later.
      if (roll(g, 2) == 0)
        return {"APPROACH", "R28L via BTG", only_above(6000, cdu({"ARR", "R2", "R2", "EXEC"})), {Cruise, Descent}};
      const std::string open = wait(g, 0, 300);
      return {"APPROACH", "I10R via HELNS then DIR INTC HELNS after " + open.substr(4),
              only_above(7000, cdu({"ARR", "R1", "R2", "EXEC"}) + "\n" + (open == "run 0s" ? "" : open + "\n") +
                                   direct_block("HELNS")),
              {Cruise, Descent}};
    }
    default:
      // The stored plan loaded again in flight (its SAVE ACT FPL does nothing).
      return {"plan loaded again", "KSEAKPDX", cdu({"PLANS", "L1"}), {Climb, Cruise, Descent}};
  }
}

// A fix deleted on the LEGS page (DEL on its row, then DEL on the discontinuity left there)
// or a navaid inserted before a row, in the climb or cruise, on the Smiths or the mission
// CDU. The lines between "fixrow ROW" and "fixrow end" are flown where the row holds a fix
// of the route, a SID's or a STAR's (not an approach's, nor the destination): a pilot
// shortens or reroutes the way there, not the approach.
inline Action legs_edit_action(Pick& g, const std::string& unit) {
  const bool keypad = unit == "mission CDU";
  const int k = 2 + roll(g, 3);
  const std::string row = "L" + std::to_string(k);
  const std::string legs = keypad ? "cdu LEGS" : "click SMITHS_FMS 5\nrun 2f";
  const std::string key = keypad ? "cdu " + row : "click SMITHS_FMS " + std::to_string(11 + 2 * k) + "\nrun 2f";
  const std::string del = keypad ? "cdu DEL" : "click SMITHS_FMS 65\nrun 2f";
  const std::string done = keypad ? "cdu EXEC" : exec();
  auto on_row = [&](const std::string& keys) { return "fixrow " + row + "\n" + legs + "\n" + keys + "\nfixrow end"; };
  if (roll(g, 2) == 0)
    return {"fix deleted", row, on_row(del + "\n" + key + "\n" + del + "\n" + key + "\n" + done), {Climb, Cruise}};
  const std::string fix = one_of(g, std::vector<std::string>{"BTG", "UBG"});
  return {"fix inserted", fix + " before " + row,
          on_row((keypad ? "cdu type " + fix : "type SMITHS_FMS " + fix) + "\n" + key + "\n" + done), {Climb, Cruise}};
}

struct Pilot {
  std::string unit, panel, route;
  std::vector<std::string> parts;  // scenario parts, as a Flight flies them
  std::vector<std::string> actions, kinds;
  static std::string joined(const std::vector<std::string>& v, const char* between) {
    std::string s;
    for (const std::string& a : v) s += (s.empty() ? "" : between) + a;
    return s;
  }
};

inline Pilot pilot_of(unsigned long seed) {
  Pick g(static_cast<uint32_t>(seed) * 2654435761u + 12345u);
  Pilot p;
  const std::vector<std::string> procedures = {"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt"};
  const std::vector<std::string> company = {"gate_16l.txt", "company_route.txt"};
  Action (*pick)(Pick&) = nullptr;
  switch (roll(g, 4)) {
    case 3:
      p.unit = "mission CDU", p.panel = "c17_panel.cfg", pick = mission_action;
      p.route = "company route";
      p.parts = {"gate_16l.txt", cdu({"PLANS", "L1"})};
      break;
    case 0:
      p.unit = "Smiths", p.panel = "panel.cfg", pick = smiths_action;
      p.route = roll(g, 2) == 0 ? "KSEA-KPDX I10R" : "company route";
      p.parts = p.route == "company route" ? company : procedures;
      break;
    case 1:
      p.unit = "MCU", p.panel = "mcu_panel.cfg", pick = mcu_action;
      p.route = "company route";
      p.parts = {"gate_16l.txt", "click MCU 2\nrun 2f\nclick MCU 17\nrun 3f"};
      break;
    default:
      p.unit = "GNS-XLS", p.panel = "gnsxls_panel.cfg", pick = gnsxls_action;
      p.route = "KSEA-KPDX I10R";
      p.parts = procedures;
      break;
  }
  p.parts.push_back("takeoff.txt");
  struct Timed {
    double minute;
    int phase;
    Action a;
  };
  std::vector<Timed> timed;
  const int n = 1 + roll(g, 6);
  for (int i = 0; i < n; ++i) {
    int phase = roll(g, 4);
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(g);
    Action a = pick(g);
    // The procedures are those of the route with them.
    while (a.script.find("SMITHS_FMS 7\n") != std::string::npos && p.route == "company route") a = pick(g);
    // An action a pilot flies in some phases only (a go-around from the approach, a SID
    // at the gate or in the climb) is moved into one of them.
    if (!a.phases.empty() && std::find(a.phases.begin(), a.phases.end(), phase) == a.phases.end())
      phase = a.phases[static_cast<size_t>(roll(g, static_cast<int>(a.phases.size())))];
    if (phase == Approach && a.direct) {
      a.detail = one_of(g, kNearDestination);
      a.script = direct_block(a.detail);
    }
    for (const std::string block : {"legs @ ", "direct @ ", "picked @\n"})
      for (size_t at = a.script.find(block); at != std::string::npos; at = a.script.find(block, at))
        a.script.replace(at + block.size() - 2, 1, kPhaseName[phase]);
    const double m = phase == Gate ? 0.0 : kPhaseFrom[phase] + u * (kPhaseTo[phase] - kPhaseFrom[phase]);
    timed.push_back({m, phase, a});
  }
  // Fixes deleted or inserted, drawn apart so that the seed's other draws stay as they were.
  Pick edits(static_cast<uint32_t>(seed) * 2246822519u + 374761393u);
  if ((p.unit == "Smiths" || p.unit == "mission CDU") && roll(edits, 3) == 0) {
    const Action a = legs_edit_action(edits, p.unit);
    const int phase = a.phases[static_cast<size_t>(roll(edits, 2))];
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(edits);
    timed.push_back({kPhaseFrom[phase] + u * (kPhaseTo[phase] - kPhaseFrom[phase]), phase, a});
  }
  std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.minute < b.minute; });
  for (const Timed& t : timed)
    if (t.phase == Gate) p.parts.insert(p.parts.end() - 1, t.a.script);
  double at = 2.0;  // the take-off part flies two minutes
  for (const Timed& t : timed) {
    if (t.phase != Gate) {
      if (const int s = static_cast<int>((t.minute - at) * 60.0); s > 0) p.parts.push_back("run " + std::to_string(s) + "s");
      at = std::max(at, t.minute);
      p.parts.push_back(t.a.script);
    }
    p.actions.push_back(std::string(kPhaseName[t.phase]) + " " + t.a.kind + (t.a.detail.empty() ? "" : " " + t.a.detail));
    p.kinds.push_back(t.a.kind);
  }
  p.parts.push_back("run " + std::to_string(static_cast<int>(std::max(kFlownMinutes - at, 1.0) * 60.0)) + "s");
  return p;
}

}  // namespace campaign
