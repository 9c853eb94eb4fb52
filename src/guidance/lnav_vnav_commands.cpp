#include "guidance/lnav_vnav_commands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "flightplan/flight_plan.h"
#include "flightplan/fpl_ops.h"
#include "flightplan/route_progress.h"
#include "geo/great_circle.h"
#include "guidance/aircraft_file.h"
#include "guidance/flight_envelope.h"
#include "guidance/fms_state.h"
#include "guidance/fms_update.h"
#include "guidance/hold_legs.h"
#include "guidance/lnav_vnav_state.h"
#include "guidance/settings.h"
#include "guidance/toc_tod.h"
#include "guidance/waypoint_sequencing.h"
#include "module/host_services.h"
#include "module/sim_vars.h"
#include "platform/host/sim_token_ids.h"

double vnav_vs_required = 0.0;
int32_t vnav_vs_cmd = 0;
int32_t vnav_vs_sent = -999;
int32_t vnav_alt_sent = -999;
int32_t vnav_slow_protect = 0;
double climb_restriction_applied = 0.0;
int32_t desc_restriction_applied = 0;
int32_t constraint_speed_done = 0;
double vnav_hold_alt = FPL_NO_CONSTRAINT;
double vnav_held_alt = FPL_NO_CONSTRAINT;
double vnav_limit_alt = FPL_NO_CONSTRAINT;
int32_t abeam_fix_index = -1;
double abeam_fix_lat = 0.0, abeam_fix_lon = 0.0;
double vnav_pilot_alt = FPL_NO_CONSTRAINT;
double vnav_path_wait_alt = FPL_NO_CONSTRAINT;
double vnav_way_to_go = -1.0;
int32_t vnav_end_flown = 0;
double vnav_off_final_alt = FPL_NO_CONSTRAINT;

namespace {

int32_t tick_now() { return key_param(sim_tick, -999); }

// Whole hundreds toward zero of a rate kept within +-100000 ft/min.
int32_t hundreds(double rate) {
  if (rate > 100000.0) rate = 100000.0;
  if (rate < -100000.0) rate = -100000.0;
  return static_cast<int32_t>(rate / 100.0) * 100;
}

// Minutes to fly `nm` at the present ground speed; 0 when there is no time to it.
double minutes_for(double nm) {
  double t = nm / (ground_speed / 60.0);
  return std::isfinite(t) && t > 0.0 ? t : 0.0;
}

// NM to a record `nm` ahead as far as the turn onto its next leg, where it is passed;
// the route's end is flown to.
double to_turn(double nm, bool route_end) {
  if (route_end) return nm;
  return std::max(nm - wpt_change_dist, std::min(nm, 0.5));
}

// Minutes to the VNAV target; 0 when there is none. A waypoint is aimed at where it is
// passed.
double minutes_to_target() {
  double d = dist_to_vnav_target;
  if (vnav_target_kind == 0 && d > 0.0) d = to_turn(d, vnav_wpt_index >= route_end_index());
  return minutes_for(d);
}

double climb_speed_below_restriction(double speed) {
  if (ClbSpdRest > 0.0 && indicated_altitude < ClbAltRest && speed > ClbSpdRest) {
    climb_restriction_applied = 1.0;
    return ClbSpdRest;
  }
  return speed;
}

void descent_required_rate() {
  double t = minutes_to_target();
  if (t > 0.0) vnav_vs_required = (indicated_altitude - vnav_target_alt) / t;
}

double present_level() { return std::round(indicated_altitude / 100.0) * 100.0; }

// The autopilot altitude the pilot set since VNAV's own was read back, steady over two
// samples; -999 none.
double pilot_set_altitude() {
  if (fms_set_alt_pending != 0 || fms_set_alt == -999 || ap_altitude != ap_altitude_prev ||
      tick_now() == fms_set_alt_tick)
    return FPL_NO_CONSTRAINT;
  int32_t a = key_param(ap_altitude, -999);
  return a != -999 && a != fms_set_alt ? ap_altitude : FPL_NO_CONSTRAINT;
}

// After the TOD an altitude the pilot sets above the aircraft (a go-around) is kept until
// VNAV is engaged again or the pilot sets one below the aircraft: VNAV sends no altitude
// and no vertical speed over it.
bool pilot_altitude_kept() {
  double a = pilot_set_altitude();
  if (a > indicated_altitude + 100.0) vnav_pilot_alt = a;
  else if (a > FPL_NO_CONSTRAINT && a < indicated_altitude - 100.0) vnav_pilot_alt = FPL_NO_CONSTRAINT;
  return vnav_pilot_alt > FPL_NO_CONSTRAINT;
}

// LNAV off in the climb at a route break ahead (its last fix active, or the break itself):
// nothing beyond the break is flown to, so the climb stops where it is.
bool climb_stopped_at_break() {
  int end = profile_end_index();
  return toc_reached == 0 && lnav_on != 1 && end < route_end_index() && fpl_active_index >= end;
}

// The level of a hold being flown, and the one VNAV keeps in the descent, or in the climb
// at a route break, while LNAV is off: taken when they begin, dropped when they end; each
// change goes to the autopilot.
void track_held_levels() {
  bool holding = hold_being_flown();
  if (holding && !(vnav_hold_alt > FPL_NO_CONSTRAINT)) {
    double alt = present_level();
    int fix = hold_list[1].active_wpt;
    if (has_alt_constraint(fix)) alt = std::min(alt, fpl_active[fix].alt_constraint);
    vnav_hold_alt = alt;
    vnav_alt_state = 0;
  } else if (!holding && vnav_hold_alt > FPL_NO_CONSTRAINT) {
    vnav_hold_alt = FPL_NO_CONSTRAINT;
    vnav_alt_state = 0;
  }
  bool lnav_lost = lnav_on != 1 && (tod_reached == 1 || climb_stopped_at_break());
  if (lnav_lost && !(vnav_held_alt > FPL_NO_CONSTRAINT)) {
    vnav_held_alt = present_level();
    vnav_alt_state = 0;
  } else if (!lnav_lost && vnav_held_alt > FPL_NO_CONSTRAINT) {
    vnav_held_alt = FPL_NO_CONSTRAINT;
    vnav_alt_state = 0;
  }
}

// NM still to fly until the fix of the record sequenced last is abeam on the path flown
// (at right angles to the ground track): its constraints hold until then, wherever the
// aircraft turns, a route break before it too. 0 once abeam (for good), after a direct-to,
// with a route break sequenced or active, and where the record before the active one is not
// the fix sequencing passed (an edit or a load made the active one active): a fix never
// flown held the descent at its level until the next one lay abeam.
double nm_to_abeam_of_passed() {
  int a = fpl_active_index, p = a - 1;
  if (p < 1 || dto_active == 1 || !active_record(a) || fpl_route_break(fpl_active[a]) || fpl_route_break(fpl_active[p]))
    return 0.0;
  const FlightPlanWpt& fix = fpl_active[p];
  if (fix.lat != passed_fix_lat || fix.lon != passed_fix_lon) return 0.0;
  if (p == abeam_fix_index && fix.lat == abeam_fix_lat && fix.lon == abeam_fix_lon) return 0.0;
  double d = 0.0, c = 0.0;
  compute_gc_distance_course(present_lat, present_lon, fix.lat, fix.lon, d, c);
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  double along = d * std::cos((c - ground_track - magvar) * kRad);
  if (!std::isfinite(along)) return 0.0;
  if (along > 0.0) return along;
  abeam_fix_index = p;
  abeam_fix_lat = fix.lat;
  abeam_fix_lon = fix.lon;
  return 0.0;
}

// The same for a record sequenced last that carries an altitude constraint.
double dist_to_abeam_passed() { return has_alt_constraint(fpl_active_index - 1) ? nm_to_abeam_of_passed() : 0.0; }

// NM flown while slowing from `from_kt` to `to_kt` (a knot a second), and a mile in hand.
double slowing_nm(double from_kt, double to_kt) {
  constexpr double kDecelKtPerS = 1.0, kMarginNm = 1.0;
  return std::max(from_kt - to_kt, 0.0) / kDecelKtPerS * ground_speed / 3600.0 + kMarginNm;
}

// The speed constraint of the record sequenced last holds until its fix is abeam; a lower
// one at the active fix is slowed for before then only as the deceleration needs.
bool passed_speed_holds() {
  int a = fpl_active_index, p = a - 1;
  if (!active_record(p) || !fpl_has_constraint(fpl_active[p]) || !(fpl_active[p].spd_constraint > 0.0) ||
      !(nm_to_abeam_of_passed() > 0.0))
    return false;
  if (!(fpl_active[a].spd_constraint > 0.0) || !(fpl_active[p].spd_constraint > fpl_active[a].spd_constraint)) return true;
  return dist_to_active_wpt > slowing_nm(fpl_active[p].spd_constraint, fpl_active[a].spd_constraint);
}

// The aircraft flies the missed approach: a record after the approach's runway is
// active, or, the runway left out by a direct-to, a record after the final approach fix
// with a constraint above the fix's is active or behind. The runway itself ends the
// approach whatever altitude the pilot gave it: no climb begins before it.
bool missed_approach_flown() {
  int a = fpl_active_index;
  if (!active_record(a)) return false;
  double faf_alt = FPL_NO_CONSTRAINT;
  for (int i = 1; i <= a && i <= fpl_active_last; ++i) {
    const FlightPlanWpt& r = fpl_active[i];
    if (!fpl_procedure_segment(r.segment)) continue;
    const bool runway = std::strcmp(r.role, "MAP") == 0;
    if (runway && i < a) return true;
    if (faf_alt > FPL_NO_CONSTRAINT && !runway && has_alt_constraint(i) && r.alt_constraint > faf_alt) return true;
    if (std::strcmp(r.role, "FAF") == 0 && has_alt_constraint(i)) faf_alt = r.alt_constraint;
  }
  return false;
}

// On the approach before its runway: the active record belongs to the approach and the
// missed approach has not begun.
bool on_approach_before_runway() {
  int a = fpl_active_index;
  return active_record(a) && fpl_approach_segment(fpl_active[a].segment) && !missed_approach_flown() &&
         a <= route_end_index();
}


// The record the route ends at when it is a runway or an airport, the missed approach not
// begun; -1 otherwise.
int field_end_index() {
  const int end = route_end_index();
  if (!active_record(end) || missed_approach_flown()) return -1;
  const FlightPlanWpt& r = fpl_active[end];
  return std::strcmp(r.role, "MAP") == 0 || std::strcmp(r.type, "APT") == 0 ? end : -1;
}

// The approach's final approach fix before the runway record `end`; -1 none.
int final_approach_fix(int end) {
  for (int i = end - 1; active_record(i) && i >= 1; --i)
    if (fpl_approach_segment(fpl_active[i].segment) && std::strcmp(fpl_active[i].role, "FAF") == 0) return i;
  return -1;
}

// On the final: the approach's final approach fix, or a record after it up to the runway,
// active, reached on the approach's own legs or by a direct-to; without an approach, the
// airport the route ends at active. Never while a hold is flown.
bool on_final(int end) {
  const int a = fpl_active_index;
  if (end < 0 || hold_being_flown() || a > end) return false;
  if (a == end && std::strcmp(fpl_active[a].type, "APT") == 0) return true;
  const int faf = final_approach_fix(end);
  if (faf < 1 || a < faf) return false;
  for (int i = a; i > faf; --i) {
    const FlightPlanWpt& r = fpl_active[i];
    const bool origin = i == a - 1 && dto_active == 1;  // the direct-to's own record
    if (fpl_route_break(r) || (!fpl_approach_segment(r.segment) && !origin) || std::strcmp(r.role, "IAF") == 0) return false;
  }
  return true;
}

// The least level away from the final of the runway or airport record `end`: 1,500 ft above
// the field, and the approach's final approach fix's altitude, never above the cruise level.
double off_final_least(int end) {
  constexpr double kAboveFieldFt = 1500.0;
  double field = fpl_active[end].alt_constraint;
  if (!(field > FPL_NO_CONSTRAINT) && std::isfinite(radio_altitude)) field = indicated_altitude - radio_altitude;
  double least = std::ceil((field + kAboveFieldFt) / 100.0) * 100.0;
  if (const int faf = final_approach_fix(end); faf >= 1) least = std::max(least, fpl_active[faf].alt_constraint);
  return vnav_level_alt() > 0.0 ? std::min(least, vnav_level_alt()) : least;
}

// Away from the final near the ground: once the runway or the airport the route ends at was
// flown to, a hold, or a fix flown to before it (a direct-to, a fix put in), is flown no lower
// than the least level away from the final, climbed to where the final descent went below it,
// until the aircraft is on the final again. Taken to the ground's level, a hold at the runway
// or a fix flown back to from short final were flown miles out a few feet above the ground; a
// hold at the runway lies along its final, over the final approach fix.
void track_off_final_level() {
  const int end = field_end_index();
  const bool at_end = end >= 0 && fpl_active_index == end && !hold_being_flown();
  const bool kept = vnav_off_final_alt > FPL_NO_CONSTRAINT;
  if (end < 0 || on_final(end) || (at_end && !kept)) {
    vnav_off_final_alt = FPL_NO_CONSTRAINT;
    vnav_end_flown = at_end ? 1 : 0;
    if (kept) vnav_alt_state = 0;
    return;
  }
  if (kept || vnav_end_flown != 1) return;
  vnav_off_final_alt = off_final_least(end);
  vnav_end_flown = 0;
  vnav_alt_state = 0;
}

// The lowest altitude a VNAV descent may reach away from the runway: the aircraft's least
// height above the ground (MinVnavRadioAlt) over the ground below, in whole hundreds;
// -999 on the approach before the runway or without a radio altitude.
double radio_floor() {
  if (on_approach_before_runway() || !(MinVnavRadioAlt > 0.0) || !std::isfinite(radio_altitude) ||
      !(radio_altitude > 0.0) || radio_altitude > 20000.0)
    return FPL_NO_CONSTRAINT;
  return std::ceil((indicated_altitude - radio_altitude + MinVnavRadioAlt) / 100.0) * 100.0;
}

// The altitude constraint that bounds the level now: the fix just sequenced's until abeam
// it, else the next one ahead on the profile; -999 none.
double constraint_now() {
  if (dist_to_abeam_passed() > 0.0) return fpl_active[fpl_active_index - 1].alt_constraint;
  for (int i = fpl_active_index, end = profile_end_index(); active_record(i) && i <= end; ++i)
    if (has_alt_constraint(i)) return fpl_active[i].alt_constraint;
  return FPL_NO_CONSTRAINT;
}

// On an intercept course into a record after the final approach fix, the
// fix's altitude until the aircraft is on the final course (within a mile of the line from
// the fix to that record, tracking along it): a path straight down to the runway on another
// course passed low far outside the fix. -999 otherwise.
double final_course_floor() {
  constexpr double kJoinedNm = 1.0, kJoinedDeg = 30.0;
  const int a = fpl_active_index;
  if (!intercept_course_flown() || !on_approach_before_runway()) return FPL_NO_CONSTRAINT;
  const int faf = final_approach_fix(a);
  if (faf < 1 || !has_alt_constraint(faf)) return FPL_NO_CONSTRAINT;
  const FlightPlanWpt &fix = fpl_active[faf], &to = fpl_active[a];
  double d = 0.0, c = 0.0, x = 0.0, at = 0.0;
  compute_gc_distance_course(fix.lat, fix.lon, to.lat, to.lon, d, c);
  fpl_cross_along(fix.lat, fix.lon, to.lat, to.lon, present_lat, present_lon, x, at);
  const bool joined =
      std::fabs(x) < kJoinedNm && std::fabs(std::remainder(ground_track + magvar - c, 360.0)) < kJoinedDeg;
  return joined ? FPL_NO_CONSTRAINT : fix.alt_constraint;
}

// The lowest altitude the descent may aim at now: the level kept since LNAV went off, else
// the hold's level or the constraint that bounds the level now, never below the level kept
// away from the final nor, off the final course, the final approach fix's; -999 none.
double descent_floor() {
  if (vnav_held_alt > FPL_NO_CONSTRAINT) return vnav_held_alt;
  return std::max({vnav_hold_alt > FPL_NO_CONSTRAINT ? vnav_hold_alt : constraint_now(), vnav_off_final_alt,
                   final_course_floor()});
}

// The altitude kept in cruise: the level flown, or, the level lowered below a constraint
// still ahead (the fix just sequenced until abeam it, else the next one), that constraint
// until its fix: it is flown as it stands, then the lower level; never above the aircraft.
double cruise_floor() {
  const double level = vnav_level_alt();
  const double alt = constraint_now();
  if (!(alt > level)) return level;
  return std::min(alt, std::max(present_level(), level));
}

// The altitude the climb stops at for now: the constraint of the fix just sequenced until
// abeam it, else the next constraint ahead on the climb: not below the aircraft (one below
// is met by the descent), reached before the level at the least VNAV climb rate and before
// the profile's TOD (one after either is met by the descent); never below the aircraft.
// -999 none.
double climb_cap() {
  constexpr double kMargin = 300.0;
  int a = fpl_active_index, end = profile_end_index();
  bool pending = dist_to_abeam_passed() > 0.0;
  int i = pending ? a - 1 : a;
  while (active_record(i) && i <= end && !has_alt_constraint(i)) ++i;
  if (!active_record(i) || i > end || fpl_active[i].alt_constraint < indicated_altitude - kMargin)
    return FPL_NO_CONSTRAINT;
  if (!pending || i >= a) {
    double rate = MinVnavClimbRate > 0.0 ? MinVnavClimbRate : 1000.0;
    double ahead = dist_to_active_wpt + fpl_active[i].route_dist - fpl_active[a].route_dist;
    if (vnav_level_alt() > 0.0 && indicated_altitude + minutes_for(ahead) * rate >= vnav_level_alt())
      return FPL_NO_CONSTRAINT;
    if (tod_valid == 1 && tod_reached == 0 && tod_route_dist > 0.0 && ahead > tod_route_dist) return FPL_NO_CONSTRAINT;
  }
  return std::max(fpl_active[i].alt_constraint, present_level());
}

// Feet a minute to meet each altitude constraint ahead below the aircraft, the steepest
// of them, so that a steep one after the next is met too; 0 while a level is held.
double steepest_constraint_descent() {
  if (vnav_hold_alt > FPL_NO_CONSTRAINT || vnav_held_alt > FPL_NO_CONSTRAINT) return 0.0;
  int a = fpl_active_index;
  double rate = 0.0;
  if (double abeam = dist_to_abeam_passed(); abeam > 0.0) {
    double t = minutes_for(abeam);
    double above = indicated_altitude - fpl_active[a - 1].alt_constraint;
    if (t > 0.0 && above > 0.0) rate = above / t;
  }
  for (int i = a, end = profile_end_index(); active_record(i) && i <= end; ++i) {
    const FlightPlanWpt& r = fpl_active[i];
    if (!has_alt_constraint(i) || r.alt_constraint >= indicated_altitude) continue;
    double t = minutes_for(to_turn(dist_to_active_wpt + r.route_dist - fpl_active[a].route_dist, i >= end));
    if (t > 0.0) rate = std::max(rate, (indicated_altitude - r.alt_constraint) / t);
  }
  return rate;
}

// The altitude the descent aims at: the target, never below the floor, and never above
// the aircraft (it levels rather than climbs back).
double descent_target() {
  double alt = std::max(vnav_target_alt, descent_floor());
  return alt > indicated_altitude ? std::min(alt, present_level()) : alt;
}

// Feet a minute that hold the aircraft on a path `gradient` feet a NM steep, `path_alt`
// feet where the aircraft is: the gradient at the ground speed, and a correction toward it
// that takes the deviation out in half a minute, at most kCorrection, none above it where
// `up_only`; -1 without a gradient or a ground speed.
double path_rate(double gradient, double path_alt, bool up_only) {
  constexpr double kCorrection = 500.0;
  if (!(gradient > 0.0) || !(ground_speed > 0.0)) return -1.0;
  double off = std::clamp(2.0 * (indicated_altitude - path_alt), -kCorrection, up_only ? 0.0 : kCorrection);
  double rate = gradient * ground_speed / 60.0 + off;
  return std::isfinite(rate) ? std::max(rate, 0.0) : -1.0;
}

// Feet a minute that hold the aircraft on the path flown after a direct-to; -1 off it.
double direct_path_rate() {
  return dto_active == 1 ? path_rate(vnav_path_gradient, vnav_path_altitude, false) : -1.0;
}

// NM to where the target of a descent begun above a lower level is met: its fix while
// active, then the point abeam it; -1 once abeam, after a direct-to, or with the fix neither
// active nor just passed (the way changed): the descent is then flown as any other.
double nm_to_tod_path_fix() {
  const int a = fpl_active_index;
  auto is_fix = [](int i) {
    return active_record(i) && fpl_active[i].lat == tod_path_fix_lat && fpl_active[i].lon == tod_path_fix_lon;
  };
  double d = -1.0;
  if (tod_path_set == 1 && dto_active != 1) {
    if (is_fix(a)) d = dist_to_active_wpt;
    else if (is_fix(a - 1)) d = nm_to_abeam_of_passed();
  }
  if (d > 0.0) return d;
  tod_path_set = 0;
  return -1.0;
}

// Feet a minute on the path from the aircraft down to the target where the descent began
// above a lower level entered in cruise: the profile's gradient down to the target, met
// abeam its fix; below the path shallower until on it, above it never steeper than a
// straight way to the target needs (no catch-up to the turn before the fix). -1 off it.
double tod_path_rate() {
  const double d = nm_to_tod_path_fix(), grad = descent_ft_per_nm(), target = descent_target();
  if (d < 0.0) return -1.0;
  const double rate = path_rate(grad, target + grad * d, true), t = minutes_for(d);
  if (rate < 0.0) return -1.0;
  return t > 0.0 ? std::max(rate, (indicated_altitude - target) / t) : rate;
}

// Feet a minute the route's end needs where the descent aims at it and it is an airport (a
// route without an approach), no floor or constraint before it bounding the descent; -1
// otherwise.
double route_end_fpm() {
  const int end = route_end_index();
  const double t = minutes_to_target();
  if (vnav_wpt_index != end || !active_record(end) || std::strcmp(fpl_active[end].type, "APT") != 0 || !(t > 0.0) ||
      descent_floor() > vnav_target_alt)
    return -1.0;
  return (indicated_altitude - vnav_target_alt) / t;
}

// The altitude below which the route's end is waited for rather than descended to early:
// twice the least height above the ground (the floor, or the route's end without a radio
// altitude, raised by that height once more). Higher up an early descent costs nothing near
// the ground, and leaves less to lose when the way is shortened.
double end_wait_ceiling() {
  const double least = std::max(MinVnavRadioAlt, 0.0), floor = radio_floor();
  return (floor > FPL_NO_CONSTRAINT ? floor : descent_target() + least) + least;
}

// After the way ahead grew longer in the descent (a direct-to behind, a fix made active, a
// plan loaded) the descent is flown from the aircraft: below the path, VNAV keeps its level
// until the path comes down to it, then descends on it, never under it at the least rate.
// Likewise near the floor where the route's end (an airport, no approach) needs less than
// the least rate: a descent at that rate would reach the floor far out, so the level is kept
// until the end needs a step more than the least. A path steeper than the profile's descent
// to a constraint before the route's end (from the level at a TOD kept at the first fix after
// a route break) is waited for only down to the profile's descent up from the constraint: it
// came down to the aircraft too late to meet it. Each change goes to the autopilot.
void track_path_wait(bool way_grew) {
  constexpr double kBelowFt = 300.0, kMetFt = 100.0, kStepFpm = 100.0;
  const bool waiting = vnav_path_wait_alt > FPL_NO_CONSTRAINT;
  double path = vnav_path_altitude;
  const int fix = vnav_wpt_index;
  const double grad = descent_ft_per_nm();
  if (vnav_target_kind == 0 && fix < route_end_index() && has_alt_constraint(fix) && grad > 0.0 &&
      dist_to_vnav_target > 0.0)
    path = std::min(path, vnav_target_alt + grad * dist_to_vnav_target);
  const double below = vnav_path_known == 1 ? path - indicated_altitude : 0.0;
  // Near the floor the route's end decides, a step and a margin kept against to and fro.
  const double end_fpm = route_end_fpm();
  const bool end_low = end_fpm >= 0.0 && indicated_altitude < end_wait_ceiling() + (waiting ? kBelowFt : 0.0);
  const bool end_far = end_low && end_fpm < MinVnavDescRate + (waiting ? kStepFpm : 0.0);
  if (!waiting && ((way_grew && below > kBelowFt) || end_far) && vnav_hold_alt <= FPL_NO_CONSTRAINT &&
      vnav_held_alt <= FPL_NO_CONSTRAINT) {
    vnav_path_wait_alt = present_level();
    vnav_alt_state = 0;
  } else if (waiting && !end_far && (end_low || !(below > kMetFt))) {
    vnav_path_wait_alt = FPL_NO_CONSTRAINT;
    vnav_alt_state = 0;
  }
}

// Knots a second the aircraft is taken to slow by in the descent: less than it can, so
// that the limit speed is reached by the limit altitude.
constexpr double kDescentSlowingKtPerS = 1.0;

// The descent speed limit holds below its altitude, and where the descent aims below it
// from where slowing to it must begin: its altitude raised by the feet descended while the
// descent speed falls to it, at the steepest VNAV rate.
bool within_descent_speed_limit() {
  if (!(DescSpdRest > 0.0)) return false;
  if (indicated_altitude < DescAltRest) return true;
  if (!(descent_target() < DescAltRest)) return false;
  double above = std::max(double(DescentIas), indicated_airspeed) - DescSpdRest;
  double slowing_s = std::max(above, 0.0) / kDescentSlowingKtPerS;
  double rate = std::max(MaxVnavDescRate, std::isfinite(vertical_speed) ? -vertical_speed : 0.0);
  return indicated_altitude < DescAltRest + std::clamp(rate / 60.0 * slowing_s, 0.0, 10000.0);
}

// The steepest descent, ft/min, that goes below the descent speed limit's altitude no sooner
// than the speed has come down to the limit (held level at that altitude faster than the
// limit, the descent begun from there passed it at the speed held); -1 where none binds.
double speed_limit_descent_fpm() {
  constexpr double kOverKt = 2.0, kBelowFt = 50.0;
  if (!(DescSpdRest > 0.0) || !(indicated_airspeed > DescSpdRest + kOverKt)) return -1.0;
  const double slowing_min = (indicated_airspeed - DescSpdRest - kOverKt) / kDescentSlowingKtPerS / 60.0;
  return std::max(indicated_altitude - (DescAltRest - kBelowFt), 0.0) / slowing_min;
}

double descent_speed_below_restriction(double speed) {
  if (within_descent_speed_limit() && speed > DescSpdRest) return DescSpdRest;
  return speed;
}

// The altitude the descent stops at: its target, never below the least height above the
// ground away from the runway (the path itself is left as it is).
double descent_stop() {
  double alt = descent_target(), floor = radio_floor();
  if (floor > alt) alt = std::max(alt, std::min(floor, present_level()));
  return alt;
}

// Climbs to `target`: the autopilot altitude, and once the target lies more than `margin`
// feet above the aircraft a rate that reaches it by the active fix, within the VNAV climb rates.
void climb_to(double target, double margin) {
  if (target != vnav_limit_alt) {
    vnav_limit_alt = target;
    vnav_alt_state = 0;
  }
  if (vnav_alt_state != 1) {
    if (VnavSetAlts != 1) note_fms_alt_set();
    else if (send_vnav_altitude(target)) vnav_vs_sent = -999;
    vnav_alt_state = 1;
  }
  if (!(target - indicated_altitude > margin)) return;
  double t = minutes_for(dist_to_active_wpt);
  double r = t > 0.0 ? (target - indicated_altitude) / t : MaxVnavClimbRate;
  int32_t v = std::clamp(hundreds(r), static_cast<int32_t>(MinVnavClimbRate), static_cast<int32_t>(MaxVnavClimbRate));
  if (v <= 0) v = 1000;
  vnav_vs_cmd = v;
  if (vnav_vs_cmd != vnav_vs_sent) {
    send_key(KEY_AP_VS_SET, vnav_vs_cmd);
    vnav_vs_sent = vnav_vs_cmd;
  }
}

// The missed approach climbs to its next altitude constraint above the aircraft, else
// keeps the present level: it never descends toward the airport.
void missed_approach_climb() {
  double level = present_level(), target = level;
  for (int i = fpl_active_index; active_record(i) && i <= fpl_active_last; ++i)
    if (has_alt_constraint(i) && std::strcmp(fpl_active[i].type, "APT") != 0) {
      target = std::max(fpl_active[i].alt_constraint, level);
      break;
    }
  climb_to(target, 100.0);
}

}  // namespace

void note_fms_alt_set() {
  fms_set_alt_tick = tick_now();
  fms_set_alt_pending = 1;
}

void note_fms_spd_set() {
  fms_set_spd_tick = tick_now();
  fms_set_spd_pending = 1;
}

namespace {

// The holding speed while a hold is flown or asked for before its fix (BestHoldIas, never
// above the speed published at the fix); 0 otherwise.
double holding_speed() {
  if (BestHoldIas <= 0 || !(hold_being_flown() || hold_speed_due()) || hold_count < 1) return 0.0;
  double kt = BestHoldIas;
  const int fix = hold_list[1].active_wpt;
  if (active_record(fix) && fpl_active[fix].spd_constraint > 0.0) kt = std::min(kt, fpl_active[fix].spd_constraint);
  return kt;
}

// The least speed is the climb's in the climb to the cruise level and in any climb after it
// (a go-around, the missed approach): the approach speed kept there climbed the clean
// aircraft below its least climb speed.
bool climbing_now() {
  constexpr double kClimbFpm = 300.0;
  return toc_reached == 0 || (vertical_speed > kClimbFpm && ap_altitude > indicated_altitude);
}

// The speed to send now for VNAV's own: the holding speed over it, in the descent never
// above its speed limit where that holds (whatever asked for more: a descent planned again,
// a speed resent after a change), inside the envelope.
double speed_to_send() {
  const double hold = holding_speed();
  double kt = hold > 0.0 ? hold : vnav_speed_asked;
  if ((tod_reached == 1 || vnav_descent_started == 1) && within_descent_speed_limit()) kt = std::min(kt, DescSpdRest);
  return envelope_bound_ias(kt, climbing_now());
}

}  // namespace

bool send_vnav_altitude(double feet) {
  if (!std::isfinite(feet) || !(feet > -2000.0) || !(feet < 100000.0)) return false;
  int32_t a = key_param(feet);
  if (a == vnav_alt_sent) return false;
  send_key(KEY_AP_ALTITUDE_SET, feet);
  vnav_alt_sent = a;
  note_fms_alt_set();
  return true;
}

bool send_vnav_speed(double knots) {
  if (!std::isfinite(knots) || knots < 1.0 || knots > 1000.0) return false;
  // Never outside the aircraft's envelope; the speed held is read back after the command.
  vnav_speed_asked = knots;
  vnav_speed_sent = speed_to_send();
  send_key(KEY_AP_AIRSPEED_SET, vnav_speed_sent);
  note_fms_spd_set();
  return true;
}

bool send_vnav_mach100(double mach100) {
  if (!std::isfinite(mach100) || mach100 < 1.0 || mach100 > 500.0) return false;
  mach100 = envelope_bound_mach100(mach100);
  send_key(KEY_AP_MACH_SET, mach100);
  note_fms_spd_set();
  return true;
}

double vnav_required_fpm() {
  double t = minutes_for(dist_to_vnav_target);
  if (!(t > 0.0) || !std::isfinite(indicated_altitude) || !std::isfinite(vnav_target_alt)) return -1.0;
  double feet = toc_reached == 0 ? vnav_target_alt - indicated_altitude : indicated_altitude - vnav_target_alt;
  return std::clamp(feet / t, 0.0, 9999.0);
}

void vnav_vs_update() {
  if (vnav_on != 1) {
    if (tod_reached == 1 && indicated_altitude >= vnav_target_alt) descent_required_rate();
    vnav_alt_sent = -999;  // engaged again, VNAV sends its altitude
    vnav_pilot_alt = FPL_NO_CONSTRAINT;
    vnav_path_wait_alt = FPL_NO_CONSTRAINT;
    vnav_way_to_go = -1.0;
    return;
  }
  // Just engaged, or a change executed: the altitude goes to the autopilot again.
  if (vnav_cmd_pending == 1) vnav_alt_sent = -999;
  bool descending = toc_reached == 1 && tod_reached == 1;
  bool kept_by_pilot = descending && VnavOffOnManAltChg != 1 && pilot_altitude_kept();
  if (!descending) vnav_pilot_alt = FPL_NO_CONSTRAINT;
  if (kept_by_pilot) return;
  if (missed_approach_flown()) {
    missed_approach_climb();
    return;
  }
  if (descending) {
    track_off_final_level();
    if (vnav_off_final_alt > present_level()) {
      climb_to(vnav_off_final_alt, 0.0);
      return;
    }
  }
  if (descending || climb_stopped_at_break() || vnav_held_alt > FPL_NO_CONSTRAINT) track_held_levels();
  // The way still to fly grew (it only shrinks as it is flown).
  constexpr double kGrewNm = 1.0;
  const bool way_grew = vnav_way_to_go >= 0.0 && route_distance_to_go > vnav_way_to_go + kGrewNm;
  vnav_way_to_go = route_distance_to_go;
  if (descending) track_path_wait(way_grew);
  else vnav_path_wait_alt = FPL_NO_CONSTRAINT;
  const bool path_wait = vnav_path_wait_alt > FPL_NO_CONSTRAINT;
  bool stopped = !descending && vnav_held_alt > FPL_NO_CONSTRAINT;
  // A lower altitude the pilot set never takes the descent past VNAV's level: it is sent again.
  if (descending && VnavSetAlts == 1 && VnavOffOnManAltChg != 1) {
    double pilot = pilot_set_altitude();
    if (pilot > FPL_NO_CONSTRAINT && pilot < descent_stop() - 50.0) {
      vnav_alt_sent = -999;
      vnav_alt_state = 0;
    }
  }
  // A new floor or cap (a fix passed abeam, a level taken or left) goes to the autopilot.
  double limit = descending  ? std::max(descent_floor(), radio_floor())
                 : stopped   ? vnav_held_alt
                 : toc_reached == 0 ? climb_cap()
                 : tod_reached == 0 ? cruise_floor()
                                    : FPL_NO_CONSTRAINT;
  if (limit != vnav_limit_alt) {
    vnav_limit_alt = limit;
    vnav_alt_state = 0;
  }
  if (vnav_alt_state == 1) {
    if (VnavOffOnManAltChg == 1 && pilot_set_altitude() > FPL_NO_CONSTRAINT) {
      vnav_on = 0;
      host_set_named_var_by_name("vek_vnav", vnav_on);
      return;
    }
  } else {
    if (VnavSetAlts == 1) {
      double alt = vnav_target_alt;
      if (stopped) alt = vnav_held_alt;
      else if (toc_reached == 1 && tod_reached == 0) alt = limit;
      else if (descending) alt = path_wait ? vnav_path_wait_alt : descent_stop();
      else if (limit > FPL_NO_CONSTRAINT) alt = std::min(std::max(alt, vnav_level_alt()), limit);
      // The same altitude again is not sent: a pilot's change stands until VNAV's changes.
      if (send_vnav_altitude(alt)) vnav_vs_sent = -999;
    } else {
      note_fms_alt_set();
    }
    vnav_alt_state = 1;
  }

  // Held at a route break: the autopilot keeps the altitude set.
  if (stopped) return;
  if (toc_reached == 1 && tod_reached == 0) {
    // A lower cruise level is descended to at the least descent rate, once the autopilot's
    // altitude is below the aircraft too: a V/S never points away from it.
    if (indicated_altitude - limit >= 150.0 && ap_altitude < indicated_altitude) {
      vnav_vs_cmd = -static_cast<int32_t>(hundreds(MinVnavDescRate));
      if (vnav_vs_cmd != vnav_vs_sent && vnav_vs_cmd < 0) {
        send_key(KEY_AP_VS_SET, vnav_vs_cmd);
        vnav_vs_sent = vnav_vs_cmd;
      }
    }
    return;
  }

  if (descending) {
    // Level with LNAV off, or below the path: the autopilot holds the altitude set.
    if (vnav_held_alt > FPL_NO_CONSTRAINT || path_wait) return;
    double target = descent_target();
    if (!(indicated_altitude >= target) || !(indicated_altitude > descent_stop())) return;
    double t = minutes_to_target();
    if (t <= 0.0) return;  // no time to the target: the last command stands
    const double to_target = (indicated_altitude - target) / t;
    vnav_vs_required = std::max(to_target, steepest_constraint_descent());
    // On the path after a direct-to; above it, never shallower than the target needs: the
    // path's catch-up alone crossed a fix far ahead high.
    if (double path = direct_path_rate(); path >= 0.0)
      vnav_vs_required = indicated_altitude > vnav_path_altitude ? std::max(path, to_target) : path;
    else if (double from_tod = tod_path_rate(); from_tod >= 0.0)
      vnav_vs_required = from_tod;
    int32_t v = hundreds(vnav_vs_required);
    if (v > MaxVnavDescRate) v = static_cast<int32_t>(MaxVnavDescRate);
    if (v < MinVnavDescRate) v = static_cast<int32_t>(MinVnavDescRate);
    if (indicated_airspeed < MinVnavIas) v = 0;
    if (double limit = speed_limit_descent_fpm(); limit >= 0.0 && v > limit) v = hundreds(limit);
    vnav_vs_cmd = -v;
    // A rate wavering by one step of 100 ft/min is not sent back and forth.
    if (vnav_vs_sent == -999 || std::abs(vnav_vs_cmd - vnav_vs_sent) >= 200 || (vnav_vs_cmd < 0) != (vnav_vs_sent < 0)) {
      send_key(KEY_AP_VS_SET, vnav_vs_cmd);
      vnav_vs_sent = vnav_vs_cmd;
    }
    return;
  }

  double r = 0.0;
  if (vnav_slow_protect == 0 && speed_trend < 0.005 && indicated_airspeed < MinVnavClimbIas + 5.0 &&
      ap_airspeed > MinVnavClimbIas) {
    r = vertical_speed;
    if (speed_trend < 0.0) r -= 100.0;
  } else {
    double t = minutes_to_target();
    if (t <= 0.0) return;  // no time to the target: the last command stands
    // A constraint is climbed to with a fifth of the time in hand: the ground speed grows
    // with the altitude and the rate is raised step by step.
    if (vnav_target_kind == 0) t *= 0.8;
    r = (vnav_target_alt - indicated_altitude) / t;
    if (r - 200.0 > vertical_speed) r = vertical_speed + 100.0;
  }
  if (!std::isfinite(r)) return;
  vnav_vs_required = r;
  int32_t v = hundreds(r);
  if (v > MaxVnavClimbRate) v = static_cast<int32_t>(MaxVnavClimbRate);
  else if (v < MinVnavClimbRate) v = static_cast<int32_t>(MinVnavClimbRate);
  // Below the least VNAV speed the climb goes on, shallow enough for the speed to build.
  constexpr int32_t kSlowClimbRate = 1000;
  if (vnav_slow_protect == 1) {
    if (indicated_airspeed > MinVnavIas + 10.0) vnav_slow_protect = 0;
    else v = std::min(v, kSlowClimbRate);
  } else if (indicated_airspeed < MinVnavIas) {
    vnav_slow_protect = 1;
    v = std::min(v, kSlowClimbRate);
  }
  vnav_vs_cmd = v;
  if (vnav_vs_cmd != vnav_vs_sent && fms_frame == 0) {
    send_key(KEY_AP_VS_SET, vnav_vs_cmd);
    vnav_vs_sent = vnav_vs_cmd;
  }
}

void vnav_level_off() {
  if (vnav_on != 1 || toc_reached != 1 || tod_reached != 1 || vnav_pilot_alt > FPL_NO_CONSTRAINT) return;
  // The altitude as it is: a level rounded to the hundred is sunk past or climbed back to.
  vnav_held_alt = std::round(indicated_altitude);
  if (VnavSetAlts != 1 || !send_vnav_altitude(vnav_held_alt)) note_fms_alt_set();
  vnav_alt_state = 1;
}

namespace {

// The speed last asked for, sent again whenever the envelope moves it (the maximum falls
// and rises with altitude, the least speed changes with the phase), and the holding speed
// over it while a hold is flown, whichever unit placed the hold.
void resend_within_envelope() {
  envelope_sample();
  const bool holding = holding_speed() > 0.0;
  if (!(vnav_speed_asked >= 1.0 || holding) || vnav_on != 1 || VnavSetSpd != 1 || fpl_changed_state < 3 ||
      fms_set_spd_pending == 1)
    return;
  if (ap_mach_hold > 0.0) {
    if (!holding) return;
    send_key(KEY_AP_SPEED_HOLD_A, 0);
    send_key(KEY_AP_SPEED_HOLD_B, 0);
  }
  const double bounded = speed_to_send();
  if (ap_mach_hold <= 0.0 && std::fabs(bounded - vnav_speed_sent) < 1.0) return;
  vnav_speed_sent = bounded;
  send_key(KEY_AP_AIRSPEED_SET, bounded);
  note_fms_spd_set();
}

}  // namespace

void vnav_route_end() {
  if (vnav_on != 1) return;
  // An altitude the pilot set since the FMS last sent one stays as set.
  if (vnav_pilot_alt > FPL_NO_CONSTRAINT ||
      (fms_set_alt_pending == 0 && fms_set_alt != -999 && key_param(ap_altitude, -999) != fms_set_alt)) {
    vnav_held_alt = present_level();
    vnav_alt_state = 1;
    return;
  }
  vnav_level_off();
}

void vnav_speed_update() {
  if (VnavSetSpd == 1 && vnav_spd_state == 1 && VnavSetSpdOffOnManSpdChg == 1 && fms_set_spd_pending == 0 &&
      tick_now() != fms_set_spd_tick) {
    bool manual = false;
    if (ap_mach_hold > 0.0) manual = fms_set_mach100 != -999 && key_param(token118 * 100.0, -999) != fms_set_mach100;
    else manual = fms_set_spd != -999 && ap_airspeed == ap_airspeed_prev && key_param(ap_airspeed, -999) != fms_set_spd;
    if (manual) VnavSetSpd = 2;
  }
  resend_within_envelope();
  if (!(dist_to_active_wpt < VnavSetSpdRestDist || vnav_cmd_pending == 1)) return;
  int i = fpl_active_index;
  if (!active_record(i) || vnav_spd_state != 0 || vnav_on != 1 || fpl_changed_state < 3 || VnavSetSpd != 1) return;
  if (passed_speed_holds()) return;  // sent once abeam the fix passed
  const FlightPlanWpt& r = fpl_active[i];
  // A final approach fix with no speed published is flown to at the least VNAV speed, kept
  // to the runway, slowed for as the deceleration needs: at the descent's speed the turn
  // onto a short final swung past it and the path down to the runway was too steep to fly.
  if (vnav_descent_started == 1 && std::strcmp(r.role, "FAF") == 0 && !(r.spd_constraint > 0.0) &&
      on_approach_before_runway()) {
    const double least = envelope_least_ias(ENVELOPE_NOT_CLIMB);
    if (dist_to_active_wpt > slowing_nm(indicated_airspeed, least)) return;
    send_vnav_speed(least);
    vnav_spd_state = 1;
    note_fms_spd_set();
    return;
  }
  if (!(r.alt_constraint > FPL_NO_CONSTRAINT) || !(r.spd_constraint > FPL_NO_CONSTRAINT)) {
    vnav_spd_state = 1;
    note_fms_spd_set();
    return;
  }
  double speed = -1.0;
  if (vnav_descent_started == 0) {
    if (toc_reached == 0) {
      if (fpl_has_constraint(r) && dist_to_active_wpt >= 0.0) {
        speed = climb_speed_below_restriction(r.spd_constraint);
      } else {
        int n = next_constrained_index(i + 1);
        const double lookahead = 0.0;
        double to_next = dist_to_active_wpt + (fpl_active[n].route_dist - r.route_dist);
        if (n != profile_end_index() && fpl_active[n].spd_constraint > 50.0 && to_next <= lookahead)
          speed = climb_speed_below_restriction(fpl_active[n].spd_constraint);
        else
          speed = climb_speed_below_restriction(ClimbIas);
      }
      if (send_vnav_speed(speed)) fms_set_spd = static_cast<int32_t>(speed);
    } else {
      if (fpl_has_constraint(r) && dist_to_active_wpt < VnavSetSpdRestDist) {
        send_vnav_speed(r.spd_constraint);
      } else if (VnavSetMachCruiseSpd == 1 && CruiseMach > 0.0) {
        if (send_vnav_mach100(CruiseMach * 100.0)) fms_set_mach100 = key_param(CruiseMach * 100.0, -999);
      } else {
        send_vnav_speed(CruiseTas);
      }
    }
  } else {
    if (fpl_has_constraint(r) && dist_to_active_wpt > 0.0) {
      double c = r.spd_constraint;
      speed = descent_speed_below_restriction(c);
      if (c > 0.0 && c < DescentIas) {
        DescentIas = static_cast<int32_t>(c);
        CruiseTas = static_cast<int32_t>(c);
      }
    } else {
      speed = descent_speed_below_restriction(DescentIas);
    }
    send_vnav_speed(speed);
  }
  vnav_spd_state = 1;
  note_fms_spd_set();
}

void vnav_restriction_steps() {
  int i = fpl_active_index;
  if (vnav_on == 1 && vnav_descent_started == 1 && within_descent_speed_limit() && ap_airspeed > DescSpdRest &&
      fpl_changed_state >= 3 && desc_restriction_applied == 0 && VnavSetSpd == 1) {
    if (send_vnav_speed(DescSpdRest)) fms_set_spd = static_cast<int32_t>(DescSpdRest);
    desc_restriction_applied = 1;
  }
  if (toc_reached == 0 && climb_restriction_applied == 1.0 && vnav_on == 1 && fpl_changed_state >= 3 &&
      VnavSetSpd == 1 && indicated_altitude > ClbAltRest) {
    double speed = ClimbIas;
    if (active_record(i) && fpl_has_constraint(fpl_active[i]) && fpl_active[i].spd_constraint > 0.0)
      speed = fpl_active[i].spd_constraint;
    if (send_vnav_speed(speed)) fms_set_spd = static_cast<int32_t>(speed);
    climb_restriction_applied = 0.0;
  }
  if (vnav_on == 1 && vnav_descent_started == 1 && active_record(i) && fpl_has_constraint(fpl_active[i]) &&
      dist_to_active_wpt < VnavSetSpdRestDist && constraint_speed_done == 0) {
    vnav_spd_state = 0;
    constraint_speed_done = 1;
  }
}
