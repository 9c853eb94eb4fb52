// Where a direct-to course begins: the end of the turn from the present heading toward
// the fix, so that the line drawn from it to the fix is the one flown after the turn.
#include <cmath>

#include "flightplan/fpl_ops.h"
#include "geo/great_circle.h"
#include "module/sim_vars.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kD2r = kPi / 180.0;
// Turn radius at 25 degrees of bank: NM per knot squared (v^2 / (g tan 25)).
constexpr double kRadiusPerKt2 = 0.514444 * 0.514444 / (9.80665 * 0.466307658 * 1852.0);
// Seconds flown on the present heading while the bank builds up.
constexpr double kRollInSeconds = 2.5;
// NM flown on at the most before turning back to a fix close behind.
constexpr double kMostRunNm = 30.0;

struct Xy {
  double x, y;  // NM east and north of the aircraft
};

Xy polar(double dist, double course_deg) {
  return {dist * std::sin(course_deg * kD2r), dist * std::cos(course_deg * kD2r)};
}

}  // namespace

double direct_turn_radius(double ground_speed_kt) {
  return ground_speed_kt > 50.0 && std::isfinite(ground_speed_kt) ? kRadiusPerKt2 * ground_speed_kt * ground_speed_kt
                                                                    : 0.0;
}

namespace {

// One turn at radius r from p, heading along the unit vector t, to the right or left, that
// ends heading straight for f: the degrees turned and where the turn ends; false when f
// lies within the turn.
bool turn_to_head_for(Xy p, Xy t, double r, bool right, Xy f, double& deg, Xy& end) {
  const double s = right ? 1.0 : -1.0;
  const Xy c{p.x + s * r * t.y, p.y - s * r * t.x};
  const double dx = f.x - c.x, dy = f.y - c.y, d = std::hypot(dx, dy);
  if (!(d > r * 1.05)) return false;
  const double phi = std::atan2(dy, dx), alpha = std::acos(r / d), start = std::atan2(p.y - c.y, p.x - c.x);
  for (double theta : {phi + alpha, phi - alpha}) {
    const Xy q{c.x + r * std::cos(theta), c.y + r * std::sin(theta)};
    // Velocity along the circle: clockwise for a right turn.
    const Xy v = right ? Xy{std::sin(theta), -std::cos(theta)} : Xy{-std::sin(theta), std::cos(theta)};
    if (v.x * (f.x - q.x) + v.y * (f.y - q.y) <= 0.0) continue;
    deg = std::fmod((right ? start - theta : theta - start) / kD2r + 720.0, 360.0);
    end = q;
    return true;
  }
  return false;
}

// The turn found is flown at once: at most kDirectMostTurnDeg, and one of more than a right
// angle leaves kLeastLegRadii turn radii straight before the fix. Ended closer, the turn
// onto the leg after the fix would follow on from it: a fix beside the aircraft circled.
bool at_once(bool met, double deg, Xy end, Xy f, double r) {
  constexpr double kLeastLegRadii = 1.5;
  return met && deg <= kDirectMostTurnDeg &&
         (deg <= 90.0 || std::hypot(f.x - end.x, f.y - end.y) >= kLeastLegRadii * r);
}

}  // namespace

bool direct_turn_at_once(double lat, double lon, double track_true, double radius_nm, bool right, double fix_lat,
                         double fix_lon) {
  double dist = 0.0, course = 0.0, deg = 0.0;
  compute_gc_distance_course(lat, lon, fix_lat, fix_lon, dist, course);
  Xy end{};
  if (!std::isfinite(dist) || !std::isfinite(course) || !std::isfinite(track_true) || !(radius_nm > 0.0)) return true;
  const Xy f = polar(dist, course);
  const bool met = turn_to_head_for({0.0, 0.0}, polar(1.0, track_true), radius_nm, right, f, deg, end);
  return at_once(met, deg, end, f, radius_nm);
}

void direct_to_origin(double fix_lat, double fix_lon, int turn, double& lat, double& lon) {
  lat = present_lat;
  lon = present_lon;
  // The heading variable reads magnetic.
  double hdg = get_heading_deg() + magvar;
  double r = direct_turn_radius(ground_speed);
  if (!(r > 0.0) || !std::isfinite(hdg)) return;
  double dist = 0.0, course = 0.0;
  compute_gc_distance_course(present_lat, present_lon, fix_lat, fix_lon, dist, course);
  if (!std::isfinite(dist) || !std::isfinite(course)) return;
  Xy p = polar(ground_speed * kRollInSeconds / 3600.0, hdg);
  Xy f = polar(dist, course);
  Xy t = polar(1.0, hdg);
  // Turn toward the side of the fix unless a side is asked (1 left, 2 right).
  bool right = turn == 2 || (turn != 1 && t.x * (f.y - p.y) - t.y * (f.x - p.x) < 0.0);
  double deg = 0.0;
  Xy q{};
  bool met = turn_to_head_for(p, t, r, right, f, deg, q);
  // A fix behind that the turn toward it would circle (close behind, beside or within the
  // turn) is flown away from first, on the present heading, until one turn heads for it: the
  // course begins where that turn ends. A side asked is turned to at once, and so is a fix
  // ahead of where the turn begins (within a right angle of the heading from there), as LNAV
  // flies it: one within the turn has its course from the aircraft, not from a turn never flown.
  const bool behind = !(t.x * (f.x - p.x) + t.y * (f.y - p.y) > 0.0);
  for (double run = 0.25; turn == 0 && behind && !at_once(met, deg, q, f, r) && run <= kMostRunNm; run += 0.25)
    met = turn_to_head_for({p.x + run * t.x, p.y + run * t.y}, t, r, right, f, deg, q);
  // None found: the course begins at the aircraft.
  if (!met || (turn == 0 && !at_once(met, deg, q, f, r))) return;
  double qd = std::hypot(q.x, q.y);
  if (qd > 0.0) compute_dest_point(present_lat, present_lon, std::atan2(q.x, q.y) / kD2r, qd, lat, lon);
}

void start_direct_to(double fix_lat, double fix_lon, int turn) {
  direct_to_origin(fix_lat, fix_lon, turn, dto_origin_lat, dto_origin_lon);
  dto_active = 1;
  double d = 0.0, c = 0.0;
  compute_gc_distance_course(dto_origin_lat, dto_origin_lon, fix_lat, fix_lon, d, c);
  double m = (std::isfinite(c) ? c : 360.0) - magvar;
  dto_course = m < 0.5 ? m + 360.0 : m;
}
