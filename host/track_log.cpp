/*
 * Builds track rows and plan snapshots from the aircraft's state, the autopilot's targets, the
 * module's published plan block and named module symbols, and writes the rows as CSV.
 * published_plan finds the plan block and checks the active index against its record count, while
 * text_at and value_at read record fields at PublishedLayout offsets. TrackLog::sample takes at
 * most one row per interval of simulated time and writes it to the file that open created. When
 * rows are kept, each row points at the latest plan snapshot, and a new snapshot is added only
 * when the plan has changed.
 */
#include "host/track_log.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/sim_host.h"

namespace simhost {

namespace {

using L = PublishedLayout;

// "Vek_FlightPlan": a block of plan records, each opening with its ident; the record after
// the last carries "******".
struct PublishedPlan {
  const char* block = nullptr;
  uint32_t records = 0;
  int32_t active = -1;  // 999 and -1 while no plan is active
};

PublishedPlan published_plan(const SimHost& host) {
  PublishedPlan p;
  uint32_t plan_size = 0, pos_size = 0;
  p.block = static_cast<const char*>(host.lookup_shared_var("Vek_FlightPlan", nullptr, &plan_size));
  const auto* pos = static_cast<const int32_t*>(host.lookup_shared_var("vek_act_wpt_pos", nullptr, &pos_size));
  if (!p.block) return p;
  // A trailing partial record is dropped: for example, a 1000-byte block gives 3 records of 320
  // bytes.
  p.records = plan_size / L::kPlanRecordSize;
  // The index is taken only when the variable has at least four bytes and points inside the block,
  // so 999 stays -1 unless the block holds more than 999 records.
  if (pos && pos_size >= sizeof(int32_t) && *pos >= 0 && static_cast<uint32_t>(*pos) < p.records) p.active = *pos;
  return p;
}

std::string text_at(const char* rec, unsigned offset, unsigned size) {
  // strnlen stops at the field's size, so an ident that fills all 16 bytes without a terminator is
  // still read only within its field.
  return std::string(rec + offset, strnlen(rec + offset, size));
}

template <typename T>
T value_at(const char* rec, unsigned offset) {
  T v{};
  // memcpy reads the field whatever its alignment in the record.
  std::memcpy(&v, rec + offset, sizeof v);
  return v;
}

// An int the module keeps under `name`, or -1 where it does not tell.
int module_int(const SimHost& host, const char* name) {
  const void* p = host.module_symbol(name);
  return p ? value_at<int32_t>(static_cast<const char*>(p), 0) : -1;
}

}  // namespace

TrackRow track_row(const SimHost& host) {
  const AircraftState& s = host.aircraft().state();
  TrackRow r;
  r.t = host.sim_seconds();
  r.lat = s.lat;
  r.lon = s.lon;
  r.alt_ft = s.altitude_ft;
  r.ias_kt = s.ias_kt;
  r.hdg_true = s.heading_true;
  r.vs_fpm = s.vs_fpm;
  PublishedPlan plan = published_plan(host);
  if (plan.active >= 0) {
    r.act = plan.active;
    r.active = text_at(plan.block + static_cast<size_t>(plan.active) * L::kPlanRecordSize, 0, L::kIdentSize);
  }
  r.lnav = host.named_var("vek_lnav") >= 0.5 ? 1 : 0;
  r.vnav = host.named_var("vek_vnav") >= 0.5 ? 1 : 0;
  r.mach = host.aircraft().mach();
  r.ground_ft = s.ground_elevation_ft;
  r.ap_alt_ft = s.ap_altitude_ft;
  r.ap_vs_fpm = s.ap_vs_fpm;
  r.ap_ias_kt = s.ap_airspeed_kt;
  r.ap_mach = s.ap_mach;
  r.ap_mach_hold = s.ap_mach_hold ? 1 : 0;
  const int changed = module_int(host, "fpl_changed_state");
  // -1 when the symbol is absent, 1 when the state is 4, and 0 otherwise (a state of 2 gives 0).
  r.mod = changed < 0 ? -1 : (changed == 4 ? 1 : 0);
  r.holding = module_int(host, "holding_active");
  r.cruise_ft = module_int(host, "cruise_alt");
  // While a modification waits, the level flown is the one from before it.
  if (const int prev = module_int(host, "cruise_alt_prev"); r.mod == 1 && prev > 0) r.cruise_ft = prev;
  // A route too short for its cruise level is flown at the lower level its profile reaches.
  if (const void* cap = host.module_symbol("profile_level_cap"); cap && r.mod != 1) {
    const double level = value_at<double>(static_cast<const char*>(cap), 0);
    // With cruise_alt 35000 and a cap of 24000.0, the row reports 24000; a cap of 0 or one above
    // the cruise level changes nothing.
    if (level > 0.0 && level < r.cruise_ft) r.cruise_ft = static_cast<int>(level);
  }
  return r;
}

PlanSnapshot plan_snapshot(const SimHost& host) {
  PlanSnapshot snap;
  snap.t = host.sim_seconds();
  snap.magvar = host.aircraft().magnetic_variation();
  PublishedPlan plan = published_plan(host);
  for (uint32_t i = 0; plan.block && i < plan.records; ++i) {
    const char* rec = plan.block + static_cast<size_t>(i) * L::kPlanRecordSize;
    PlanFix f;
    f.ident = text_at(rec, 0, L::kIdentSize);
    // The sentinel ends the plan, so the records after it are never read.
    if (f.ident == "******") break;
    f.type = text_at(rec, L::kType, 8);
    f.segment = text_at(rec, L::kSegment, 8);
    f.role = text_at(rec, L::kRole, 8);
    f.lat = value_at<double>(rec, L::kLat);
    f.lon = value_at<double>(rec, L::kLon);
    f.alt = value_at<double>(rec, L::kAlt);
    f.spd = value_at<double>(rec, L::kSpd);
    f.intc = value_at<double>(rec, L::kIntc);
    f.entered = value_at<int32_t>(rec, L::kEntered);
    f.hold = value_at<int32_t>(rec, L::kHold);
    f.predicted = value_at<int32_t>(rec, L::kPredicted);
    f.crossed_at = value_at<int32_t>(rec, L::kCrossedAt);
    snap.fixes.push_back(std::move(f));
  }
  const int holds = module_int(host, "hold_count");
  if (const auto* list = static_cast<const char*>(host.module_symbol("hold_list")))
    for (int h = 1; h <= holds && h <= static_cast<int>(L::kHoldCapacity); ++h) {
      HoldShape shape;
      const char* rec = list + static_cast<size_t>(h) * L::kHoldRecordSize;
      // The fix and four corners are doubles stored 8 bytes apart.
      for (int k = 0; k < 5; ++k) {
        shape.lat[k] = value_at<double>(rec, L::kHoldPatternLat + 8 * k);
        shape.lon[k] = value_at<double>(rec, L::kHoldPatternLon + 8 * k);
      }
      snap.holds.push_back(shape);
    }
  // A missing symbol (-1) counts as no direct-to.
  snap.dto = std::max(module_int(host, "dto_active"), 0);
  if (const void* p = host.module_symbol("dto_origin_lat")) snap.dto_lat = value_at<double>(static_cast<const char*>(p), 0);
  if (const void* p = host.module_symbol("dto_origin_lon")) snap.dto_lon = value_at<double>(static_cast<const char*>(p), 0);
  return snap;
}

const char* track_header() {
  return "t,lat,lon,alt,ias,hdg_true,vs,active,lnav,vnav,mach,gnd,ap_alt,ap_vs,ap_ias,ap_mach,ap_mach_hold,act,mod,"
         "holding";
}

std::string format_track_row(const TrackRow& r) {
  char line[256];
  std::snprintf(line, sizeof line, "%.1f,%.6f,%.6f,%.0f,%.1f,%.1f,%.0f,", r.t, r.lat, r.lon, r.alt_ft, r.ias_kt,
                r.hdg_true, r.vs_fpm);
  std::string out = line;
  // Commas, quotes and control characters in the ident become '_' so they cannot split or break
  // the CSV columns.
  for (char c : r.active) out += (c == ',' || c == '"' || static_cast<unsigned char>(c) < 32) ? '_' : c;
  std::snprintf(line, sizeof line, ",%d,%d,%.3f,%.0f,%.0f,%.0f,%.0f,%.3f,%d,%d,%d,%d", r.lnav, r.vnav, r.mach,
                r.ground_ft, r.ap_alt_ft, r.ap_vs_fpm, r.ap_ias_kt, r.ap_mach, r.ap_mach_hold, r.act, r.mod,
                r.holding);
  return out + line;
}

TrackLog::~TrackLog() {
  if (file_) std::fclose(file_);
}

bool TrackLog::open(const std::string& path) {
  // Reopening closes the previous file first.
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) return false;
  std::fprintf(file_, "%s\n", track_header());
  // The flush makes the header readable while the run goes on.
  std::fflush(file_);
  return true;
}

void TrackLog::sample(const SimHost& host) {
  double t = host.sim_seconds();
  // The 1e-9 slack keeps a frame that lands on the due time, give or take rounding, from being
  // skipped.
  if (next_t_ >= 0.0 && t + 1e-9 < next_t_) return;
  next_t_ = (next_t_ < 0.0 ? t : next_t_) + interval_s_;
  // With an interval of 1 and next_t_ of 10, a frame at t=10 sets 11; after a pause reaching t=15,
  // 11 <= 15, so the next row is due at 16.
  if (next_t_ <= t) next_t_ = t + interval_s_;  // a pause or a long frame: no burst of rows
  TrackRow r = track_row(host);
  if (file_) {
    std::fprintf(file_, "%s\n", format_track_row(r).c_str());
    std::fflush(file_);
  }
  if (!keep_rows_) return;
  PlanSnapshot snap = plan_snapshot(host);
  // same_plan ignores t and magvar, so a snapshot keeps the time at which its plan first appeared.
  if (plans_.empty() || !plans_.back().same_plan(snap)) plans_.push_back(std::move(snap));
  r.plan = static_cast<int>(plans_.size()) - 1;
  rows_.push_back(std::move(r));
}

}  // namespace simhost
