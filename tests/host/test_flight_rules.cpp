// The flight rules on recorded paths: a clean flight from one airport to another breaks
// none, and each rule is broken by a path that breaks it, alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "flightplan/flight_plan.h"
#include "tests/host/flight_fixture.h"

namespace {

using flight::Rule;
using simhost::PlanFix;
using simhost::PlanSnapshot;
using simhost::PublishedLayout;
using simhost::TrackRow;

// The track reads the published records where the module's own types keep them.
static_assert(offsetof(FlightPlanWpt, alt_constraint) == PublishedLayout::kAlt);
static_assert(offsetof(FlightPlanWpt, spd_constraint) == PublishedLayout::kSpd);
static_assert(offsetof(FlightPlanWpt, intc_course) == PublishedLayout::kIntc);
static_assert(offsetof(FlightPlanWpt, constraint_flag) == PublishedLayout::kEntered);
static_assert(offsetof(FlightPlanWpt, hold_number) == PublishedLayout::kHold);
static_assert(offsetof(FlightPlanWpt, predicted) == PublishedLayout::kPredicted);
static_assert(offsetof(FlightPlanWpt, crossed_at) == PublishedLayout::kCrossedAt);
static_assert(offsetof(FlightPlanWpt, type) == PublishedLayout::kType);
static_assert(offsetof(FlightPlanWpt, segment) == PublishedLayout::kSegment);
static_assert(offsetof(FlightPlanWpt, role) == PublishedLayout::kRole);
// Checking the whole record size, not only the offsets of its pattern coordinates, keeps the
// stride of an array of hold records the same on both sides; HOLD_CAPACITY pins how many there
// are.
static_assert(sizeof(HoldRecord) == PublishedLayout::kHoldRecordSize);
static_assert(offsetof(HoldRecord, pattern_lat) == PublishedLayout::kHoldPatternLat);
static_assert(offsetof(HoldRecord, pattern_lon) == PublishedLayout::kHoldPatternLon);
static_assert(HOLD_CAPACITY == PublishedLayout::kHoldCapacity);

// Every fix and every clean row sits on this one meridian, so the route runs due south and the
// distance flown is just the change in latitude times 60 NM a degree.
constexpr double kLon = -122.3;

// Puts a fix on the shared meridian; `entered` defaults to 0 for a published altitude and `role`
// to empty, and route() passes -999.0 for the fixes it gives no altitude.
PlanFix fix(const char* ident, double lat, const char* type, const char* segment, double alt, int entered = 0,
            const char* role = "") {
  PlanFix f;
  f.ident = ident;
  f.type = type;
  f.segment = segment;
  f.role = role;
  f.lat = lat;
  f.lon = kLon;
  f.alt = alt;
  f.entered = entered;
  return f;
}

// South along one meridian: ONE AT 4,000 (published), THREE AT OR ABOVE 9,000 (entered),
// the FAF AT 2,600 six miles from the runway.
PlanSnapshot route() {
  PlanSnapshot p;
  // A tenth of a degree of latitude is 6 NM, so the fixes lie 0, 12, 36, 60, 78, 84 and 84.6 NM
  // from the origin, the same points where profile() bends.
  p.fixes = {fix("KAAA", 47.0, "APT", "", 400.0),        fix("ONE", 46.8, "INT", "SID", 4000.0),
             fix("TWO", 46.4, "INT", "", -999.0),         fix("THREE", 46.0, "INT", "", 9000.0, 1),
             fix("FAFX", 45.7, "INT", "APCH", 2600.0, 0, "FAF"), fix("RW01", 45.6, "RWY", "APCH", -999.0),
             fix("KBBB", 45.59, "APT", "", 30.0)};
  return p;
}

// NM flown from the origin to where the altitude profile bends: the climb meets ONE, the
// cruise at 11,000, the descent meets the FAF and ends over the runway.
double profile(double s) {
  // Each pair is {NM flown, altitude in ft}, in increasing NM, so the loop below can stop at the
  // first bend at or past `s`.
  const double at[][2] = {{0, 400}, {12, 4000}, {36, 11000}, {60, 11000}, {78, 2600}, {84, 80}};
  // Linear interpolation between the two bends around `s`: at 24 NM it gives 4000 + 7000 * 12 / 24
  // = 7,500 ft; past 84 NM it falls through to the runway's 80 ft.
  for (int i = 1; i < 6; ++i)
    if (s <= at[i][0]) return at[i - 1][1] + (at[i][1] - at[i - 1][1]) * (s - at[i - 1][0]) / (at[i][0] - at[i - 1][0]);
  return 80.0;
}

// The clean flight, a row every 2 s at 250 kt, and the NM flown at each row.
struct Recorded {
  std::vector<TrackRow> rows;
  std::vector<PlanSnapshot> plans;
  // The NM flown at each row, kept the same length and order as `rows`; every change that adds or
  // drops rows must change both.
  std::vector<double> s;
};

Recorded clean() {
  Recorded rec;
  rec.plans = {route()};
  const PlanSnapshot& p = rec.plans[0];
  for (int i = 0;; ++i) {
    // At 250 kt a 2 s row covers 500 / 3600 ≈ 0.139 NM; the loop stops once that passes 84 NM,
    // which gives 605 rows, the last at about 83.9 NM.
    const double s = i * 250.0 * 2.0 / 3600.0;
    if (s > 84.0) break;
    TrackRow r;
    r.t = 2.0 * i;
    r.lat = 47.0 - s / 60.0;
    r.lon = kLon;
    r.alt_ft = profile(s);
    // 250 / 60 NM is one minute at 250 kt, so this altitude difference is already in ft per
    // minute: 300 ft a NM in the climb to ONE gives about 1,250 fpm.
    r.vs_fpm = (profile(s + 250.0 / 60.0) - profile(s)) ;
    r.hdg_true = 180.0;
    // The clean flight flies 280 kt only above 10,000 ft and 250 kt below it.
    r.ias_kt = r.alt_ft > 10000.0 ? 280.0 : 250.0;
    r.mach = 0.6;
    // LNAV and VNAV both engage after the first NM flown.
    r.lnav = r.vnav = s > 1.0 ? 1 : 0;
    r.act = 1;
    while (r.act < static_cast<int>(p.fixes.size()) - 1 && p.fixes[r.act].lat > r.lat) ++r.act;
    r.active = p.fixes[r.act].ident;
    // The selected altitude follows the active leg: 4,000 toward ONE, 11,000 toward TWO and THREE,
    // 2,600 from FAFX on.
    r.ap_alt_ft = r.act <= 1 ? 4000.0 : (r.act <= 3 ? 11000.0 : 2600.0);
    r.ap_ias_kt = r.ias_kt;
    r.mod = 0;
    r.holding = 0;
    r.cruise_ft = 11000;
    // An index into Recorded::plans; the clean flight has only the route, at 0.
    r.plan = 0;
    rec.rows.push_back(r);
    rec.s.push_back(s);
  }
  return rec;
}

// Applies `change` to each row flown between `from` and `to` NM.
void between(Recorded& rec, double from, double to, const std::function<void(TrackRow&, double)>& change) {
  // Both ends are inclusive, and the cases pass 1e9 as `to` to mean the end of the flight.
  for (size_t i = 0; i < rec.rows.size(); ++i)
    if (rec.s[i] >= from && rec.s[i] <= to) change(rec.rows[i], rec.s[i]);
}

// A full circle of 1 NM flown on the leg 30 NM out, 9 degrees a row to the right;
// `each` changes the circle's k-th row (1 to 40).
void orbit(Recorded& r, const std::function<void(TrackRow&, int)>& each) {
  constexpr double kPi = 3.14159265358979323846;
  size_t at = 0;
  while (r.s[at] < 30.0) ++at;
  std::vector<TrackRow> circle;
  for (int k = 1; k <= 40; ++k) {
    TrackRow w = r.rows[at];
    // 40 steps of 9 degrees make 360, so the 40th row comes back to where the circle began, on a
    // heading of 180 again.
    const double a = k * 9.0 * kPi / 180.0;
    w.hdg_true = std::fmod(180.0 + k * 9.0, 360.0);
    // The offsets trace a circle of radius 0.5 NM; cos(lat) converts NM east into degrees of
    // longitude. At k = 20 the row is 1 NM south of the start.
    w.lat += 0.5 * (std::cos(a) - 1.0) / 60.0;
    w.lon += 0.5 * std::sin(a) / (60.0 * std::cos(w.lat * kPi / 180.0));
    // Runs after the position and heading are set, so `each` may override any of them, including
    // the plan and the active leg.
    each(w, k);
    circle.push_back(w);
  }
  r.rows.insert(r.rows.begin() + at, circle.begin(), circle.end());
  // Every circle row is given the same NM flown as the row it comes before, so a later between()
  // over 30 NM would also change the whole circle.
  r.s.insert(r.s.begin() + at, circle.size(), r.s[at]);
  // Retimes every row, because the 40 inserted rows add 80 s and the times must stay 2 s apart and
  // increasing.
  for (size_t i = 0; i < r.rows.size(); ++i) r.rows[i].t = 2.0 * i;
}

}  // namespace

TEST(FlightRules, EachRuleIsBrokenByAPathThatBreaksIt) {
  constexpr double kPi = 3.14159265358979323846;
  struct Case {
    const char* name;
    std::function<void(Recorded&)> fly;
    std::vector<Rule> broken;  // none: the flight keeps every rule
    // Each entry names a rule set aside, why, and from which simulated second.
    std::vector<flight::Aside> aside = {};
  };
  // A row every 2 s at 250 kt: the simulated second a NM from the origin is flown at.
  auto at_nm = [](double s) { return s * 3600.0 / 250.0; };
  // at_nm maps NM to simulated seconds: 50 NM is 720 s and 30 NM is 432 s.
  const Case cases[] = {
      {"the clean flight", [](Recorded&) {}, {}},
      {"1,000 ft over the ground in the cruise", [](Recorded& r) { between(r, 40, 44, [](TrackRow& w, double) { w.alt_ft = 1000.0, w.ias_kt = 250.0; }); },
       {Rule::Low}},
      {"1,000 ft over the ground inside the final approach fix",
       [](Recorded& r) { between(r, 79, 84, [](TrackRow& w, double) { w.alt_ft = std::min(w.alt_ft, 1000.0); }); }, {}},
      {"ONE (AT 4,000) crossed at 4,600",
       [](Recorded& r) { between(r, 9, 15, [](TrackRow& w, double) { w.alt_ft = 4600.0; }); }, {Rule::Constraint}},
      {"ONE crossed at 4,600 with VNAV off, the pilot flying the vertical path",
       [](Recorded& r) { between(r, 9, 15, [](TrackRow& w, double) { w.alt_ft = 4600.0, w.vnav = 0; }); }, {}},
      {"ONE crossed at 4,250", [](Recorded& r) { between(r, 9, 15, [](TrackRow& w, double) { w.alt_ft = 4250.0; }); }, {}},
      {"THREE (AT OR ABOVE 9,000) crossed at 8,700",
       [](Recorded& r) { between(r, 56, 64, [](TrackRow& w, double) { w.alt_ft = 8700.0, w.ias_kt = 250.0; }); },
       {Rule::Constraint}},
      {"ONE at 4,600, sequenced 1.5 NM ahead of it, the flight ending 1 NM before it",
       [](Recorded& r) {
         between(r, 9, 15, [](TrackRow& w, double) { w.alt_ft = 4600.0; });
         // 10.5 NM is 1.5 NM before ONE at 12 NM; the truncation that follows ends the flight at
         // 11 NM, before ONE is reached.
         between(r, 10.5, 1e9, [](TrackRow& w, double) { w.act = 2, w.active = "TWO"; });
         while (r.s.back() > 11.0) r.s.pop_back(), r.rows.pop_back();
       },
       {}},
      {"ONE at 4,600, sequenced 1.5 NM ahead of it, then a direct-to THREE 1 NM before it",
       [](Recorded& r) {
         between(r, 9, 15, [](TrackRow& w, double) { w.alt_ft = 4600.0; });
         between(r, 10.5, 1e9, [](TrackRow& w, double) { w.act = std::max(w.act, 2), w.active = "TWO"; });
         PlanSnapshot direct = route();
         direct.dto = 1;
         // The direct-to starts at the aircraft's position 11 NM out, which is the point from
         // which the rows below switch to this plan.
         direct.dto_lat = 47.0 - 11.0 / 60.0, direct.dto_lon = kLon;
         r.plans.push_back(direct);
         between(r, 11, 1e9, [](TrackRow& w, double) {
           w.plan = 1;
           if (w.act < 3) w.act = 3, w.active = "THREE";
         });
       },
       {}},
      {"ONE crossed at 4,000, then back over it at 3,000 with TWO active (a hold at TWO)",
       [](Recorded& r) { between(r, 20, 21, [](TrackRow& w, double) { w.lat = 46.8, w.alt_ft = 3000.0; }); },
       {}},
      {"ONE at 4,600 but skipped by a direct-to TWO",
       [](Recorded& r) {
         between(r, 9, 15, [](TrackRow& w, double) { w.alt_ft = 4600.0; });
         PlanSnapshot direct = route();
         direct.dto = 1;
         // 0.2 NM south of ONE, that is 12.2 NM out; only the rows already past ONE (act of 2 or
         // more) use this plan.
         direct.dto_lat = 46.8 - 0.2 / 60.0, direct.dto_lon = kLon;
         r.plans.push_back(direct);
         for (TrackRow& w : r.rows)
           if (w.act >= 2) w.plan = 1;
       },
       {}},
      {"ONE at 4,600 but passed by with an intercept course into TWO",
       [](Recorded& r) {
         between(r, 9, 15, [](TrackRow& w, double) { w.alt_ft = 4600.0; });
         PlanSnapshot intc = route();
         // TWO gets an intercept course of 180, the meridian the aircraft already flies; from 3 NM
         // on, rows still toward ONE are set to TWO.
         intc.fixes[2].intc = 180.0;
         r.plans.push_back(intc);
         between(r, 3, 1e9, [](TrackRow& w, double) {
           w.plan = 1;
           if (w.act == 1) w.act = 2, w.active = "TWO";
         });
       },
       {}},
      {"3 NM east of the leg to THREE",
       [&](Recorded& r) {
         between(r, 28, 38, [&](TrackRow& w, double s) {
           // A half sine over 10 NM: no offset at 28 and 38 NM, 3 NM east at 33 NM.
           w.lon += 3.0 * std::sin(kPi * (s - 28.0) / 10.0) / (60.0 * std::cos(w.lat * kPi / 180.0));
         });
       },
       {Rule::OffRoute}},
      {"INTC CRS 150 into THREE set 20 NM before it, joined on 240 then flown in", [&](Recorded& r) {
         PlanSnapshot intc = route();
         intc.fixes[3].intc = 150.0;
         r.plans.push_back(intc);
         // From the leg 20 NM north of THREE, on it at EXEC: 10 NM on 240 to the course, 17.3 NM on it.
         between(r, 40, 1e9, [&](TrackRow& w, double s) {
           w.plan = 1;
           // Past 60 NM, the rows keep the clean path and only use the new plan.
           if (s > 60.0) return;
           // u runs 27.32 NM along the new path while s runs 20 NM: 10 NM on 240, then 17.32 NM on
           // 150. At u = 10, x = -8.66 and y = 15; the last 17.32 NM add +8.66 and -15, ending on
           // THREE at x = 0, y = 0.
           const double u = (s - 40.0) / 20.0 * 27.32, k = std::min(u, 10.0), on = std::max(u - 10.0, 0.0);
           const double x = -0.866 * k + 0.5 * on, y = 20.0 - 0.5 * k - 0.866 * on;
           w.lat = 46.0 + y / 60.0;
           w.lon = kLon + x / (60.0 * std::cos(w.lat * kPi / 180.0));
           // Heading 180 for the first half NM, then 240 toward the course, then 150 on it.
           w.hdg_true = u < 0.5 ? 180.0 : (u < 10.0 ? 240.0 : 150.0);  // on the leg at EXEC
           w.act = 3, w.active = "THREE";
         });
       },
       {}},
      {"an orbit on the leg", [](Recorded& r) { orbit(r, [](TrackRow&, int) {}); }, {Rule::Turn}},
      {"an orbit in a hold, flown to each of its corners",
       [](Recorded& r) { orbit(r, [](TrackRow& w, int k) { w.holding = k < 5 ? 1 : 2 + k % 3; }); }, {}},
      {"half an orbit each way the pilot gave, a direct-to TWO between",
       [](Recorded& r) {
         PlanSnapshot direct = route();
         direct.dto = 1;
         direct.dto_lat = 46.5, direct.dto_lon = kLon;
         r.plans.push_back(direct);
         orbit(r, [](TrackRow& w, int k) {
           // Only the second half of the circle (k 21 to 40) flies the direct-to plan with TWO
           // active; the first half keeps plan 0.
           if (k > 20) w.plan = 1, w.act = 2, w.active = "TWO";
         });
       },
       {}},
      {"half an orbit each way the pilot gave, a direct-to plan to TWO then one to THREE",
       [](Recorded& r) {
         // The plan replaced by DIRECT, the fix, KBBB: the active index stays 1.
         auto direct_to = [](const PlanFix& to, double from_lat) {
           PlanSnapshot p;
           // The replacement plan has three fixes, DIRECT, the target and the destination, so act
           // 1 always points at the target.
           p.fixes = {fix("DIRECT", from_lat, "INT", "", -999.0), to, route().fixes.back()};
           return p;
         };
         r.plans.push_back(direct_to(route().fixes[2], 46.5));
         r.plans.push_back(direct_to(route().fixes[3], 46.49));
         orbit(r, [](TrackRow& w, int k) {
           // Plan 1 (to TWO) for the first half of the circle, plan 2 (to THREE) for the second;
           // act stays 1 in both.
           w.plan = k > 20 ? 2 : 1, w.act = 1, w.active = k > 20 ? "THREE" : "TWO";
         });
       },
       {}},
      // From the cruise level as from a go-around at the approach speed: 63 kt a NM at 250 kt
      // over the ground is 210 kt in 10 s.
      {"a climb begun at 180 kt, 210 kt reached in 10 s",
       [](Recorded& r) {
         between(r, 40, 44, [](TrackRow& w, double s) {
           // The speed rises 63 kt a NM from 180 kt at 40 NM and is held at 250 kt from about 41.1
           // NM on.
           w.vs_fpm = 2000.0, w.ias_kt = std::min(250.0, 180.0 + (s - 40.0) * 63.0);
         });
       },
       {}},
      {"a climb begun at 180 kt, kept for a minute",
       [](Recorded& r) { between(r, 40, 44, [](TrackRow& w, double) { w.vs_fpm = 2000.0, w.ias_kt = 180.0; }); },
       {Rule::Speed}},
      {"150 kt in the cruise", [](Recorded& r) { between(r, 40, 44, [](TrackRow& w, double) { w.ias_kt = 150.0; }); },
       {Rule::Speed}},
      {"270 kt at 6,000 ft", [](Recorded& r) { between(r, 70, 72, [](TrackRow& w, double) { w.ias_kt = 270.0; }); },
       {Rule::Speed}},
      {"254 kt at 6,000 ft", [](Recorded& r) { between(r, 70, 72, [](TrackRow& w, double) { w.ias_kt = 254.0; }); }, {}},
      {"Mach 0.85", [](Recorded& r) { between(r, 40, 44, [](TrackRow& w, double) { w.mach = 0.85; }); }, {Rule::Speed}},
      {"7,000 ft sent with a modification waiting",
       [](Recorded& r) { between(r, 40, 44, [](TrackRow& w, double) { w.mod = 1, w.ap_alt_ft = 7000.0; }); }, {Rule::Mod}},
      {"252 kt sent with a modification waiting",
       [](Recorded& r) { between(r, 20, 24, [](TrackRow& w, double) { w.mod = 1, w.ap_ias_kt = 252.0; }); }, {Rule::Mod}},
      {"220 kt, the holding speed of the hold placed at THREE, sent with a modification waiting",
       [](Recorded& r) {
         // The hold goes on THREE in the plan every row uses, which is what sets this case apart
         // from the waiting-modification cases that break Rule::Mod.
         r.plans[0].fixes[3].hold = 1;
         between(r, 20, 24, [](TrackRow& w, double) { w.mod = 1, w.ap_ias_kt = 220.0; });
       },
       {}},
      {"the executed cruise level sent after a level-off with a change of it waiting",
       [](Recorded& r) {
         between(r, 14, 20, [](TrackRow& w, double) { w.ap_alt_ft = 10000.0; });
         between(r, 20, 24, [](TrackRow& w, double) { w.mod = 1, w.cruise_ft = 13000; });
       },
       {}},
      {"11,000 ft, sent before a level-off at 10,000, sent again with a modification waiting",
       [](Recorded& r) {
         between(r, 0, 1e9, [](TrackRow& w, double) { w.cruise_ft = 13000; });
         between(r, 14, 20, [](TrackRow& w, double) { w.ap_alt_ft = 10000.0; });
         between(r, 20, 24, [](TrackRow& w, double) { w.mod = 1; });
       },
       {}},
      {"a hold at 10,000 ft left with a modification waiting, the climb resumed to 26,000 at 282 kt",
       [](Recorded& r) {
         between(r, 14, 20, [](TrackRow& w, double) { w.ap_alt_ft = 10000.0, w.holding = 1; });
         // Starting at 20.1 rather than 20 leaves the row at exactly 20 NM out, so no row both
         // holds and has this modification waiting.
         between(r, 20.1, 24, [](TrackRow& w, double) { w.mod = 1, w.ap_alt_ft = 26000.0, w.ap_ias_kt = 282.0; });
       },
       {}},
      {"the hold executed at FAFX entered at 9,500 ft in the descent with a modification waiting",
       [](Recorded& r) {
         // The only difference from the next case, which breaks Rule::Mod: here the hold at FAFX
         // is in the plan the rows use.
         r.plans[0].fixes[4].hold = 1;
         // `s < 65.0` converts to 1 or 0, so the modification waits only for the first NM of the
         // hold.
         between(r, 64, 68, [](TrackRow& w, double s) { w.holding = 1, w.ap_alt_ft = 9500.0, w.mod = s < 65.0; });
       },
       {}},
      {"9,500 ft sent with a modification waiting as a hold at FAFX not executed is entered",
       [](Recorded& r) {
         between(r, 64, 68, [](TrackRow& w, double s) { w.holding = 1, w.ap_alt_ft = 9500.0, w.mod = s < 65.0; });
       },
       {Rule::Mod}},
      {"the top of descent with a change of the cruise level waiting: 275 kt, down to 1,100 ft over KBBB",
       [](Recorded& r) {
         between(r, 56, 64, [](TrackRow& w, double s) {
           w.mod = 1, w.cruise_ft = 28000;
           // The target speed and altitude change only past THREE at 60 NM, where the profile
           // starts down.
           if (s > 60.0) w.ap_ias_kt = 275.0, w.ap_alt_ft = 1100.0;
         });
       },
       {}},
      {"a modification waiting, the executed targets flown",
       [](Recorded& r) { between(r, 30, 66, [](TrackRow& w, double) { w.mod = 1; }); }, {}},
      // A go-around flown with VNAV engaged: the pilot's altitude stands over the constraints
      // from then on, the other rules still judged.
      {"THREE crossed at 8,700 after a go-around at 50 NM",
       [](Recorded& r) { between(r, 56, 64, [](TrackRow& w, double) { w.alt_ft = 8700.0, w.ias_kt = 250.0; }); },
       {},
       {{Rule::Constraint, "the pilot's go-around", at_nm(50)}}},
      {"ONE crossed at 4,600 before a go-around at 50 NM",
       [](Recorded& r) { between(r, 9, 15, [](TrackRow& w, double) { w.alt_ft = 4600.0; }); }, {Rule::Constraint},
       {{Rule::Constraint, "the pilot's go-around", at_nm(50)}}},
      {"150 kt in the cruise after a go-around at 30 NM",
       [](Recorded& r) { between(r, 40, 44, [](TrackRow& w, double) { w.ias_kt = 150.0; }); }, {Rule::Speed},
       {{Rule::Constraint, "the pilot's go-around", at_nm(30)}}},
      {"LNAV on with no active leg",
       [](Recorded& r) { between(r, 40, 44, [](TrackRow& w, double) { w.act = -1, w.active = ""; }); }, {Rule::NoLeg}},
  };
  // Each case starts from a fresh clean flight, so no change carries over into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorded rec = clean();
    c.fly(rec);
    const flight::Verdict v = flight::judge(rec.rows, rec.plans, flight::Limits{}, c.aside);
    // Every rule is checked both ways: a rule not in `broken` must come out unbroken, so a case
    // proves that its change breaks only the rules it lists.
    for (Rule r : flight::kAllRules) {
      const bool want = std::find(c.broken.begin(), c.broken.end(), r) != c.broken.end();
      EXPECT_EQ(v[r].broken, want) << flight::rule_name(r) << ": " << v[r].what;
    }
    // The verdict and its figures say which rule was set aside, and why.
    for (const flight::Aside& a : c.aside) {
      EXPECT_NE(v[a.rule].aside.find(a.why), std::string::npos) << v[a.rule].aside;
      // Checked once for each aside, this only needs the figures to mention an aside somewhere.
      EXPECT_NE(flight::figures(v).find("/aside"), std::string::npos) << flight::figures(v);
    }
  }
}

// What the rules judge is in the track of a flight: a LEGS entry typed at the gate and not
// executed shows as a modification waiting, and the plan as published with its
// constraints; EXEC ends the modification.
TEST(FlightRules, TheTrackHoldsWhatTheRulesJudge) {
  flight::Flight f("panel.cfg");
  ASSERT_TRUE(f.fly({"gate_16l.txt", "company_route.txt", "run 2s",
                     "click SMITHS_FMS 5\nrun 2f\ntype SMITHS_FMS 9000\nclick SMITHS_FMS 16\nrun 2s"}))
      << f.error;
  // Copied before the next fly(), which adds rows to the same flight.
  const TrackRow pending = f.rows().back();
  ASSERT_TRUE(f.fly({"click SMITHS_FMS 68\nrun 2s"})) << f.error;
  const TrackRow executed = f.rows().back();
  EXPECT_EQ(pending.mod, 1);
  EXPECT_EQ(executed.mod, 0);
  EXPECT_EQ(executed.holding, 0);
  EXPECT_EQ(executed.cruise_ft, 17000);
  EXPECT_EQ(executed.active, "ALKIS");
  // A negative plan index would make the lookup below invalid, so the test stops here instead.
  ASSERT_GE(executed.plan, 0);
  const PlanSnapshot& plan = f.track_plans()[executed.plan];
  ASSERT_GT(plan.fixes.size(), 3u);
  EXPECT_EQ(plan.fixes[executed.act].ident, "ALKIS");
  // Going by the message, kind 2 is at or above, from the entered 4,000 ft on the stored plan.
  EXPECT_EQ(flight::rules_detail::altitude_kind(plan.fixes[executed.act]), 2) << "the stored plan's 4000, entered: at or above";
  EXPECT_DOUBLE_EQ(plan.fixes[executed.act].alt, 4000.0);

  // KSEA-KPDX by its procedures is too short for FL280: past CARRO's 10,000 ft the profile
  // levels at 26,500 ft, and that is the level the track holds as the cruise.
  flight::Flight short_route("panel.cfg");
  ASSERT_TRUE(short_route.fly({"gate_16l.txt", "procedures_route.txt", "close_disco.txt", "exec.txt", "takeoff.txt",
                               "run 400s"}))
      << short_route.error;
  const TrackRow& climbing = short_route.rows().back();
  // The selected altitude and the track's cruise level are both expected at 26,500 ft after 400 s
  // of flight.
  EXPECT_EQ(climbing.ap_alt_ft, 26500.0);
  EXPECT_EQ(climbing.cruise_ft, 26500);
}
