// The aircraft's attitude motions: roll and climb-rate changes that lag the
// flight-director commands, the take-off run, flaps, the angle-of-attack limit, the
// ILS markers and the approach hold's captures, as the module reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/aircraft_model.h"
#include "host/nav_stations.h"
#include "platform/host/gauge_host.h"
#include "platform/host/sim_token_ids.h"

using simhost::AircraftModel;

namespace {

// KPDX runway 10R: threshold, magnetic course, ILS 111.30.
constexpr double THR_LAT = 45.5939, THR_LON = -122.6273, LOC_COURSE = 85.0;

double raw(const AircraftModel& m, int id) {
  TokenVar t{};
  t.id = id;
  m.read_token(&t);
  return t.value;
}

void fly(AircraftModel& m, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 18); ++i) m.step(1.0 / 18.0);
}

// An aircraft on the sample navigation data, NAV 1 on the KPDX 10R localizer.
void tune_kpdx_10r(AircraftModel& m) {
  std::vector<simhost::NavStationEntry> stations;
  simhost::load_nav_stations(SAMPLE_SIM_DIR, &stations);
  m.set_station_resolver(simhost::make_station_resolver(stations));
  m.state().nav1_mhz = 111.30;
  m.refresh();
}

// On the extended centre line `nm` before the threshold (negative: past it).
void place_on_final(AircraftModel& m, double nm, double offset_deg = 0.0) {
  m.state().lat = THR_LAT;
  m.state().lon = THR_LON;
  const double course_true = LOC_COURSE + m.magnetic_variation() + offset_deg;
  const double back = (course_true + 180.0) * M_PI / 180.0;
  auto& s = m.state();
  s.lat = THR_LAT + nm / 60.0 * std::cos(back);
  s.lon = THR_LON + nm / 60.0 * std::sin(back) / std::cos(THR_LAT * M_PI / 180.0);
  s.heading_true = course_true;
  m.refresh();
}

// The runway's centre line: the threshold to the far one (28L), 11,000 ft, flat-earth NM.
constexpr double END_LAT = 45.5884, END_LON = -122.5839, LENGTH_FT = 11000, FT_PER_NM = 6076.12;
const double K = std::cos(THR_LAT * M_PI / 180.0);
const double EX = (END_LON - THR_LON) * 60.0 * K, EY = (END_LAT - THR_LAT) * 60.0, LEN = std::hypot(EX, EY);
const double RUNWAY_TRUE = std::atan2(EX, EY) * 180.0 / M_PI;

// Feet along the runway from the threshold, and right of its centre line.
double along(const AircraftModel& m) {
  return ((m.state().lon - THR_LON) * 60.0 * K * EX + (m.state().lat - THR_LAT) * 60.0 * EY) / LEN * FT_PER_NM;
}
double right(const AircraftModel& m) {
  return ((m.state().lon - THR_LON) * 60.0 * K * EY - (m.state().lat - THR_LAT) * 60.0 * EX) / LEN * FT_PER_NM;
}

}  // namespace

TEST(FlightMotions, RollAndClimbRateLagTheCommandsTheCuesShow) {
  AircraftModel m;
  auto& s = m.state();
  s.altitude_ft = s.ap_altitude_ft = 5000;
  s.ias_kt = 250;
  s.ap_master = s.flight_director = true;
  m.refresh();
  m.apply_key_event(KEY_AP_HEADING_SET, 90);
  m.apply_key_event(KEY_AP_ALTITUDE_SET, 9000);
  m.apply_key_event(KEY_AP_VS_SET, 2000);
  fly(m, 1.0);
  // Rolled 5 degrees right, climbing at 400 ft/min, while the commands already ask for
  // the full bank and rate: the simulator signs are left wing down and nose down.
  EXPECT_NEAR(raw(m, TOK_BANK), -5.0, 0.01);
  EXPECT_NEAR(raw(m, TOK_FD_BANK), -25.0, 0.01);
  EXPECT_NEAR(raw(m, TOK_VERTICAL_SPEED) / 1.30048, 400.0, 1.0);
  EXPECT_LT(raw(m, TOK_FD_PITCH), raw(m, TOK_PITCH) - 2.0);
  EXPECT_EQ(raw(m, TOK_AP_VERTICAL_SPEED), 2000.0);
  EXPECT_EQ(raw(m, TOK_AP_VS_HOLD), 1.0);
  fly(m, 10.0);
  EXPECT_NEAR(raw(m, TOK_BANK), -25.0, 0.01);
  EXPECT_NEAR(raw(m, TOK_FD_PITCH), raw(m, TOK_PITCH), 0.01);
  // Level at the selected altitude: altitude mode still engaged, no selected rate.
  fly(m, 180.0);
  EXPECT_DOUBLE_EQ(s.altitude_ft, 9000.0);
  EXPECT_EQ(raw(m, TOK_AP_VS_HOLD), 1.0);
  EXPECT_EQ(raw(m, TOK_AP_VERTICAL_SPEED), 0.0);
  EXPECT_EQ(raw(m, TOK_SIDESLIP), 0.0);
}

TEST(FlightMotions, TakeOffRunWithTheFlightDirectorRotatesAtTheSelectedSpeed) {
  AircraftModel m;
  auto& s = m.state();
  s.ground_elevation_ft = s.altitude_ft = 433;
  s.on_ground = true;
  s.heading_true = 360;
  s.ap_airspeed_kt = 160;
  s.ap_altitude_ft = 5000;
  s.ap_vs_fpm = 2000;
  m.refresh();
  // Without the flight director the aircraft stands.
  fly(m, 5.0);
  EXPECT_EQ(s.ias_kt, 0.0);
  s.flight_director = true;
  s.ap_heading = 360 - m.magnetic_variation();
  fly(m, 5.0);
  const double early_cue = raw(m, TOK_FD_PITCH);  // at 20 kt
  fly(m, 36.0);  // 4 kt a second at take-off thrust, the engines spooling up for the first 2 s
  EXPECT_TRUE(s.on_ground);
  EXPECT_NEAR(s.ias_kt, 156.0, 0.5);
  const double cue = raw(m, TOK_FD_PITCH);
  EXPECT_LT(cue, -8.0);  // the climb attitude, nose down positive
  EXPECT_NEAR(early_cue, cue, 0.01);  // the same attitude all along the roll
  EXPECT_EQ(raw(m, TOK_PITCH), 0.0);
  fly(m, 2.0);
  EXPECT_NEAR(raw(m, TOK_PITCH), -3.0, 0.2);  // rotating at 3 degrees a second
  fly(m, 10.0);
  EXPECT_FALSE(s.on_ground);
  EXPECT_GT(s.altitude_ft, 500.0);
  EXPECT_LT(raw(m, TOK_PITCH), -8.0);
  fly(m, 30.0);
  EXPECT_NEAR(s.vs_fpm, 2000.0, 1.0);
  // Climbing at the selected rate and speed the aircraft holds the attitude the cue
  // asked for on the ground.
  EXPECT_NEAR(raw(m, TOK_PITCH), cue, 1.5);
}

TEST(FlightMotions, FlapsMoveAtTwoDegreesASecondAndWidenThePitchLimit) {
  AircraftModel m;
  auto& s = m.state();
  s.altitude_ft = s.ap_altitude_ft = 3000;
  s.ias_kt = 160;
  m.refresh();
  // The B777 reads 349 as a pitch limit (37 - v / 25000 x 80) / 3 degrees above the
  // aircraft symbol: the margin left to the stalling angle of attack.
  auto limit = [&] { return -(37.0 - raw(m, TOK_349) / 25000.0 * 80.0) / 3.0; };
  const double clean = limit();
  EXPECT_NEAR(clean, 14.0 - m.angle_of_attack(), 1e-9);
  s.flaps_target_deg = 30;
  struct Step {
    double seconds, flaps, handle, percent;
  };
  // The handle stands in the 3/4 detent of the 30 degrees selected while the flaps run.
  const Step steps[] = {{5, 10, 10923, 25}, {5, 20, 10923, 50}, {10, 30, 10923, 75}};
  for (const Step& st : steps) {
    fly(m, st.seconds);
    EXPECT_NEAR(raw(m, TOK_FLAPS_POSITION), st.flaps, 0.01);
    EXPECT_NEAR(raw(m, TOK_FLAPS_HANDLE), st.handle, 1.0);
    EXPECT_NEAR(raw(m, TOK_FLAPS_LEFT_PERCENT), st.percent, 0.05);
    EXPECT_NEAR(raw(m, TOK_FLAPS_RIGHT_PERCENT), st.percent, 0.05);
  }
  EXPECT_NEAR(limit(), clean + 4.5, 0.01);
  s.ias_kt = 120;  // slower: more angle of attack, less margin
  EXPECT_LT(limit(), clean);
}

TEST(FlightMotions, MarkersAreHeardWithinAThirdOfAMileBeforeTheThreshold) {
  AircraftModel m;
  m.state().altitude_ft = 2000;
  tune_kpdx_10r(m);
  struct Case {
    double nm;
    int marker;
  };
  const Case cases[] = {{8.0, 0}, {4.8, 1}, {4.5, 1}, {4.1, 0}, {2.0, 0}, {0.85, 2},
                        {0.6, 2}, {0.3, 3},  {0.15, 3}, {0.05, 3}, {-0.5, 0}};
  for (const Case& c : cases) {
    place_on_final(m, c.nm);
    EXPECT_EQ(raw(m, TOK_MARKER_BEACON), c.marker) << c.nm << " nm";
  }
  // Nothing tuned: no markers, and the NAV 1 flag says no usable signal.
  m.state().nav1_mhz = 117.95;
  m.refresh();
  EXPECT_EQ(raw(m, TOK_MARKER_BEACON), 0.0);
  EXPECT_EQ(static_cast<int>(raw(m, TOK_NAV1_FLAGS)), 0x08);
}

// Coupled approaches at the speeds the aircraft flies them, the flight director on or off,
// in a crosswind: the localizer, then the glideslope captured, down to 200 ft on the
// centre line and the path; the touchdown at the threshold, and a rollout that stays on the
// runway's centre line (not the localizer's course, 1.6 degrees off it) and stops on it.
TEST(FlightMotions, ApproachHoldCapturesTheLocalizerThenTheGlideslopeAndLandsOnTheRunway) {
  struct Row {
    const char* what;
    double ias;
    bool flight_director;
    double wind_dir, wind_kt;
  };
  const Row rows[] = {
      {"130 kt", 130, true, 0, 0},
      {"140 kt", 140, true, 0, 0},
      {"150 kt", 150, true, 0, 0},
      {"160 kt", 160, true, 0, 0},
      {"150 kt, the autopilot alone", 150, false, 0, 0},
      {"150 kt, 15 kt across from the left", 150, true, 10, 15},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    AircraftModel m;
    auto& s = m.state();
    s.altitude_ft = s.ap_altitude_ft = 2500;
    s.ground_elevation_ft = 31;
    s.ias_kt = s.ap_airspeed_kt = row.ias;
    s.flaps_deg = s.flaps_target_deg = 30;
    s.ap_master = true;
    s.flight_director = row.flight_director;
    s.wind_dir = row.wind_dir;
    s.wind_speed_kt = row.wind_kt;
    tune_kpdx_10r(m);
    place_on_final(m, 15.0, 10.0);  // 10 degrees off the course line: an intercept
    s.ap_heading = LOC_COURSE + 30.0;
    s.ap_approach_hold = true;
    m.refresh();
    EXPECT_EQ(raw(m, TOK_AP_112), 1.0);
    EXPECT_EQ(raw(m, TOK_AP_LOC_HOLD), 0.0);
    EXPECT_EQ(raw(m, TOK_AP_HEADING_HOLD), 1.0);
    bool loc = false, gs_after_loc = false;
    for (int i = 0; i < 400 && !gs_after_loc; ++i) {
      fly(m, 1.0);
      if (!loc) {
        EXPECT_EQ(raw(m, TOK_AP_GLIDESLOPE_HOLD), 0.0);
      }
      loc = loc || raw(m, TOK_AP_LOC_HOLD) == 1.0;
      gs_after_loc = loc && raw(m, TOK_AP_GLIDESLOPE_HOLD) == 1.0;
    }
    ASSERT_TRUE(gs_after_loc);
    EXPECT_EQ(raw(m, TOK_AP_HEADING_HOLD), 0.0);
    EXPECT_EQ(raw(m, TOK_AP_VS_HOLD), 0.0);  // the altitude mode gives way to the glideslope
    EXPECT_EQ(raw(m, TOK_AP_VERTICAL_SPEED), 0.0);
    // Down the glideslope to 200 ft above the field, on the centre line and the path.
    std::vector<int> heard;
    while (!s.on_ground && m.radio_altitude_ft() > 200.0) {
      fly(m, 0.5);
      int marker = static_cast<int>(raw(m, TOK_MARKER_BEACON));
      if (marker != 0 && (heard.empty() || heard.back() != marker)) heard.push_back(marker);
    }
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_LT(std::fabs(raw(m, TOK_NAV1_DEVIATION)), 20.0);
    EXPECT_LT(std::fabs(raw(m, TOK_GLIDESLOPE_DEVIATION)), 20.0);
    EXPECT_LT(s.vs_fpm, -500.0);
    // The touchdown, then the rollout to a stop: never off the ground again.
    for (int i = 0; i < 18 * 120 && !s.on_ground; ++i) m.step(1.0 / 18.0);
    ASSERT_TRUE(s.on_ground);
    EXPECT_GT(along(m), -100.0);
    EXPECT_LT(along(m), 1500.0);
    EXPECT_LT(std::fabs(right(m)), 30.0);
    double widest = 0.0;
    for (int i = 0; i < 18 * 240 && s.ias_kt > 0.0; ++i) {
      m.step(1.0 / 18.0);
      ASSERT_TRUE(s.on_ground) << along(m) << " ft along";
      widest = std::max(widest, std::fabs(right(m)));
    }
    EXPECT_EQ(s.ias_kt, 0.0);
    EXPECT_LT(along(m), LENGTH_FT - 1000.0);
    EXPECT_LT(widest, 30.0);  // within a 150-ft runway's middle
    EXPECT_LT(std::fabs(right(m)), 5.0);
    EXPECT_LT(std::fabs(std::remainder(s.heading_true - RUNWAY_TRUE, 360.0)), 0.5);
    EXPECT_LT(s.engines[0].power, simhost::ENGINE_IDLE_POWER + 0.5);
    // It stands; the flight director switched off and on again arms the take-off at a
    // take-off speed.
    fly(m, 10.0);
    EXPECT_EQ(s.ias_kt, 0.0);
    s.flight_director = false;
    fly(m, 1.0);
    s.flight_director = true;
    fly(m, 10.0);
    EXPECT_EQ(s.ias_kt > 10.0, row.ias > 1.1 * s.vs1_kt);
  }
}

// Touching down long on 10R, nearer the far threshold, whose localizer 28L shares the
// frequency: the rollout follows the same centre line in the direction landed.
TEST(FlightMotions, ALandingLongRollsOnInItsOwnDirection) {
  AircraftModel m;
  auto& s = m.state();
  s.altitude_ft = 41;
  s.ground_elevation_ft = 31;
  s.ias_kt = 140;
  s.vs_fpm = -600;
  tune_kpdx_10r(m);
  place_on_final(m, -1.2);  // 1.2 NM past the threshold of an 1.8 NM runway
  ASSERT_EQ(m.nav1().station.course_deg, 265.0);
  const double heading = s.heading_true, touchdown = along(m);
  fly(m, 2.0);
  ASSERT_TRUE(s.on_ground);
  for (int i = 0; i < 18 * 60 && s.ias_kt > 0.0; ++i) {
    m.step(1.0 / 18.0);
    EXPECT_LT(std::fabs(std::remainder(s.heading_true - heading, 360.0)), 12.0);
  }
  EXPECT_EQ(s.ias_kt, 0.0);
  EXPECT_GT(along(m), touchdown + 1000.0);
  EXPECT_LT(std::fabs(right(m)), 30.0);
  EXPECT_LT(std::fabs(std::remainder(s.heading_true - RUNWAY_TRUE, 360.0)), 1.0);
}
