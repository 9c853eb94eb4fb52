/*
 * Reads performance entries from smiths_scratchpad and works out the predictions the performance
 * pages print. Each entry routine parses through a field reader and calls cdu_reject on failure,
 * which leaves both the stored value and the scratchpad untouched. On success it saves the
 * pre-change value in a slot that reads as unset (negative, or 0 or below for cruise_alt_prev)
 * only the first time, stores the new value, clears the scratchpad and, for route values, calls
 * cdu_route_value_changed. Speed limits reach the climb, cruise and descent globals through
 * perf_limit_rows, and the ETA, mean-speed and fuel helpers compute from clock, ground speed and
 * fuel-flow globals.
 */
#include "cdu/smiths/perf_entries.h"

#include <cmath>

#include "cdu/smiths/field_readers.h"
#include "cdu/smiths/page_layout.h"
#include "cdu/smiths/smiths_cdu.h"
#include "flightplan/flight_plan.h"
#include "flightplan/fpl_ops.h"
#include "guidance/eta_clock.h"
#include "guidance/flight_envelope.h"
#include "guidance/fms_state.h"
#include "guidance/settings.h"
#include "guidance/speed_conversions.h"
#include "module/sim_vars.h"

namespace {
// Upper bound for target speeds only; restrictions and limits use CDU_MAX_SPEED_KT instead.
constexpr int32_t MAX_TARGET_KT = 500;

// A Mach at least the phase's least speed at the cruise level.
bool mach_within(const SpeedMachEntry& e, int phase) {
  // The least Mach is floored to thousandths, so 0.6147 becomes 0.614 and a typed ".614" passes.
  // An entry with no Mach always passes.
  return !e.has_mach || e.mach >= std::floor(envelope_least_mach(phase) * 1000.0) / 1000.0;
}
}  // namespace

void cdu_reject() { smiths_scratchpad_msg = "INVALID ENTRY"; }

void cdu_route_value_changed() {
  // Only state 3 is stepped; an entry made in any other state leaves the route state as it is.
  if (fpl_changed_state == 3) fpl_changed_step();
}

void cdu_enter_cruise_alt() {
  int32_t ft = 0;
  if (!read_cruise_alt_ft(smiths_scratchpad, ft)) return cdu_reject();
  // The save must come before the assignment, or the slot would hold the new value.
  if (cruise_alt_prev <= 0) cruise_alt_prev = cruise_alt;
  cruise_alt = ft;
  cdu_route_value_changed();
  smiths_scratchpad.clear();
}

void cdu_enter_target_speed(const SpeedTarget& t) {
  // An empty scratchpad returns without a message.
  if (smiths_scratchpad.empty()) return;
  SpeedMachEntry e;
  // Both checks run before anything is stored, so a refusal leaves targets and slots unchanged.
  if (!read_speed_mach(smiths_scratchpad, cdu_least_speed_kt(t.phase), MAX_TARGET_KT, e) || !mach_within(e, t.phase))
    return cdu_reject();
  if (e.has_speed) {
    // A negative slot means nothing is saved yet, so only the first change of a modification
    // records the old value.
    if (*t.ias_prev < 0) *t.ias_prev = *t.ias;
    *t.ias = e.kt;
  }
  if (e.has_mach) {
    if (*t.mach_prev < 0) *t.mach_prev = *t.mach;
    *t.mach = e.mach;
  }
  smiths_scratchpad.clear();
  cdu_route_value_changed();
}

void cdu_enter_speed_restriction(const SpeedRestriction& r, int phase) {
  const std::string& s = smiths_scratchpad;
  if (s.empty()) return;
  // "250/10000": at least the phase's least speed below at least 1000 ft, in feet.
  const SpeedAltitudeRange range = {.min_kt = cdu_least_speed_kt(phase),
                                    .max_kt = CDU_MAX_SPEED_KT,
                                    .min_ft = 1000,
                                    .max_ft = int32_t(CDU_MAX_ALT_FT) - 1,
                                    .speed_optional = false,
                                    .flight_levels = false};
  SpeedAltitudeEntry e;
  // find returns npos when there is no '/', which passes the first test and leaves the decision to
  // read_speed_altitude. A '/' in the first three characters is refused: "25/10000" fails while
  // "250/10000" goes on.
  if (s.find('/') < 3 || !read_speed_altitude(s, range, e)) return cdu_reject();
  // Within a modification the restriction is part of it: ERASE returns to the one before.
  if (fpl_changed_state == 4 && *r.prev_kt < 0) {
    *r.prev_kt = *r.kt;
    *r.prev_ft = *r.ft;
  }
  *r.kt = e.kt;
  *r.ft = e.ft;
  smiths_scratchpad.clear();
}

bool perf_set_wind(double dir, double speed) {
  // The negated test also refuses NaN. Values are truncated, so 270.9 degrees stores 270.
  if (!(dir >= 0 && dir <= 360 && speed >= 0 && speed < 1000)) return false;
  crz_wind_dir = int32_t(dir);
  crz_wind_speed = int32_t(speed);
  return true;
}

bool perf_set_temperature(double x, bool isa) {
  // At 35000 ft the standard is 15 - 1.98 x 35 = -54.3: an ISA deviation of +10 gives an OAT of
  // -44.3, and an OAT of -50 gives a deviation of +4.3.
  const double standard = 15.0 - 1.98 * double(cruise_alt / 1000);
  const double dev = isa ? x : x - standard, oat = isa ? x + standard : x;
  if (!(std::fabs(dev) <= CDU_MAX_TEMPERATURE_C && std::fabs(oat) <= CDU_MAX_TEMPERATURE_C)) return false;
  isa_deviation = dev;
  toc_oat = oat;
  return true;
}

// Rows are indexed as climb, cruise and descent by cdu_enter_speed_limit and perf_limits_body.
const SpeedLimitRow perf_limit_rows[3] = {
    {.min = {.ias = &ClimbIasMin, .mach = &climb_mach_min}, .max = {.ias = &ClimbIasMax, .mach = &climb_mach_max}},
    {.min = {.ias = &CruiseIasMin, .mach = &cruise_mach_min}, .max = {.ias = &CruiseIasMax, .mach = &cruise_mach_max}},
    {.min = {.ias = &descent_ias_min, .mach = &descent_mach_min},
     .max = {.ias = &descent_ias_max, .mach = &descent_mach_max}},
};

void cdu_enter_speed_limit(int row, bool is_max, CduLines io) {
  // A row outside 0-2 is ignored without a message.
  if (row < 0 || row > 2) return;
  // The zeros fill a copy: a refused entry stays as typed.
  std::string s = io.pad;
  // "250/.78" becomes "250/.780" and "250/.7" becomes "250/.700".
  if (s.size() == 6) s += "00";
  else if (s.size() == 7) s += "0";
  int32_t speed = 0;
  double mach = 0;
  const int phase = row == 0 ? ENVELOPE_CLIMB : ENVELOPE_NOT_CLIMB;
  // The layout is fixed: speed digits at 0-2, "/." at 3-4 and Mach digits at 5-7, with read_mach
  // given ".780" from position 4.
  if (s.size() != 8 || s.compare(3, 2, "/.") != 0 || s.substr(5).find_first_not_of("0123456789") != std::string::npos ||
      !read_speed_kt(s.substr(0, 3), cdu_least_speed_kt(phase), CDU_MAX_SPEED_KT, speed) ||
      !read_mach(s.substr(4), mach) || !mach_within({.has_mach = true, .mach = mach}, phase)) {
    io.msg = "INVALID ENTRY";
    return;
  }
  const SpeedLimitRow& r = perf_limit_rows[row];
  const SpeedLimit& other = is_max ? r.min : r.max;
  // A limit of 0 on the other side is not set and bounds nothing.
  auto ordered = [is_max](double v, double o) { return o <= 0 || (is_max ? o <= v : v <= o); };
  if (!ordered(speed, *other.ias) || !ordered(mach, *other.mach)) {
    io.msg = "INVALID ENTRY";
    return;
  }
  const SpeedLimit& l = is_max ? r.max : r.min;
  *l.ias = speed;
  *l.mach = mach;
  io.pad.clear();
}

std::string cdu_eta_hhmm(double minutes) {
  const bool local = DispETALocalTime == 1;
  int32_t hour = 0, minute = 0;
  // Hours come from clock_hour or zulu_hour, while minutes always come from zulu_minute.
  eta_clock(local ? clock_hour : zulu_hour, zulu_minute, 0, minutes, hour, minute);
  return cdu_format("%02d%02d", int(hour), int(minute));
}

const char* cdu_eta_zone() { return DispETALocalTime == 1 ? "L" : "Z"; }

double cdu_mean_speed(double dist, double descent_factor) {
  // At 100 NM or less, or for NaN, the plain ground speed is returned.
  if (!(dist > 100.0)) return ground_speed;
  // At 300 NM, ground speed 450, factor 0.9 and DescentIas 280, this gives (200 x 450 + 100 x 0.9
  // x 280) / 300 = 384.
  return ((dist - 100.0) * ground_speed + 100.0 * descent_factor * DescentIas) / dist;
}

double cdu_fuel_at(double dist, double speed) {
  // A zero, negative or NaN speed returns the fuel on board with no burn.
  if (!(speed > 0)) return read_fuel_on_board();
  double burn = get_total_fuel_flow() * dist / speed;
  // With a flow of 6000, 300 NM and speed 400, the burn is 4500; a ground speed of 450 scales it
  // to 4000, which is the same as flow x dist / ground_speed.
  if (ground_speed > speed) burn *= speed / ground_speed;
  return read_fuel_on_board() - burn;
}

// For example, 150000 lb shows as 150.0 under pounds.
double cdu_shown_weight(double lb) { return (WeightUnit == "KGS" ? lb * kg_per_lb : lb) / 1000.0; }
