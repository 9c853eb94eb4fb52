// The rules a pilot holds on every flight, judged on the path flown (the track's rows and
// the plans they were flown on). A rule is judged while LNAV or VNAV is engaged:
//   low         below 1,400 ft above the ground farther from a runway than its approach's
//               final approach fix (6 NM without an approach, and from the departure runway)
//   constraint  an AT altitude of a fix the route sequenced missed by more than 300 ft at
//               the fix's closest point (on the way to it, and past it until the aircraft
//               moves away), or an AT OR ABOVE passed more than 100 ft below it (a row every
//               2 s in a descent); a fix removed, skipped by a direct-to, never come within
//               3 NM of, or still closed on when the flight ended or the pilot made another
//               fix active, or a constraint entered after it was passed, is not judged;
//               judged with VNAV engaged at the closest point
//   off-route   LNAV takes the aircraft more than 2 NM from the route drawn (the active leg,
//               the legs either side of it, a hold placed at its fix, an intercept course);
//               until the leg is joined (within 0.5 NM, on its course within 30 degrees),
//               the turn onto it is allowed a turn's diameter beyond where the leg began
//               (an intercept course: beyond where it was from the course)
//   turn        LNAV turns through more than 270 degrees with no hold drawn at its fix (a
//               way the pilot gives midway, a direct-to or another fix made active, starts
//               a turn of its own)
//   speed       with VNAV, more than 5 kt below the least speed of the phase (once reached),
//               above the limit speed below the limit altitude, or above the aircraft's Mach
//   mod         while a modification waits for EXEC, the autopilot is sent an altitude or a
//               speed that nothing executed gives (a target sent before, the executed cruise
//               level, the holding speed of an executed hold, the descent's floor over the
//               destination, the targets of a phase the executed plan begins or of a hold it
//               enters or leaves are given)
//   no-leg      LNAV engaged with no active leg for more than 5 s
// A flight may set a rule aside, saying why, throughout or from a moment on (a pilot's
// go-around over the approach's constraints): from then on it is not judged.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/track_log.h"

namespace flight {

using simhost::PlanFix;
using simhost::PlanSnapshot;
using simhost::TrackRow;

enum class Rule { Low, Constraint, OffRoute, Turn, Speed, Mod, NoLeg };
constexpr int kRules = 7;
constexpr std::array<Rule, kRules> kAllRules = {Rule::Low,   Rule::Constraint, Rule::OffRoute, Rule::Turn,
                                                Rule::Speed, Rule::Mod,        Rule::NoLeg};
inline const char* rule_name(Rule r) {
  static const char* const names[kRules] = {"low", "constraint", "off-route", "turn", "speed", "mod", "no-leg"};
  return names[static_cast<int>(r)];
}

// A rule a row of a flight table sets aside, and why: flown outside it on purpose, or
// through a fault being mended; from a moment on (a pilot's go-around, say) or throughout.
struct Aside {
  Rule rule;
  std::string why;
  double from_t = 0.0;  // simulated seconds
};

// The aircraft's figures the rules take.
struct Limits {
  double min_climb_ias = 210.0, min_ias = 170.0;  // MinVnavClimbIas, MinVnavIas
  double limit_ias = 250.0, limit_alt = 10000.0;  // ClbSpdRest, ClbAltRest
  double hold_ias = 220.0;                         // BestHoldIas
  double mmo = 0.82;
};

// The limits of an aircraft file (keys missing keep their defaults).
inline Limits limits_of(const std::string& aircraft_file, double mmo) {
  Limits l;
  l.mmo = mmo;
  std::ifstream in(aircraft_file);
  for (std::string line; std::getline(in, line);) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const double v = std::atof(line.c_str() + eq + 1);
    if (!(v > 0.0)) continue;
    if (key == "MinVnavClimbIas") l.min_climb_ias = v;
    else if (key == "MinVnavIas") l.min_ias = v;
    else if (key == "ClbSpdRest") l.limit_ias = v;
    else if (key == "ClbAltRest") l.limit_alt = v;
    else if (key == "BestHoldIas") l.hold_ias = v;
  }
  return l;
}

// A rule's outcome: broken, its worst figure (NaN when nothing was judged) and where; why
// and from when it was set aside ("" judged throughout).
struct Finding {
  bool broken = false;
  double worst = NAN;
  std::string what, aside;
};

struct Verdict {
  std::array<Finding, kRules> of{};
  Finding& operator[](Rule r) { return of[static_cast<int>(r)]; }
  const Finding& operator[](Rule r) const { return of[static_cast<int>(r)]; }
  bool broken() const {
    return std::any_of(of.begin(), of.end(), [](const Finding& f) { return f.broken; });
  }
};

namespace rules_detail {

constexpr double kPi = 3.14159265358979323846;

// Flat NM east and north of (lat0, lon0); good to a few hundredths over tens of NM.
struct Xy {
  double x, y;
};
inline Xy local(double lat0, double lon0, double lat, double lon) {
  return {(lon - lon0) * 60.0 * std::cos(lat0 * kPi / 180.0), (lat - lat0) * 60.0};
}
inline double seg_dist(Xy p, Xy a, Xy b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}
inline double nm_between(double lat1, double lon1, double lat2, double lon2) {
  const Xy d = local(lat1, lon1, lat2, lon2);
  return std::hypot(d.x, d.y);
}

inline bool route_break(const PlanFix& f) {
  return f.ident == "DISCO" || f.ident == "THEN" || f.ident.empty() || !std::isfinite(f.lat) ||
         !std::isfinite(f.lon);
}
inline bool procedure(const std::string& segment) {
  return segment == "SID" || segment == "STAR" || segment == "SIDSTAR" || segment == "APCH" || segment == "APPR";
}
// 0 none, 1 AT, 2 AT OR ABOVE: an entered altitude is at or above unless marked to cross
// at; a procedure's published altitude is to cross at; an airport's elevation is none.
inline int altitude_kind(const PlanFix& f) {
  if (!(f.alt > -998.0) || f.type == "APT") return 0;
  if (f.entered == 1) return f.crossed_at == 1 ? 1 : 2;
  return f.predicted == 0 && procedure(f.segment) ? 1 : 0;
}
inline int placed_before(const PlanSnapshot& p, int i) {
  for (int k = i - 1; k >= 0; --k)
    if (k < static_cast<int>(p.fixes.size()) && !route_break(p.fixes[k])) return k;
  return -1;
}
inline int placed_after(const PlanSnapshot& p, int i) {
  for (int k = i + 1; k < static_cast<int>(p.fixes.size()); ++k)
    if (!route_break(p.fixes[k])) return k;
  return -1;
}
inline bool valid_leg(const PlanSnapshot* p, int act) {
  return p && act >= 0 && act < static_cast<int>(p->fixes.size()) && !route_break(p->fixes[act]);
}

// NM from the row's position to the nearest runway the rule allows it to be low near,
// beyond the allowance: the origin and any runway before the approach 6 NM, the runway
// and airport after a final approach fix the FAF's own distance. Negative inside.
inline double beyond_runway_zone(const TrackRow& r, const PlanSnapshot& p) {
  int faf = -1;
  for (int i = 0; i < static_cast<int>(p.fixes.size()); ++i)
    if (p.fixes[i].role == "FAF" && !route_break(p.fixes[i])) faf = i;
  double best = 1e9;
  for (int i = 0; i < static_cast<int>(p.fixes.size()); ++i) {
    const PlanFix& f = p.fixes[i];
    if (route_break(f) || !(i == 0 || f.type == "RWY" || f.type == "APT")) continue;
    double allow = 6.0;
    if (faf >= 0 && i > faf) allow = nm_between(p.fixes[faf].lat, p.fixes[faf].lon, f.lat, f.lon);
    best = std::min(best, nm_between(r.lat, r.lon, f.lat, f.lon) - allow);
  }
  return best;
}

// The route drawn nearest the row: NM to it; NM to the active leg (a direct-to's, an
// intercept course, a hold at its fix) and the course (true) that is drawn on there, NaN
// for a hold's racetrack; NM to the intercept course, NaN without one.
struct Nearest {
  double nm = 1e9, active_nm = 1e9, course = NAN, intc_nm = NAN;
};

// The route drawn around the active leg, nearest the row.
inline Nearest off_route(const TrackRow& r, const PlanSnapshot& p) {
  const Xy me{0.0, 0.0};
  auto at = [&](double lat, double lon) { return local(r.lat, r.lon, lat, lon); };
  const PlanFix& to = p.fixes[r.act];
  Nearest best;
  auto segment = [&](Xy a, Xy b, bool active) {
    const double d = seg_dist(me, a, b);
    best.nm = std::min(best.nm, d);
    if (active && d < best.active_nm) best.active_nm = d, best.course = std::atan2(b.x - a.x, b.y - a.y) * 180.0 / kPi;
  };
  auto leg = [&](int a, int b, bool active) {
    if (a >= 0 && b >= 0) segment(at(p.fixes[a].lat, p.fixes[a].lon), at(p.fixes[b].lat, p.fixes[b].lon), active);
  };
  const int prev = placed_before(p, r.act), next = placed_after(p, r.act);
  // A route break before the active fix: the ND draws no leg to it, the way is the pilot's.
  if (!p.dto && (prev < 0 || prev != r.act - 1)) return {0.0, 0.0, NAN};
  // With an intercept course the leg to the fix is the course, not the way drawn before it.
  const bool intc = to.intc >= 0.0;
  if (p.dto) segment(at(p.dto_lat, p.dto_lon), at(to.lat, to.lon), !intc);
  else leg(prev, r.act, !intc);
  if (prev >= 0) leg(placed_before(p, prev), prev, false);
  leg(r.act, next, false);
  if (intc) {
    const double c = (to.intc + p.magvar) * kPi / 180.0;
    const Xy b = at(to.lat, to.lon), a{b.x - 200.0 * std::sin(c), b.y - 200.0 * std::cos(c)};
    segment(a, b, true);
    best.intc_nm = seg_dist(me, a, b);
  }
  for (const simhost::HoldShape& h : p.holds) {
    bool here = false;
    for (int k : {r.act, prev})
      here = here || (k >= 0 && nm_between(h.lat[0], h.lon[0], p.fixes[k].lat, p.fixes[k].lon) < 0.05);
    if (!here) continue;
    Xy c[5];
    for (int k = 0; k < 5; ++k) c[k] = at(h.lat[k], h.lon[k]);
    // Inside the racetrack's corners, or beyond them by its turns' bulge at most.
    bool inside = false;
    double edge = 1e9;
    for (int k = 0, j = 4; k < 5; j = k++) {
      edge = std::min(edge, seg_dist(me, c[j], c[k]));
      if ((c[k].y > 0.0) != (c[j].y > 0.0) && 0.0 < (c[j].x - c[k].x) * (0.0 - c[k].y) / (c[j].y - c[k].y) + c[k].x)
        inside = !inside;
    }
    const double half_width = 0.5 * std::hypot(c[2].x - c[1].x, c[2].y - c[1].y);
    const double d = inside ? 0.0 : std::max(0.0, edge - half_width);
    best.nm = std::min(best.nm, d);
    if (d < best.active_nm) best.active_nm = d, best.course = NAN;
  }
  return best;
}

// NM across a turn at 25 degrees of bank at the row's true airspeed (about 2 % a
// thousand feet above the indicated).
inline double turn_diameter(const TrackRow& r) {
  const double tas = r.ias_kt * (1.0 + 0.02 * std::max(r.alt_ft, 0.0) / 1000.0) * 0.514444;
  return 2.0 * tas * tas / (9.80665 * 0.466307658) / 1852.0;
}

inline bool hold_drawn(const TrackRow& r, const PlanSnapshot& p) {
  if (r.holding > 0) return true;
  for (int k : {r.act, placed_before(p, r.act)})
    if (k >= 0 && k < static_cast<int>(p.fixes.size()) && p.fixes[k].hold != 0) return true;
  return false;
}

// The pilot gave the aircraft another way between two rows: a direct-to begun, or a fix
// made active other than the next of the plan before. A turn it asks is a turn of its own.
// Seconds a climb begun below its least speed may take to reach it.
constexpr double kClimbSpeedUpS = 20.0;

inline bool redirected(const PlanSnapshot* was, const TrackRow& b, const PlanSnapshot* is, const TrackRow& r) {
  if (!was || !is) return false;
  if (is->dto && (!was->dto || is->dto_lat != was->dto_lat || is->dto_lon != was->dto_lon)) return true;
  if (r.act < 0 || r.act >= static_cast<int>(is->fixes.size())) return false;
  // A direct-to that replaces the plan by one to its fix keeps the active index.
  if (r.act == b.act) {
    if (b.act < 0 || b.act >= static_cast<int>(was->fixes.size())) return false;
    const PlanFix &f = was->fixes[b.act], &g = is->fixes[r.act];
    return f.ident != g.ident || f.lat != g.lat || f.lon != g.lon;
  }
  const int next = b.act + 1;
  return next < 1 || next >= static_cast<int>(was->fixes.size()) || was->fixes[next].ident != is->fixes[r.act].ident;
}

inline void worse(Finding& f, double v, bool higher_worse, bool broken, const std::string& what) {
  const bool first = std::isnan(f.worst);
  if (first || (higher_worse ? v > f.worst : v < f.worst)) {
    f.worst = v;
    if (!f.broken || broken) f.what = what;
  }
  if (broken && !f.broken) f.what = what;
  f.broken = f.broken || broken;
}

inline std::string at_text(const TrackRow& r) {
  char b[96];
  std::snprintf(b, sizeof b, " at t %.0f s (%.0f ft, %.0f kt, %s active)", r.t, r.alt_ft, r.ias_kt,
                r.active.empty() ? "none" : r.active.c_str());
  return b;
}

}  // namespace rules_detail

// Judges the path flown against every rule, each rule set aside by `asides` from its moment on.
inline Verdict judge(const std::vector<TrackRow>& rows, const std::vector<PlanSnapshot>& plans, const Limits& lim,
                     const std::vector<Aside>& asides = {}) {
  using namespace rules_detail;
  Verdict v;
  for (const Aside& a : asides) {
    char from[48] = "";
    if (a.from_t > 0.0) std::snprintf(from, sizeof from, " from t %.0f s", a.from_t);
    v[a.rule].aside = std::string("set aside") + from + ": " + a.why;
  }
  // A finding where the row `at` shows it, unless its rule is set aside by then.
  auto note = [&](Rule rule, const TrackRow& at, double value, bool higher_worse, bool broken, const char* what) {
    for (const Aside& a : asides)
      if (a.rule == rule && at.t >= a.from_t) return;
    worse(v[rule], value, higher_worse, broken, what + at_text(at));
  };
  auto plan_of = [&](const TrackRow& r) -> const PlanSnapshot* {
    return r.plan >= 0 && r.plan < static_cast<int>(plans.size()) ? &plans[r.plan] : nullptr;
  };
  bool airborne = false, reached_min = false, joined = false;
  double route_start = -1.0, turned = 0.0, straight_for = 0.0, no_leg_since = -1.0, climb_from = -1.0;
  int last_act = -2, last_plan = -2, last_dir = 0;
  double base_alt = NAN, executed_cruise = NAN;
  std::vector<double> speeds_flown, alts_flown;  // autopilot targets sent while no modification waited
  for (size_t i = 0; i < rows.size(); ++i) {
    const TrackRow& r = rows[i];
    const TrackRow* before = i > 0 ? &rows[i - 1] : nullptr;
    const PlanSnapshot* p = plan_of(r);
    const double height = r.alt_ft - r.ground_ft;
    airborne = airborne || height > 100.0;
    const bool on = r.lnav == 1 || r.vnav == 1;
    char b[160];
    // low
    if (on && airborne && p && !p->fixes.empty() && beyond_runway_zone(r, *p) > 0.0) {
      std::snprintf(b, sizeof b, "%.0f ft above the ground, %.1f NM beyond the runway's zone", height,
                    beyond_runway_zone(r, *p));
      note(Rule::Low, r, height, false, height < 1400.0, b);
    }
    // off-route: 2 NM from the route drawn once the leg is joined; before, the turn onto it
    // from where the leg (or LNAV) began
    const bool leg_on = r.lnav == 1 && valid_leg(p, r.act);
    if (leg_on) {
      const Nearest n = off_route(r, *p);
      // Until an intercept course is joined the way is towards it, on the heading flown.
      const double towards = std::isnan(n.intc_nm) ? n.nm : n.intc_nm;
      if (r.act != last_act || r.plan != last_plan || route_start < 0.0) route_start = towards, joined = false;
      joined = joined || (n.active_nm < 0.5 &&
                          (std::isnan(n.course) || std::fabs(std::remainder(r.hdg_true - n.course, 360.0)) < 30.0));
      const double allowed = joined ? 2.0 : std::max(2.0, route_start) + turn_diameter(r);
      const double d = joined ? n.nm : towards;
      if (d > route_start + 0.1 || joined) {
        std::snprintf(b, sizeof b, "%.2f NM from the route drawn (%s, %.1f allowed)", d,
                      joined ? "joined" : "turning onto it", allowed);
        note(Rule::OffRoute, r, d - allowed + 2.0, true, d > allowed, b);
      }
    } else {
      route_start = -1.0;
    }
    last_act = leg_on ? r.act : -2;
    last_plan = r.plan;
    // turn: one way without a straight leg between, no hold drawn; each way the pilot gives
    // turns on its own
    if (before && r.lnav == 1 && before->lnav == 1 && p && !hold_drawn(r, *p)) {
      if (redirected(plan_of(*before), *before, p, r)) turned = 0.0;
      const double d = std::remainder(r.hdg_true - before->hdg_true, 360.0);
      const int dir = d > 0.3 ? 1 : (d < -0.3 ? -1 : 0);
      straight_for = dir == 0 ? straight_for + (r.t - before->t) : 0.0;
      if ((dir != 0 && dir != last_dir) || straight_for > 5.0) turned = 0.0;
      if (dir != 0) last_dir = dir;
      turned += std::fabs(d) * (dir != 0);
      std::snprintf(b, sizeof b, "a turn through %.0f degrees", turned);
      note(Rule::Turn, r, turned, true, turned > 270.0, b);
    } else {
      turned = 0.0;
      last_dir = 0;
    }
    // speed
    if (r.vnav == 1 && airborne && height > 100.0 && !(p && beyond_runway_zone(r, *p) <= 0.0 && r.vs_fpm < 0.0)) {
      const bool climb = r.vs_fpm > 300.0;
      const double least = climb ? lim.min_climb_ias : lim.min_ias;
      reached_min = reached_min || r.ias_kt >= least;
      // A climb begun slower (a go-around at the approach speed) has the seconds the
      // aircraft takes to reach the climb's least speed.
      if (!climb) climb_from = -1.0;
      else if (climb_from < 0.0) climb_from = r.t;
      const bool speeding_up = climb && r.t - climb_from < kClimbSpeedUpS;
      if (reached_min && r.ias_kt < least && !speeding_up) {
        std::snprintf(b, sizeof b, "%.0f kt, %.0f below the %s least speed", r.ias_kt, least - r.ias_kt,
                      climb ? "climb's" : "");
        note(Rule::Speed, r, least - r.ias_kt, true, least - r.ias_kt > 5.0, b);
      }
      if (r.alt_ft < lim.limit_alt - 50.0 && r.ias_kt > lim.limit_ias) {
        std::snprintf(b, sizeof b, "%.0f kt below %.0f ft", r.ias_kt, lim.limit_alt);
        note(Rule::Speed, r, r.ias_kt - lim.limit_ias, true, r.ias_kt - lim.limit_ias > 5.0, b);
      }
      if (r.mach > lim.mmo) {
        std::snprintf(b, sizeof b, "Mach %.3f above %.2f", r.mach, lim.mmo);
        note(Rule::Speed, r, (r.mach - lim.mmo) * 600.0, true, r.mach > lim.mmo + 0.005, b);
      }
    } else if (r.vnav != 1) {
      reached_min = false;
    }
    // mod: a target sent while a modification waits is one the executed plan gives
    auto among = [](const std::vector<double>& seen, double x, double within) {
      return std::any_of(seen.begin(), seen.end(), [&](double e) { return std::fabs(e - x) < within; });
    };
    if (r.mod != 1) {
      base_alt = r.ap_alt_ft;
      executed_cruise = r.cruise_ft;
      if (r.vnav == 1 && !among(speeds_flown, r.ap_ias_kt, 1.0)) speeds_flown.push_back(r.ap_ias_kt);
      if (on && !among(alts_flown, r.ap_alt_ft, 60.0)) alts_flown.push_back(r.ap_alt_ft);
    } else if (before && on && p) {
      // The level held before, a level the executed plan sent or holds as its cruise, an
      // altitude of the plan, or the descent's floor a thousand feet over the destination.
      auto given = [&](double alt) {
        if (std::fabs(alt - base_alt) < 60.0 || (r.cruise_ft > 0 && std::fabs(alt - r.cruise_ft) < 60.0) ||
            std::fabs(alt - executed_cruise) < 60.0 || among(alts_flown, alt, 60.0))
          return true;
        for (auto f = p->fixes.rbegin(); f != p->fixes.rend(); ++f)
          if (f->type == "APT") {
            if (alt - f->alt >= 1000.0 && alt - f->alt <= 1100.0) return true;
            break;
          }
        return std::any_of(p->fixes.begin(), p->fixes.end(), [&](const PlanFix& f) { return std::fabs(f.alt - alt) < 60.0; });
      };
      const bool new_alt = std::fabs(r.ap_alt_ft - before->ap_alt_ft) > 1.0;
      // A hold left at that moment: the executed plan goes on to its next level. An executed
      // hold entered then: its level is the one it is entered at.
      const bool left_hold = before->holding > 0 && r.holding <= 0;
      const PlanSnapshot* was = plan_of(*before);
      const bool entered_hold = before->holding <= 0 && r.holding > 0 && valid_leg(was, before->act) &&
                                was->fixes[before->act].hold != 0;
      if (new_alt && !given(r.ap_alt_ft) && !left_hold && !entered_hold) {
        std::snprintf(b, sizeof b, "altitude %.0f sent with a modification waiting (%.0f before it)", r.ap_alt_ft, base_alt);
        note(Rule::Mod, r, std::fabs(r.ap_alt_ft - base_alt), true, true, b);
      }
      // A speed the schedule flew, the limit speed, a speed of the executed plan (the holding
      // speed of a hold it places), or one a phase change gives (the limit altitude, the
      // executed cruise level, a descent or climb the executed plan begins at that moment).
      const double s = r.ap_ias_kt;
      const bool phase = std::fabs(r.alt_ft - lim.limit_alt) < 400.0 ||
                         (r.cruise_ft > 0 && std::fabs(r.alt_ft - r.cruise_ft) < 400.0) ||
                         std::fabs(r.alt_ft - executed_cruise) < 400.0 || (new_alt && given(r.ap_alt_ft)) || left_hold;
      const bool held = !p->holds.empty() || std::any_of(p->fixes.begin(), p->fixes.end(), [](const PlanFix& f) { return f.hold != 0; });
      const bool known = phase || std::fabs(s - lim.limit_ias) < 1.0 || (held && std::fabs(s - lim.hold_ias) < 1.0) ||
                         among(speeds_flown, s, 1.0) ||
                         std::any_of(p->fixes.begin(), p->fixes.end(), [&](const PlanFix& f) { return std::fabs(f.spd - s) < 1.0; });
      if (r.vnav == 1 && std::fabs(s - before->ap_ias_kt) > 0.5 && !known) {
        std::snprintf(b, sizeof b, "speed %.0f sent with a modification waiting", s);
        note(Rule::Mod, r, std::fabs(s - before->ap_ias_kt), true, true, b);
      }
    }
    // no-leg
    if (r.lnav == 1 && !valid_leg(p, r.act)) {
      if (no_leg_since < 0.0) no_leg_since = r.t;
      std::snprintf(b, sizeof b, "LNAV engaged %.0f s with no active leg", r.t - no_leg_since);
      note(Rule::NoLeg, r, r.t - no_leg_since, true, r.t - no_leg_since > 5.0, b);
    } else {
      no_leg_since = -1.0;
    }
  }
  // constraint: each fix the route sequenced, at its closest point. Sequenced: row i made
  // the fix after row i - 1's active one active by flying, not by a direct-to, an intercept
  // course into it (the pilot's way past the fix before it) or a deletion; the record passed.
  auto sequenced = [&](size_t i) {
    const TrackRow &a = rows[i - 1], &r = rows[i];
    const PlanSnapshot* p = plan_of(a);
    const PlanSnapshot* q = plan_of(r);
    if ((a.act == r.act && a.active == r.active) || !p || !q || !valid_leg(p, a.act)) return -1;
    const PlanFix& fix = p->fixes[a.act];
    const int next = placed_after(*p, a.act);
    if (next < 0) return -1;
    const bool new_direct = (q->dto && (!p->dto || q->dto_lat != p->dto_lat || q->dto_lon != p->dto_lon)) ||
                            (valid_leg(q, r.act) && q->fixes[r.act].intc >= 0.0 && p->fixes[next].intc < 0.0);
    const bool kept = std::any_of(q->fixes.begin(), q->fixes.end(), [&](const PlanFix& f) {
      return f.ident == fix.ident && f.lat == fix.lat && f.lon == fix.lon;
    });
    return r.active != p->fixes[next].ident || new_direct || !kept ? -1 : a.act;
  };
  for (size_t i = 1; i < rows.size(); ++i) {
    const int passed = sequenced(i);
    if (passed < 0) continue;
    const TrackRow &a = rows[i - 1], &r = rows[i];
    const PlanFix fix = plan_of(a)->fixes[passed];
    const int kind = altitude_kind(fix);
    if (kind == 0) continue;
    // The closest point: from when the fix became active, and after it was passed until the
    // aircraft moves away from it (a hold at the next fix may come back over it later).
    size_t best = i - 1, end = i;
    double best_d = 1e9;
    for (size_t k = i - 1; k > 0 && rows[k].act == a.act && rows[k].active == a.active; --k) {
      if (double d = nm_between(rows[k].lat, rows[k].lon, fix.lat, fix.lon); d < best_d) best_d = d, best = k;
    }
    bool away = false;
    for (; end < rows.size() && rows[end].active == r.active && !away; ++end) {
      const double d = nm_between(rows[end].lat, rows[end].lon, fix.lat, fix.lon);
      away = d > best_d;
      if (!away) best_d = d, best = end;
    }
    const TrackRow& c = rows[best];
    // Never come near: skipped (a later fix made active on a LEGS page), not passed; with
    // VNAV off the pilot flies the vertical path (a go-around, say).
    if (best_d > 3.0 || c.vnav != 1) continue;
    // Still closing on the fix (sequenced ahead of it in a turn) when the flight ended or the
    // pilot made another fix active (a direct-to, a plan loaded): the closest point was never
    // flown on the route.
    if (!away && best > 0 && nm_between(rows[best - 1].lat, rows[best - 1].lon, fix.lat, fix.lon) > best_d &&
        (end == rows.size() || sequenced(end) < 0))
      continue;
    const double miss = kind == 1 ? std::fabs(c.alt_ft - fix.alt) : std::max(0.0, fix.alt - c.alt_ft);
    char b[160];
    std::snprintf(b, sizeof b, "%s %s%.0f crossed at %.0f ft, %.2f NM from it", fix.ident.c_str(),
                  kind == 1 ? "AT " : "AT OR ABOVE ", fix.alt, c.alt_ft, best_d);
    note(Rule::Constraint, c, miss, true, kind == 1 ? miss > 300.0 : miss > 100.0, b);
  }
  return v;
}

// The worst figures as a line: "low 2315 constraint 120 ..." ("-" where nothing was judged,
// "/aside" after a rule set aside for all or part of the flight).
inline std::string figures(const Verdict& v) {
  std::string out;
  for (Rule r : kAllRules) {
    char b[48];
    const Finding& f = v[r];
    if (std::isnan(f.worst)) std::snprintf(b, sizeof b, "%s%s -", out.empty() ? "" : " ", rule_name(r));
    else std::snprintf(b, sizeof b, "%s%s %.*f%s", out.empty() ? "" : " ", rule_name(r), r == Rule::OffRoute ? 2 : 0,
                       f.worst, f.broken ? "!" : "");
    out += b;
    if (!f.aside.empty()) out += "/aside";
  }
  return out;
}

}  // namespace flight
