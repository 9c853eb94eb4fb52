#include "guidance/hold_legs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "flightplan/flight_plan.h"
#include "flightplan/fpl_ops.h"
#include "flightplan/route_progress.h"
#include "geo/great_circle.h"
#include "guidance/fms_state.h"
#include "guidance/lnav_vnav_commands.h"
#include "guidance/lnav_vnav_state.h"
#include "guidance/settings.h"
#include "guidance/speed_conversions.h"
#include "guidance/waypoint_sequencing.h"
#include "module/load_state.h"
#include "platform/host/sim_token_ids.h"

int32_t hold_corner_prev = 0;
double hold_hdg_cmd = 0.0, hold_hdg_sent = 0.0;
double hold_corner_dist = 0.0, hold_corner_course = 0.0;
double hold_leg_dist = 0.0, hold_leg_course = 0.0;
const char* const hold_corner_names[5] = {"", "Xwind", "Dwind", "Base", "Final"};

double hold_pattern_leg = 0.0, hold_pattern_radius = 0.0;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kD2r = kPi / 180.0;
// The racetrack as the maps draw it, in its leg L from the fix along the inbound course:
// its sides run from 0.6 L before the fix to 0.05 L past it, its ends are half turns of
// radius r, at least 0.25 L (the ends then 0.3 L past the fix and 0.85 L before it, the
// outbound side 0.5 L to the holding side).
constexpr double kFarTurn = 0.05, kNearTurn = 0.6, kLeastRadius = 0.25;
// The radius of a turn at the speed flown stays below the racetrack's by this factor.
constexpr double kTurnMargin = 1.1;
// Radii of straight flight an entry leaves before the fix to settle on the inbound course.
constexpr double kEntrySettle = 2.4;

// The racetrack of leg L and turn radius r (NM), in the hold's frame (u, v).
struct Racetrack {
  double L, r;
  double far_u() const { return kFarTurn * L; }    // the far turn's centre
  double near_u() const { return -kNearTurn * L; }  // the near turn's centre
  // NM ahead on its path the heading is set toward.
  double look() const { return std::clamp(1.2 * r, 0.5, 3.0); }
  // Where a parallel entry's turn back is centred: abeam the near turn's, farther out where
  // wide turns need more way to settle on the inbound course, never more than a radius
  // beyond the racetrack's near end.
  double parallel_u() const { return std::max(std::min(near_u(), -kEntrySettle * r), near_u() - r); }
  // A teardrop entry's turn onto the inbound course is centred a radius beyond the near
  // turn's, so it reaches a radius beyond the racetrack's near end at most; its offset leg
  // leaves the fix at the angle (radians off the outbound course toward the holding side)
  // whose turn ends on the inbound course: 33 degrees with the least radius.
  double teardrop_u() const { return near_u() - r; }
  double teardrop_angle() const { return 2.0 * std::atan2(r, -teardrop_u()); }
};

double corner_lat[5], corner_lon[5];
// A parallel entry under way: 1 outbound on the non-holding side, 2 turning back toward the
// holding side, 3 headed for the fix; 0 none.
int32_t parallel_entry = 0;
// A teardrop entry under way: 1 on its offset leg, 2 turning onto the inbound course; 0 none.
int32_t teardrop_entry = 0;
// An exit asked in an entry: 1 turning back toward the fix, 2 headed for it; 0 none.
int32_t hold_return = 0;
// The entry flown into the first hold (HOLD_ENTRY_*), 0 before its fix.
int32_t hold_entry_flown = 0;
int32_t hold_speed_sent = 0;
double hold_speed_asked = 0.0;  // knots

// Position in the hold's frame: u along the inbound course from the fix, v toward the
// holding side, both NM.
struct HoldFrame {
  double lat, lon, course, side;  // fix, true inbound course, +1 right turns / -1 left
  void to_uv(double plat, double plon, double& u, double& v) const {
    double d = 0.0, c = 0.0;
    compute_gc_distance_course(lat, lon, plat, plon, d, c);
    double a = (c - course) * kD2r;
    u = d * std::cos(a);
    v = side * d * std::sin(a);
  }
  void to_latlon(double u, double v, double& plat, double& plon) const {
    double d = std::hypot(u, v);
    double c = course + std::atan2(side * v, u) / kD2r;
    compute_dest_point(lat, lon, c, d, plat, plon);
  }
  // True course of a direction (du, dv) of the frame.
  double course_of(double du, double dv) const { return course + std::atan2(side * dv, du) / kD2r; }
};

// Speed (knots over the ground, at most) the turns are sized for: the holding speed once
// asked, else the true airspeed, with the wind that may blow along.
double turn_speed() {
  double tas = hold_speed_sent == 1 ? ias_to_tas(hold_speed_asked, indicated_altitude) : true_airspeed;
  return finite_or(tas, 0.0) + std::max(finite_or(wind_speed, 0.0), 0.0);
}

// Course to fly from (u, v) along the circle of radius r about (cu, cv), turning toward a
// larger angle (dir 1) or a smaller one (dir -1): its tangent abeam, turned toward it by
// the distance off it over `look`. A point ahead on the circle cut the turns short: with
// wide turns the aircraft came out of the near one short of the inbound course.
double circle_course(const HoldFrame& f, double cu, double cv, double r, double dir, double look, double u,
                     double v) {
  const double phi = std::atan2(v - cv, u - cu), off = std::hypot(u - cu, v - cv) - r;
  return f.course_of(-dir * look * std::sin(phi) - off * std::cos(phi), dir * look * std::cos(phi) - off * std::sin(phi));
}

// Course to fly to stay on the segment toward corner `target` from (u, v).
double segment_course(const HoldFrame& f, int target, const Racetrack& t, double u, double v) {
  double r = t.r, look = t.look();
  double far_u = t.far_u(), near_u = t.near_u();
  switch (target) {
    case 1:
      return f.course_of(look, -v);
    case 3:
      return f.course_of(-look, 2.0 * r - v);
    default: {
      double cu = target == 2 ? far_u : near_u;
      return circle_course(f, cu, r, r, 1.0, look, u, v);
    }
  }
}

// Course of a parallel entry from (u, v): outbound along the inbound course's non-holding
// side, a turn of the racetrack's radius back toward the holding side (against the hold's
// turns), then onto the inbound course, the nearer the fix the more steeply, so that the
// fix is crossed on it also after the wide turns of a high speed.
double parallel_entry_course(const HoldFrame& f, const Racetrack& t, double u, double v) {
  double r = t.r, look = t.look(), cu = t.parallel_u();
  if (parallel_entry == 1) return f.course_of(-look, -r - v);
  if (parallel_entry == 3) return f.course_of(std::clamp(-u / 4.0, 0.5, look), -v);
  return circle_course(f, cu, 0.0, r, -1.0, look, u, v);
}

// Course of a teardrop entry from (u, v): the offset leg, the line from the fix toward the
// holding side, then the turn the hold's way onto the inbound course.
double teardrop_course(const HoldFrame& f, const Racetrack& t, double u, double v) {
  if (teardrop_entry == 2) {
    return circle_course(f, t.teardrop_u(), t.r, t.r, 1.0, t.look(), u, v);
  }
  const double a = t.teardrop_angle(), du = -std::cos(a), dv = std::sin(a);
  const double along = u * du + v * dv + t.look();
  return f.course_of(along * du - u, along * dv - v);
}

// True once a teardrop entry at (u, v) has flown its offset leg: as far along it as the
// turn onto the inbound course begins.
bool teardrop_leg_flown(const Racetrack& t, double u, double v) {
  const double a = t.teardrop_angle();
  return -u * std::cos(a) + v * std::sin(a) >= -t.teardrop_u();
}

// Degrees of a track (true) from the hold's inbound course, toward the holding side positive.
double track_from_inbound(const HoldFrame& f, double track) { return f.side * std::remainder(track - f.course, 360.0); }

// The entry by the sector the aircraft comes from, its track (true) measured from the
// inbound course toward the holding side: below -70 degrees (the outbound course up to 110
// degrees off the track against the hold's turns) a parallel entry; past 110 (the outbound
// course up to 70 degrees off the track the way the hold turns) a teardrop; else direct.
int32_t entry_for_track(const HoldFrame& f, double track) {
  double from_inbound = track_from_inbound(f, track);
  if (!std::isfinite(from_inbound)) return HOLD_ENTRY_DIRECT;
  if (from_inbound < -70.0 && from_inbound > -175.0) return HOLD_ENTRY_PARALLEL;
  if (std::fabs(from_inbound) > 110.0) return HOLD_ENTRY_TEARDROP;
  return HOLD_ENTRY_DIRECT;
}

// True once the aircraft at (u, v) has passed corner `target` along the racetrack.
bool corner_passed(int target, const Racetrack& t, double u, double v) {
  double r = t.r, far_u = t.far_u(), near_u = t.near_u();
  switch (target) {
    case 1: return u >= far_u;
    case 2: return u <= far_u && v > r;
    case 3: return u <= near_u;
    default: return u >= near_u && v < r;
  }
}

void measure_corner() {
  int c = std::clamp<int>(holding_active, 0, 4);
  compute_gc_distance_course(present_lat, present_lon, corner_lat[c], corner_lon[c], hold_corner_dist,
                             hold_corner_course);
  if (c > 0) {
    int p = std::clamp<int>(hold_corner_prev, 0, 4);
    compute_gc_distance_course(corner_lat[p], corner_lon[p], corner_lat[c], corner_lon[c], hold_leg_dist,
                               hold_leg_course);
  }
}

// The holding speed the hold pages show, never above the aircraft's speed limits, asked once
// two minutes before the fix while VNAV sets the speeds.
void send_hold_speed() {
  if (hold_speed_sent == 1 || vnav_on != 1 || VnavSetSpd != 1 || BestHoldIas <= 0) return;
  double hi = std::max({ClimbIasMax, CruiseIasMax, descent_ias_max});
  double ias = hi > 0.0 ? std::min<double>(BestHoldIas, hi) : BestHoldIas;
  if (ap_mach_hold > 0.0) {
    send_key(KEY_AP_SPEED_HOLD_A, 0);
    send_key(KEY_AP_SPEED_HOLD_B, 0);
  }
  if (send_vnav_speed(ias)) {
    hold_speed_sent = 1;
    hold_speed_asked = ias;
  }
}

// Leaving the hold: VNAV sets its own speed again.
void end_hold_speed() {
  if (hold_speed_sent == 1) vnav_spd_state = 0;
  hold_speed_sent = 0;
}

// No hold flown any more: no corner, entry or racetrack kept, the speed VNAV's again.
void forget_flown_hold() {
  holding_active = 0;
  parallel_entry = 0;
  teardrop_entry = 0;
  hold_return = 0;
  hold_entry_flown = 0;
  hold_pattern_leg = hold_pattern_radius = 0.0;
  end_hold_speed();
}

// NM before the fix where an exit on the inbound leg leaves the hold: where a fly-by turn
// onto the leg after the fix begins, for turns of up to 120 degrees; 0 exits at the fix.
double exit_anticipation(const HoldFrame& f) {
  const int i = fpl_active_index;
  if (hold_list[1].active_wpt != i || !active_record(i + 1) || i >= route_end_index() ||
      std::strcmp(fpl_active[i + 1].ident, FPL_DISCO_IDENT) == 0)
    return 0.0;
  double d = 0.0, c = 0.0;
  compute_gc_distance_course(fpl_active[i].lat, fpl_active[i].lon, fpl_active[i + 1].lat, fpl_active[i + 1].lon, d, c);
  const double turn = std::fabs(std::remainder(c - f.course, 360.0));
  if (!std::isfinite(turn) || !(d > 0.0) || turn > 120.0) return 0.0;
  return turn_radius_nm() * std::tan(turn / 2.0 * kD2r);
}

HoldFrame first_hold_frame() {
  const HoldRecord& h = hold_list[1];
  double c = std::fmod(finite_or(h.inbound_course + magvar, 0.0), 360.0);
  return {h.lat, h.lon, c < 0.0 ? c + 360.0 : c, h.turn == 1 ? 1.0 : -1.0};
}

}  // namespace

double hold_dist_to_fix() {
  if (!hold_being_flown() || hold_count < 1 || !(hold_pattern_radius > 0.0)) return 0.0;
  const Racetrack t{hold_pattern_leg, hold_pattern_radius};
  double r = t.r, far_u = t.far_u(), near_u = t.near_u();
  double u = 0.0, v = 0.0;
  first_hold_frame().to_uv(present_lat, present_lon, u, v);
  if (holding_active == 1 && u < 0.0) return std::hypot(u, v);
  // To the corner flown to, then the racetrack's segments from it back to the fix.
  const double after[5] = {0.0, kPi * r + (far_u - near_u) + kPi * r - near_u, (far_u - near_u) + kPi * r - near_u,
                           kPi * r - near_u, -near_u};
  int k = std::clamp<int>(holding_active, 1, 4);
  return finite_or(hold_corner_dist, 0.0) + after[k];
}

bool hold_being_flown() { return holds_changed != 0 && holding_active != 0; }

void end_hold_without_record() {
  if (holding_active == 0 || (hold_count >= 1 && hold_list[1].active_wpt >= 1)) return;
  holds_changed = 0;
  hold_exit_state = 0;
  forget_flown_hold();
}

bool hold_speed_due() { return hold_speed_sent == 1; }

void drop_first_hold() {
  if (hold_count <= 0) return;
  const HoldRecord& h = hold_list[1];
  int n = h.edit_wpt > 0 ? h.edit_wpt : h.active_wpt;
  int before = hold_count;
  if (n >= 1) remove_hold(n, 0);
  if (hold_count == before) {
    // A hold whose record was unset: take the entry out of the list directly.
    for (int k = 1; k < hold_count; ++k) hold_list[k] = hold_list[k + 1];
    hold_list[hold_count] = HoldRecord{};
    --hold_count;
    sync_hold_numbers();
  }
  forget_flown_hold();
}

int32_t hold_entry() {
  if (hold_count < 1) return 0;
  if (holding_active != 0 && hold_entry_flown != 0) return hold_entry_flown;
  // Before the fix: the entry the present track would fly.
  return entry_for_track(first_hold_frame(), ground_track + magvar);
}

void fly_hold_pattern() {
  if (hold_count <= 0) return;
  HoldRecord& h = hold_list[1];
  if (holding_active < 0 || holding_active > 4) holding_active = 0;
  double leg = h.leg_dist;
  if (h.leg_mode == 1) leg = std::max(ground_speed, 150.0) / 60.0 * h.leg_time;
  leg = std::max(finite_or(leg, 0.0), 0.0);
  // The legs as entered; turns at the speed flown wider than the racetrack's own widen its
  // ends and its width, not its sides (longer sides took the racetrack of a one-minute hold
  // at 17,000 ft 10 NM from the fix). Never a turn of no size.
  double radius = std::max({kLeastRadius * leg, kTurnMargin * direct_turn_radius(turn_speed()), 0.1});
  // In the hold the racetrack only grows: the wind changes the speed lap by lap.
  if (holding_active > 0) {
    leg = std::max(leg, hold_pattern_leg);
    radius = std::max({radius, hold_pattern_radius, kLeastRadius * leg});
  }
  if (h.leg_mode == 1) h.leg_dist = leg;
  hold_pattern_leg = leg;
  hold_pattern_radius = radius;
  const Racetrack t{leg, radius};
  HoldFrame f = first_hold_frame();
  double far_u = t.far_u(), near_u = t.near_u();
  corner_lat[0] = h.lat;
  corner_lon[0] = h.lon;
  f.to_latlon(far_u, 0.0, corner_lat[1], corner_lon[1]);
  f.to_latlon(far_u, 2.0 * radius, corner_lat[2], corner_lon[2]);
  f.to_latlon(near_u, 2.0 * radius, corner_lat[3], corner_lon[3]);
  f.to_latlon(near_u, 0.0, corner_lat[4], corner_lon[4]);

  if (lnav_on != 1) return;
  for (int k = 0; k <= 4; ++k) {
    h.pattern_lat[k] = corner_lat[k];
    h.pattern_lon[k] = corner_lon[k];
  }
  double u = 0.0, v = 0.0;
  f.to_uv(present_lat, present_lon, u, v);
  measure_corner();
  // An exit executed in the hold is flown as one asked ahead: the racetrack until the fix.
  if (h.exit_at_fix == 1 && holding_active > 0 && hold_exit_state != 3) hold_exit_state = 2;
  // An exit asked in a parallel or teardrop entry: the entry is not flown on; the aircraft
  // turns back to the fix the short way, at the holding speed, and leaves the hold there
  // (flying the entry out first took it miles beyond the fix and back).
  if (hold_exit_asked() && (parallel_entry != 0 || teardrop_entry != 0)) {
    parallel_entry = 0;
    teardrop_entry = 0;
    hold_return = 1;
    holding_active = 1;
    hold_corner_prev = 4;
    hold_exit_state = 3;
  }
  double fix_dist = 0.0, fix_course = 0.0;
  compute_gc_distance_course(present_lat, present_lon, h.lat, h.lon, fix_dist, fix_course);
  const bool fix_ahead = course_difference(fix_course, ground_track + magvar) < 90.0;
  if (hold_return == 1 && fix_ahead) hold_return = 2;
  // A parallel entry ends on the inbound course, which is then flown to the fix.
  if (parallel_entry == 1 && u <= t.parallel_u()) parallel_entry = 2;
  if (parallel_entry == 2 && u >= t.parallel_u() && v > 0.0) {
    parallel_entry = 3;
    holding_active = 1;
    hold_corner_prev = 4;
  }
  if (parallel_entry == 3 && (u >= 0.0 || !fix_ahead)) parallel_entry = 0;
  // A teardrop's offset leg ends in the turn onto the inbound course, which is then flown
  // to the fix.
  if (teardrop_entry == 1 && teardrop_leg_flown(t, u, v)) {
    teardrop_entry = 2;
    holding_active = 4;
    hold_corner_prev = 3;
  }
  if (teardrop_entry == 2 && u >= t.teardrop_u() && v < t.r) {
    teardrop_entry = 0;
    holding_active = 1;
    hold_corner_prev = 4;
  }
  // Turned back to the fix, it is passed once beside or behind the aircraft.
  const bool returned = hold_return == 2 && (!fix_ahead || fix_dist < 0.5);
  bool reached = returned || (parallel_entry == 0 && teardrop_entry == 0 && holding_active > 0 &&
                              corner_passed(holding_active, t, u, v));
  // An exit on the inbound leg turns onto the next leg as at any fix of the route, by a
  // fly-by begun before the fix: turned at the fix, the aircraft swung wide of a next
  // leg turning sharply and flew back over the approach's fixes to join it.
  const bool fly_by = hold_exit_state == 2 && holding_active == 1 && u < 0.0 && -u <= exit_anticipation(f);
  if (reached || fly_by) {
    if (hold_exit_state == 2 && holding_active == 1) hold_exit_state = 3;
    if (hold_exit_state == 3) {
      holds_changed = 0;
      drop_first_hold();
      holding_active = 0;
      hold_exit_state = 0;
      // The fix is passed now, the turn begun; leaving past it on the inbound course the
      // aircraft may head far from the next leg.
      if (fly_by) dist_to_active_wpt = -1.0;
      else reach_fix_index = fpl_active_index + 1;
      return;
    }
  }
  if (reached || (holding_active == 0 && fix_dist <= wpt_change_dist)) {
    if (holding_active == 0) {
      holds_changed = 1;
      // An exit asked before the fix (AUTO) still ends the hold at the fix.
      if (!hold_exit_asked()) hold_exit_state = 0;
    }
    // The entry by the sector the aircraft comes from; a direct entry across the inbound
    // course from the non-holding side (70 to 110 degrees) turns the hold's way onto the
    // outbound side first.
    if (holding_active == 0) {
      hold_entry_flown = entry_for_track(f, ground_track + magvar);
      double from_inbound = track_from_inbound(f, ground_track + magvar);
      parallel_entry = hold_entry_flown == HOLD_ENTRY_PARALLEL ? 1 : 0;
      teardrop_entry = hold_entry_flown == HOLD_ENTRY_TEARDROP ? 1 : 0;
      holding_active = hold_entry_flown != HOLD_ENTRY_DIRECT || from_inbound > 70.0 ? 3 : 1;
    } else {
      holding_active = holding_active >= 4 ? 1 : holding_active + 1;
    }
    hold_corner_prev = holding_active - 1 < 1 ? 4 : holding_active - 1;
    measure_corner();
  }
  if (holding_active == 0 && fix_dist < ground_speed / 30.0) send_hold_speed();
  if (holding_active == 0) return;
  double course = hold_return != 0      ? fix_course
                  : parallel_entry != 0 ? parallel_entry_course(f, t, u, v)
                  : teardrop_entry != 0 ? teardrop_course(f, t, u, v)
                                        : segment_course(f, holding_active, t, u, v);
  hold_hdg_cmd = magnetic_course(finite_or(std::fmod(course + 720.0, 360.0), 360.0));
  if (holds_changed == 1 && key_param(hold_hdg_cmd) != key_param(hold_hdg_sent)) {
    send_key(KEY_AP_HEADING_SET, hold_hdg_cmd);
    hold_hdg_sent = hold_hdg_cmd;
  }
}

void keep_hold_legs_state(LoadState& state) {
  state.keep(corner_lat, corner_lon, parallel_entry, teardrop_entry, hold_return, hold_entry_flown, hold_speed_sent,
             hold_speed_asked);
}
