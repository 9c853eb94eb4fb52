/*
 * Holds the navigation database's loader-filled tables as fixed global arrays, each paired with a
 * count of rows in use. It also holds the state of the lookups built on them: the loaded airport's
 * runway table, the search and near lists with their centres, the current airway name with its
 * start and end indexes, and the load tallies. Text fields are filled through nav_copy_text, which
 * caps and terminates them. Fix and airway-fix rows become NavRecord rows of type "I". The name
 * lists of an AptBlock are 1-based, keep each name once and take no more once full.
 */
#include "navdb/navdb.h"

#include <cstddef>
#include <cstring>

// Each table's count is written for every row its loader adds, and the loaders of different
// tables run side by side: each count starts a cache line of its own, where two counts in
// one line would pass it from core to core at every row.
constexpr std::size_t kCountLine = 64;

NavRecord nav_airports[nav_airport_slots];
alignas(kCountLine) int nav_airport_count = 0;
NavRecord nav_navaids[nav_navaid_slots];
alignas(kCountLine) int nav_navaid_count = 0;
NavFix nav_intersections[nav_intersection_slots];
alignas(kCountLine) int nav_intersection_count = 0;
AirwayFix nav_airway_fixes[nav_airway_fix_slots];
alignas(kCountLine) int nav_airway_fix_count = 0;
RwyRecord nav_runways[nav_runway_slots];
alignas(kCountLine) int nav_runway_count = 0;
AirwayBreak nav_airway_breaks[nav_airway_break_slots];
alignas(kCountLine) int nav_airway_break_count = 0;
ProcHeader nav_procs[nav_proc_slots];
alignas(kCountLine) int nav_proc_count = 0;
ProcLeg nav_proc_legs[nav_proc_leg_slots];
alignas(kCountLine) int nav_proc_leg_count = 0;

AtcBoundary atc_boundaries[atc_boundary_slots];
alignas(kCountLine) int atc_boundary_count = 0;
NavPoint atc_boundary_points[atc_point_slots];
alignas(kCountLine) int atc_boundary_point_count = 0;
int atc_boundaries_loaded = 0;

AptInfo apt_infos[apt_info_slots];
alignas(kCountLine) int apt_info_count = 0;

AptBlock apt_blocks[apt_block_slots];
int origin_runway_index = 0;
int dest_runway_index = 0;

RwyRecord loaded_rwy_table[apt_rwy_limit + 1];
int loaded_rwy_count = 0;
int loaded_rwy_base = 0;
int loaded_rwy_index = -999;
std::string loaded_apt_elev_text;
std::string plan_apt_ident;
std::string dest_info_loaded_1;
std::string dest_info_loaded_2;
std::string dest_info_text_1;
std::string dest_info_text_2;

NavRecord nav_search_list[nav_search_slots];
int nav_search_count = 0;
int fix_match_count = 0;
NavRecord nav_lists_21a[21];

std::string airway_name;
int airway_start_index = 0;
int airway_end_index = 0;
int gnsxls_airway_line = 0;
int gnsxls_airway_choice = 0;

std::string refnav_runway_data;

NavRecord near_airports_wide[near_wide_slots];
int near_airports_wide_count = 0;
NavRecord near_airports[near_close_slots];
int near_airports_count = 0;
NavRecord near_navaids_wide[near_wide_slots];
int near_navaids_wide_count = 0;
NavRecord near_navaids[near_close_slots];
int near_navaids_count = 0;
NavRecord near_airway_fixes_wide[near_airway_fix_wide_slots];
int near_airway_fixes_wide_count = 0;
NavRecord near_airway_fixes[near_airway_fix_slots];
int near_airway_fixes_count = 0;

NavPoint near_airports_wide_centre = {-999.0, -999.0};
NavPoint near_airports_centre = {-999.0, -999.0};
NavPoint near_navaids_wide_centre = {-999.0, -999.0};
NavPoint near_navaids_centre = {-999.0, -999.0};
NavPoint near_airway_fixes_wide_centre = {-999.0, -999.0};
NavPoint near_airway_fixes_centre = {-999.0, -999.0};

int navdb_loaded = 0;
int nav_lines_skipped = 0;
int nav_records_dropped = 0;

// Copies at most size - 1 bytes of src, stopping early at its NUL, and always writes the
// terminator. A null src gives an empty text, and a size of zero or less leaves dst untouched.
// With size 4 and src "ABCDE", dst becomes "ABC".
void nav_copy_text(char* dst, int size, const char* src) {
  if (size <= 0) return;
  size_t n = src ? strnlen(src, static_cast<size_t>(size - 1)) : 0;
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

namespace {

// A fix's record: its ident and position, type "I", the rest empty.
NavRecord fix_record(const char (&ident)[nav_ident_size], double lat, double lon) {
  NavRecord r{};
  // Copies sizeof r.ident bytes from the fixed-size ident, bytes after its NUL included, with no
  // capacity cut.
  std::memcpy(r.ident, ident, sizeof r.ident);
  nav_copy_text(r.type, nav_type_size, "I");
  r.lat = lat;
  r.lon = lon;
  return r;
}

// Adds name to a 1-based list whose rows 1..count are in use, with row 0 left alone. A name whose
// first proc_name_size - 1 characters match an existing row is not added again. Returns 1 when a
// row was added and 0 for a duplicate or a full list. The new row's index can reach limit, so the
// list must hold limit + 1 rows.
int add_name(char (*list)[proc_name_size], int& count, int limit, const char* name) {
  for (int i = 1; i <= count; ++i) {
    if (std::strncmp(list[i], name, proc_name_size - 1) == 0) return 0;
  }
  if (count >= limit) return 0;
  ++count;
  nav_copy_text(list[count], proc_name_size, name);
  return 1;
}

}  // namespace

NavRecord nav_record_of(const NavFix& fix) { return fix_record(fix.ident, fix.lat, fix.lon); }

// Builds the same type "I" record as a plain fix, then adds the airway, seq and dup that airway
// fixes carry.
NavRecord nav_record_of(const AirwayFix& fix) {
  NavRecord r = fix_record(fix.ident, fix.lat, fix.lon);
  std::memcpy(r.extra, fix.airway, sizeof r.extra);
  r.seq = fix.seq;
  r.dup = fix.dup;
  return r;
}

// Follows the same 1-based, no-duplicate rule as add_name, over runway idents compared on their
// first rwy_ident_size - 1 characters and capped at apt_rwy_name_limit.
int apt_block_add_rwy_name(AptBlock& block, const char* name) {
  for (int i = 1; i <= block.rwy_name_count; ++i) {
    if (std::strncmp(block.rwy_names[i], name, rwy_ident_size - 1) == 0) return 0;
  }
  if (block.rwy_name_count >= apt_rwy_name_limit) return 0;
  ++block.rwy_name_count;
  nav_copy_text(block.rwy_names[block.rwy_name_count], rwy_ident_size, name);
  return 1;
}

int apt_block_add_proc_name(AptBlock& block, const char* name) {
  return add_name(block.proc_names, block.proc_name_count, apt_proc_name_limit, name);
}

int apt_block_add_trans_name(AptBlock& block, const char* name) {
  return add_name(block.trans_names, block.trans_count, apt_trans_limit, name);
}
