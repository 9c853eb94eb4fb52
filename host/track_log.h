// The path flown, sampled for a scenario's `track` command and for tests: one row every
// interval of simulated time, with the aircraft's state, the autopilot's targets and what
// the module publishes of LNAV, VNAV, the active waypoint and its plan.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace simhost {

class SimHost;

// Where the module's published records keep what the track reads (checked against the
// module's own types by the tests).
struct PublishedLayout {
  static constexpr unsigned kPlanRecordSize = 320, kIdentSize = 16;
  static constexpr unsigned kLat = 16, kLon = 24, kType = 32, kSegment = 56, kRole = 64, kAlt = 88, kSpd = 96,
                            kIntc = 104, kEntered = 116, kHold = 120, kPredicted = 124, kCrossedAt = 196;
  static constexpr unsigned kHoldRecordSize = 160, kHoldPatternLat = 72, kHoldPatternLon = 112, kHoldCapacity = 10;
};

struct TrackRow {
  double t = 0.0;            // simulated seconds
  double lat = 0.0, lon = 0.0;
  double alt_ft = 0.0, ias_kt = 0.0, hdg_true = 0.0, vs_fpm = 0.0;
  std::string active;        // the active waypoint's ident, "" without a published plan
  int lnav = 0, vnav = 0;
  double mach = 0.0, ground_ft = 0.0;
  // What the autopilot was last sent (or the pilot set).
  double ap_alt_ft = 0.0, ap_vs_fpm = 0.0, ap_ias_kt = 0.0, ap_mach = 0.0;
  int ap_mach_hold = 0;
  int act = -1;              // the active record's index in the plan, -1 none
  // Read from the module where it tells them; -1 where it does not.
  int mod = -1;              // 1 while a modification waits for EXEC
  int holding = -1;          // while a hold is flown, the corner flown to (1-4); 0 none
  int cruise_ft = -1;        // the cruise level the module flies, 0 none entered
  int plan = -1;             // index of the plan in force in TrackLog::plans(), -1 none kept
};

// A record of the published plan, as far as the path flown is judged against it.
struct PlanFix {
  std::string ident, type, segment, role;
  double lat = 0.0, lon = 0.0;
  double alt = -999.0, spd = -999.0;  // -999 none
  double intc = -1.0;                 // intercept course, magnetic; below 0 none
  int entered = 0;                    // the pilot entered the constraint
  int crossed_at = 0;                 // an entered altitude to cross at, not at or above
  int predicted = 0;                  // the altitude and speed are the FMS's prediction
  int hold = 0;                       // a hold at the fix
  bool operator==(const PlanFix&) const = default;
};

// A racetrack the module placed: point 0 its fix, 1..4 its corners in flying order.
struct HoldShape {
  double lat[5] = {}, lon[5] = {};
  bool operator==(const HoldShape&) const = default;
};

// The plan in force from `t` on: its records, the holds placed and the start of a
// direct-to's leg.
struct PlanSnapshot {
  double t = 0.0;
  std::vector<PlanFix> fixes;
  std::vector<HoldShape> holds;
  int dto = 0;                        // 1: the active leg starts at dto_lat/lon
  double dto_lat = 0.0, dto_lon = 0.0;
  double magvar = 0.0;                // degrees east, for intercept courses
  bool same_plan(const PlanSnapshot& o) const {
    return fixes == o.fixes && holds == o.holds && dto == o.dto && dto_lat == o.dto_lat && dto_lon == o.dto_lon;
  }
};

// The row of the host's present state.
TrackRow track_row(const SimHost& host);
// The published plan and what the module tells of its holds and direct-to.
PlanSnapshot plan_snapshot(const SimHost& host);

// "t,lat,lon,alt,ias,hdg_true,vs,active,lnav,vnav,mach,gnd,ap_alt,ap_vs,ap_ias,ap_mach,
// ap_mach_hold,act,mod,holding"
const char* track_header();
std::string format_track_row(const TrackRow& r);

// Samples the host after each frame once `interval_s` of simulated time has passed since
// the last row; writes to a file when one is open and keeps the rows, and each plan they
// were flown on, for a caller.
class TrackLog {
 public:
  TrackLog(double interval_s, bool keep_rows) : interval_s_(interval_s), keep_rows_(keep_rows) {}
  ~TrackLog();
  TrackLog(const TrackLog&) = delete;
  TrackLog& operator=(const TrackLog&) = delete;

  // Opens (truncates) the file and writes the header; false when it cannot be written.
  bool open(const std::string& path);
  void sample(const SimHost& host);
  const std::vector<TrackRow>& rows() const { return rows_; }
  const std::vector<PlanSnapshot>& plans() const { return plans_; }

 private:
  double interval_s_;
  bool keep_rows_;
  double next_t_ = -1.0;
  std::FILE* file_ = nullptr;
  std::vector<TrackRow> rows_;
  std::vector<PlanSnapshot> plans_;
};

}  // namespace simhost
