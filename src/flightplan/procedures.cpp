// Departure and arrival procedures: choice lists, previews and insertion of legs.
#include "flightplan/procedures.h"

#include <cmath>
#include <cstring>

#include "flightplan/flight_plan.h"
#include "flightplan/fpl_ops.h"
#include "navdb/navdb.h"

// Choice lists shared with display code. Each is 1-based: slot 0 is never filled, which is why
// every array has PROC_LIST_CAPACITY + 1 entries, and each count is the index of the last filled
// entry.
std::string dep_sid_list[PROC_LIST_CAPACITY + 1];
int32_t dep_sid_count = 0;
std::string dep_trans_list[PROC_LIST_CAPACITY + 1];
int32_t dep_trans_count = 0;
std::string dep_rwy_list[PROC_LIST_CAPACITY + 1];
int32_t dep_rwy_count = 0;
std::string arr_star_list[PROC_LIST_CAPACITY + 1];
int32_t arr_star_count = 0;
std::string arr_trans_list[PROC_LIST_CAPACITY + 1];
int32_t arr_trans_count = 0;
// Approaches are listed as pairs of type and runway, so one approach type can appear once for each
// runway it serves.
ApprListEntry arr_appr_list[PROC_LIST_CAPACITY + 1];
int32_t arr_appr_count = 0;
std::string arr_appr_trans_list[PROC_LIST_CAPACITY + 1];
int32_t arr_appr_trans_count = 0;
std::string arr_rwy_list[PROC_LIST_CAPACITY + 1];
int32_t arr_rwy_count = 0;
// 1-based position in arr_appr_list of the last entry whose type equals pending_appr_type, or 0
// when there is none; set by apply_approach_selection.
int32_t arr_appr_index = 0;

// Selections waiting to be inserted. FPL_NONE_TEXT, like an empty string, means nothing is chosen,
// and every filter below then lets all blocks through.
std::string pending_sid = FPL_NONE_TEXT, pending_sid_trans = FPL_NONE_TEXT, route_dep_rwy = FPL_NONE_TEXT;
std::string pending_star = FPL_NONE_TEXT, pending_star_trans = FPL_NONE_TEXT, pending_arr_rwy = FPL_NONE_TEXT;
std::string pending_appr_type = FPL_NONE_TEXT, pending_appr_trans = FPL_NONE_TEXT;
int32_t pending_sid_index = 0, pending_star_index = 0;
std::string route_arr_rwy = FPL_NONE_TEXT;
std::string dep_airport_text = FPL_NONE_TEXT, arr_airport_text = FPL_NONE_TEXT;
// Block indices that chosen_block tries first. An index that is out of range, or whose block no
// longer carries the chosen name, falls back to a search by name and runway.
int32_t sid_block_index = 0, star_block_index = 0;
int32_t dep_insert_row = 0, arr_insert_row = 0;

// Preview legs sit at indices 1..8 and slot 0 is unused; preview_from stops after eight legs.
ProcPreviewLeg proc_preview[9];
int32_t proc_preview_count = 0;

// ---------------------------------------------------------------------------------------
// Helpers.

static bool none(const std::string& s) { return s.empty() || s == FPL_NONE_TEXT; }

// A block fits when no runway is chosen, when its runway is ALL, or when its runway text equals
// the chosen one exactly.
static bool runway_fits(const ProcBlock& b, const std::string& runway) {
  return none(runway) || std::strcmp(b.runway, "ALL") == 0 || runway == b.runway;
}

// Scans legs 1..leg_count but stays below proc_leg_slots, so an oversized count cannot index past
// the leg array. No chosen transition matches every block.
static bool has_transition(const ProcBlock& b, const std::string& trans) {
  if (none(trans)) return true;
  for (int k = 1; k <= b.leg_count && k < proc_leg_slots; ++k)
    if (trans == b.legs[k].transition) return true;
  return false;
}

// Clamps the stored count into 0..cap, so a negative count loops zero times and a count above the
// array limit stops at the limit.
static int block_count(const AptBlock& a, bool appr) {
  int n = appr ? a.appr_block_count : a.proc_count;
  int cap = appr ? apt_appr_limit : apt_proc_block_limit;
  return n < 0 ? 0 : (n > cap ? cap : n);
}

static const ProcBlock& block_at(const AptBlock& a, bool appr, int i) { return appr ? a.appr_blocks[i] : a.procs[i]; }

// Index of the block named `name` for `runway` (0 none).
static int find_block(const AptBlock& a, bool appr, const std::string& name, const std::string& runway) {
  // Returns the first match in block order. For example, with two blocks named X for runways 09
  // and 27, runway 27 gives the second block, and no runway gives the first.
  if (none(name)) return 0;
  for (int i = 1; i <= block_count(a, appr); ++i) {
    const ProcBlock& b = block_at(a, appr, i);
    if (name == b.name && runway_fits(b, runway)) return i;
  }
  return 0;
}

// Keeps first-seen order, drops empty and repeated strings, and stops adding without notice once
// PROC_LIST_CAPACITY entries are held.
static void add_unique(std::string* list, int32_t& count, const std::string& s) {
  if (s.empty()) return;
  for (int i = 1; i <= count; ++i)
    if (list[i] == s) return;
  if (count < PROC_LIST_CAPACITY) list[++count] = s;
}

// Mirrors a Smiths list into one of the block's fixed text lists.
template <int N, int M>
static void mirror(char (&dst)[N][M], int& dst_count, const std::string* src, int count) {
  // Rebuilds dst from scratch into rows 1..N-1, leaving row 0 unused, and each copy is sized M by
  // nav_copy_text. For example, with N = 11 at most 10 names are kept even when count is 12.
  dst_count = 0;
  for (int i = 1; i <= count && dst_count < N - 1; ++i) nav_copy_text(dst[++dst_count], M, src[i].c_str());
}

// Appends without clearing, so callers reset the count first; transitions from several blocks then
// merge into one list. Common legs, whose transition is empty, are dropped by add_unique.
static void transitions_of(const ProcBlock& b, std::string* list, int32_t& count) {
  for (int k = 1; k <= b.leg_count && k < proc_leg_slots; ++k) add_unique(list, count, b.legs[k].transition);
}

static void runways_of(const AptBlock& a, bool appr, const std::string& name, const std::string& trans,
                       std::string* list, int32_t& count) {
  // The list is reset here, unlike transitions_of, so each call yields a fresh runway list.
  count = 0;
  // No procedure chosen: every runway of the airport, with or without procedures.
  if (none(name) && none(trans)) {
    for (int r = 1; r <= a.rwy_count && r <= apt_rwy_limit; ++r) add_unique(list, count, a.rwys[r].ident);
    return;
  }
  // Otherwise walks the blocks with this name, or any block with the transition when no name is
  // chosen, and collects their runways.
  for (int i = 1; i <= block_count(a, appr); ++i) {
    const ProcBlock& b = block_at(a, appr, i);
    if (!none(name) && name != b.name) continue;
    if (!has_transition(b, trans)) continue;
    // An ALL block stands for every airport runway. With no name chosen, the first block having
    // the transition already yields every runway, so the loop stops there.
    if (std::strcmp(b.runway, "ALL") == 0 || none(name)) {
      for (int r = 1; r <= a.rwy_count && r <= apt_rwy_limit; ++r) add_unique(list, count, a.rwys[r].ident);
      if (none(name)) break;
    } else {
      add_unique(list, count, b.runway);
    }
  }
}

// ---------------------------------------------------------------------------------------
// List builders.

void set_origin_proc_entry(const std::string& runway, const std::string& transition) {
  // Slot 1 of apt_blocks is used for departures and slot 2 for arrivals throughout. SID names are
  // deduplicated, since blocks for different runways can share one name.
  AptBlock& a = apt_blocks[1];
  dep_sid_count = 0;
  for (int i = 1; i <= block_count(a, false); ++i) {
    const ProcBlock& b = a.procs[i];
    if (runway_fits(b, runway) && has_transition(b, transition)) add_unique(dep_sid_list, dep_sid_count, b.name);
  }
  mirror(a.proc_names, a.proc_name_count, dep_sid_list, dep_sid_count);
}

void set_origin_proc_entry_ext(const std::string& sid, const std::string& runway, int flag) {
  // Collects, in block order, the transitions of every block of the chosen SID that fits the
  // runway, or of all fitting blocks when no SID is chosen.
  AptBlock& a = apt_blocks[1];
  dep_trans_count = 0;
  for (int i = 1; i <= block_count(a, false); ++i) {
    const ProcBlock& b = a.procs[i];
    if ((none(sid) || sid == b.name) && runway_fits(b, runway)) transitions_of(b, dep_trans_list, dep_trans_count);
  }
  mirror(a.trans_names, a.trans_count, dep_trans_list, dep_trans_count);
}

void fill_origin_proc_entry(const std::string& sid) {
  AptBlock& a = apt_blocks[1];
  // Runways for the SID with no transition filter; with no SID chosen this is every runway of the
  // airport.
  runways_of(a, false, sid, FPL_NONE_TEXT, dep_rwy_list, dep_rwy_count);
  mirror(a.rwy_names, a.rwy_name_count, dep_rwy_list, dep_rwy_count);
}

void set_dest_proc_entry(const std::string& runway, const std::string& transition) {
  // Same filtering as the departure list, applied to the STAR blocks of slot 2.
  AptBlock& a = apt_blocks[2];
  arr_star_count = 0;
  for (int i = 1; i <= block_count(a, false); ++i) {
    const ProcBlock& b = a.procs[i];
    if (runway_fits(b, runway) && has_transition(b, transition)) add_unique(arr_star_list, arr_star_count, b.name);
  }
  mirror(a.proc_names, a.proc_name_count, arr_star_list, arr_star_count);
}

void set_dest_proc_entry_ext(const std::string& star, const std::string& runway, int flag) {
  AptBlock& a = apt_blocks[2];
  arr_trans_count = 0;
  for (int i = 1; i <= block_count(a, false); ++i) {
    const ProcBlock& b = a.procs[i];
    if ((none(star) || star == b.name) && runway_fits(b, runway)) transitions_of(b, arr_trans_list, arr_trans_count);
  }
  mirror(a.trans_names, a.trans_count, arr_trans_list, arr_trans_count);
}

void fill_dest_proc_entry(const std::string& star) {
  // Runways for the STAR; with no STAR chosen this is every runway of the airport.
  AptBlock& a = apt_blocks[2];
  runways_of(a, false, star, FPL_NONE_TEXT, arr_rwy_list, arr_rwy_count);
  mirror(a.rwy_names, a.rwy_name_count, arr_rwy_list, arr_rwy_count);
}

void list_approaches(const std::string& runway, const std::string& transition) {
  AptBlock& a = apt_blocks[2];
  // Keeps one entry per distinct pair of approach name and block runway, in block order, up to
  // PROC_LIST_CAPACITY.
  arr_appr_count = 0;
  for (int i = 1; i <= block_count(a, true); ++i) {
    const ProcBlock& b = a.appr_blocks[i];
    if (!runway_fits(b, runway) || !has_transition(b, transition)) continue;
    bool listed = false;
    for (int k = 1; k <= arr_appr_count; ++k)
      listed = listed || (arr_appr_list[k].type == b.name && arr_appr_list[k].runway == b.runway);
    if (!listed && arr_appr_count < PROC_LIST_CAPACITY) arr_appr_list[++arr_appr_count] = {b.name, b.runway};
  }
  // Copies the pairs into the airport block's parallel name and runway arrays, stopping at
  // apt_appr_limit.
  a.appr_count = 0;
  for (int k = 1; k <= arr_appr_count && a.appr_count < apt_appr_limit; ++k) {
    ++a.appr_count;
    nav_copy_text(a.appr_names[a.appr_count], proc_name_size, arr_appr_list[k].type.c_str());
    nav_copy_text(a.appr_runways[a.appr_count], rwy_ident_size, arr_appr_list[k].runway.c_str());
  }
}

void apply_approach_selection() {
  // Transitions come from the single approach block found by type and arrival runway. When no
  // block is found the list stays empty, but the mirrored text list is still cleared.
  AptBlock& a = apt_blocks[2];
  arr_appr_trans_count = 0;
  int i = find_block(a, true, pending_appr_type, pending_arr_rwy);
  if (i > 0) transitions_of(a.appr_blocks[i], arr_appr_trans_list, arr_appr_trans_count);
  mirror(a.trans_names, a.trans_count, arr_appr_trans_list, arr_appr_trans_count);
  // When the type is listed for several runways, the last matching position wins.
  arr_appr_index = 0;
  for (int k = 1; k <= arr_appr_count; ++k)
    if (arr_appr_list[k].type == pending_appr_type) arr_appr_index = k;
}

void set_dest_iaf_entry(const std::string& approach, const std::string& transition) {
  // Unlike runways_of, no choice does not list every runway outright. Each approach block must
  // still pass the transition test, so only runways that some approach serves are listed, and ALL
  // blocks expand to every airport runway.
  AptBlock& a = apt_blocks[2];
  arr_rwy_count = 0;
  for (int i = 1; i <= block_count(a, true); ++i) {
    const ProcBlock& b = a.appr_blocks[i];
    if (!none(approach) && approach != b.name) continue;
    if (!has_transition(b, transition)) continue;
    if (std::strcmp(b.runway, "ALL") == 0) {
      for (int r = 1; r <= a.rwy_count && r <= apt_rwy_limit; ++r) add_unique(arr_rwy_list, arr_rwy_count, a.rwys[r].ident);
    } else {
      add_unique(arr_rwy_list, arr_rwy_count, b.runway);
    }
  }
  mirror(a.rwy_names, a.rwy_name_count, arr_rwy_list, arr_rwy_count);
}

// ---------------------------------------------------------------------------------------
// Legs.

// The legs of block b for `trans`: common legs and those of the transition, in order.
static int collect_legs(const ProcBlock& b, const std::string& trans, const ProcLeg** out, int cap) {
  // A leg with an empty transition is common and always taken; a leg of a named transition is
  // taken only when that transition is chosen. For example, legs A(""), B(T1), C(T2), D("") with
  // T2 chosen give A, C, D.
  int n = 0;
  for (int k = 1; k <= b.leg_count && k < proc_leg_slots && n < cap; ++k) {
    const ProcLeg& l = b.legs[k];
    if (l.transition[0] == '\0' || (!none(trans) && trans == l.transition)) out[n++] = &l;
  }
  return n;
}

static void preview_from(const ProcBlock* b, const std::string& trans) {
  // The preview is cleared first, so a null block leaves it empty.
  proc_preview_count = 0;
  if (!b) return;
  const ProcLeg* legs[proc_leg_slots];
  int n = collect_legs(*b, trans, legs, proc_leg_slots);
  for (int i = 0; i < n && proc_preview_count < 8; ++i) {
    ProcPreviewLeg& p = proc_preview[++proc_preview_count];
    p.ident = legs[i]->fix;
    p.role = legs[i]->role;
    p.lat = legs[i]->lat;
    p.lon = legs[i]->lon;
  }
}

static const ProcBlock* chosen_block(int slot, bool appr, int index, const std::string& name, const std::string& runway) {
  const AptBlock& a = apt_blocks[slot];
  int i = index;
  // The remembered index is kept only when it is in range and its block still has this name; index
  // 0 always searches.
  if (i < 1 || i > block_count(a, appr) || name != block_at(a, appr, i).name) i = find_block(a, appr, name, runway);
  return i > 0 ? &block_at(a, appr, i) : nullptr;
}

void sid_insert_helper_origin() {
  preview_from(chosen_block(1, false, sid_block_index, pending_sid, route_dep_rwy), pending_sid_trans);
}

void star_insert_helper_dest() {
  preview_from(chosen_block(2, false, star_block_index, pending_star, pending_arr_rwy), pending_star_trans);
}

void list_approach_transitions() {
  // Refreshes the approach transition list and arr_appr_index before the preview is built.
  apply_approach_selection();
  preview_from(chosen_block(2, true, 0, pending_appr_type, pending_arr_rwy), pending_appr_trans);
}

// Fix type of a procedure leg: runways, then a navaid at that place, else an intersection.
static const char* leg_fix_type(const ProcLeg& l) {
  // Fix names of RW followed by a digit are treated as runways.
  if (std::strncmp(l.fix, "RW", 2) == 0 && l.fix[2] >= '0' && l.fix[2] <= '9') return "RWY";
  // A navaid matches only with the same ident and within 0.05 degrees in both latitude and
  // longitude, so same-named navaids elsewhere are skipped. Type V is a VOR, and any other type is
  // reported as NDB.
  for (int i = 1; i <= nav_navaid_count && i < nav_navaid_slots; ++i) {
    const NavRecord& n = nav_navaids[i];
    if (std::strcmp(n.ident, l.fix) == 0 && std::fabs(n.lat - l.lat) < 0.05 && std::fabs(n.lon - l.lon) < 0.05)
      return std::strcmp(n.type, "V") == 0 ? "VOR" : "NDB";
  }
  return "INT";
}

// via holds the procedure name, which route_holds_legs later compares. A leg altitude or speed of
// zero or less means no constraint.
static void leg_record(FlightPlanWpt& r, const ProcLeg& l, const char* segment, const char* name) {
  clear_fpl_record(r);
  fpl_set_text(r.ident, l.fix);
  r.lat = l.lat;
  r.lon = l.lon;
  fpl_set_text(r.type, leg_fix_type(l));
  fpl_set_text(r.segment, segment);
  fpl_set_text(r.role, l.role);
  fpl_set_text(r.via, name);
  r.alt_constraint = l.alt > 0.0 ? l.alt : FPL_NO_CONSTRAINT;
  r.spd_constraint = l.spd > 0.0 ? l.spd : FPL_NO_CONSTRAINT;
}

static bool seg_is(const FlightPlanWpt& r, const char* a, const char* b = nullptr) {
  return std::strcmp(r.segment, a) == 0 || (b && std::strcmp(r.segment, b) == 0);
}
// Bounds-checked, so -1 or an index past fpl_edit_last reads as not a discontinuity.
static bool is_disco(int i) { return i >= 0 && i <= fpl_edit_last && std::strcmp(fpl_edit[i].ident, FPL_DISCO_IDENT) == 0; }

// Searches from the end for the last record of type APT; returns -1 when there is none.
static int dest_record() {
  for (int i = fpl_edit_last; i >= 1; --i)
    if (std::strcmp(fpl_edit[i].type, "APT") == 0) return i;
  return -1;
}

// The route's record at a joint takes the procedure leg's constraints when it has none
// (a prediction is none): kept as constraints, so that no prediction writes over them.
static void adopt_constraints(FlightPlanWpt& route, const FlightPlanWpt& leg) {
  // Predicted values are cleared first, so only real constraints stop the leg's values from being
  // taken.
  if (!fpl_has_constraint(route)) route.alt_constraint = route.spd_constraint = FPL_NO_CONSTRAINT;
  if (route.alt_constraint <= FPL_NO_CONSTRAINT) route.alt_constraint = leg.alt_constraint;
  if (route.spd_constraint <= FPL_NO_CONSTRAINT) route.spd_constraint = leg.spd_constraint;
  // The test compares the leg with the route record as it stands after the copies above; the flags
  // then mark the values as the record's own constraints.
  if (fpl_has_constraint(leg) && !fpl_has_constraint(route)) {
    route.constraint_flag = 1;
    route.crossed_at = 1;
    route.predicted = 0;
  }
}

// Two records of one fix joined: the one before (the route's, or a STAR's before an
// approach, which outlives the approach replaced later) stays, with the other's
// constraints when it has none and the approach's IAF named; the one after goes.
static void join_at_route_record(int kept, int gone) {
  // Constraints and the IAF role are copied before the later record is removed, since removal
  // shifts every index after it.
  adopt_constraints(fpl_edit[kept], fpl_edit[gone]);
  if (std::strcmp(fpl_edit[gone].role, "IAF") == 0) fpl_set_text(fpl_edit[kept].role, "IAF");
  fpl_edit_remove(gone, gone + 1);
}

// Range [from, to) of the records of a segment kind, with the discontinuity before
// them when `disco_before` (arrivals) or after them (departures).
static void segment_range(const char* a, const char* b, bool disco_before, int& from, int& to) {
  // from is the first matching index and to is one past the last; both are -1 when nothing
  // matches. For example, SID records at 1..4 with a discontinuity at 5 give [1,5), then [1,6) for
  // a departure.
  from = to = -1;
  for (int i = 1; i <= fpl_edit_last; ++i)
    if (seg_is(fpl_edit[i], a, b)) {
      if (from < 0) from = i;
      to = i + 1;
    }
  if (from < 0) return;
  // The check from - 1 >= 1 keeps the range from starting at record 0.
  if (disco_before && is_disco(from - 1) && from - 1 >= 1) --from;
  if (!disco_before && is_disco(to)) ++to;
}

// Places `n` leg records at `at` (after removing [rm_from, rm_to)), then joins both
// ends to the route: equal fixes are kept once, different ones get a discontinuity. A STAR
// ending where the one it replaces joined the approach (`joined_at`) joins it as that did.
static int splice_legs(const FlightPlanWpt* recs, int n, int rm_from, int rm_to, bool departure,
                       const char* joined_at = "") {
  if (n < 1) return 0;
  // Makes no change and returns 0 when there are no legs or when the plan would not fit. For
  // example, last 40, 5 removed and 8 legs need 45 <= FPL_MAX_LAST.
  int removed = rm_from >= 0 ? rm_to - rm_from : 0;
  if (fpl_edit_last - removed + n + 2 > FPL_MAX_LAST) return 0;  // room for the legs and two joins
  // Removal comes first, so all positions found below refer to the shortened plan.
  if (rm_from >= 0) fpl_edit_remove(rm_from, rm_to);
  int at;
  if (departure) {
    // Departure legs go directly after record 0.
    at = 1;
  } else if (std::strcmp(recs[0].segment, "STAR") == 0) {
    int appr_from, appr_to;
    segment_range("APCH", "APPR", false, appr_from, appr_to);
    if (appr_from >= 1 && is_disco(appr_from - 1)) {  // the joint to the old STAR
      fpl_edit_remove(appr_from - 1, appr_from);
      --appr_from;
    }
    int d = dest_record();
    at = appr_from >= 0 ? appr_from : (d >= 1 ? d : fpl_edit_last + 1);
  } else {
    int d = dest_record();
    at = d >= 1 ? d : fpl_edit_last + 1;
  }
  for (int i = 0; i < n; ++i) fpl_edit_insert(at + i, recs[i]);
  int first = at, last = at + n - 1;
  FlightPlanWpt disco;
  clear_fpl_record(disco);
  fpl_set_text(disco.ident, FPL_DISCO_IDENT);
  // After the legs: the route (departures) or the approach (a STAR before it).
  int next = last + 1;
  // Joins after the legs only against a record that is not a discontinuity; for arrivals, only
  // when that record belongs to an approach.
  if (next <= fpl_edit_last && !is_disco(next) && (departure || seg_is(fpl_edit[next], "APCH", "APPR"))) {
    if (std::strcmp(fpl_edit[next].ident, fpl_edit[last].ident) == 0) {
      // Departures: the route's record stays (a SID replaced later leaves it), with the
      // leg's constraints when it has none. A STAR before an approach: the STAR's, as
      // where the approach comes after it.
      if (departure) {
        adopt_constraints(fpl_edit[next], fpl_edit[last]);
        fpl_edit_remove(last, last + 1);
      } else {
        join_at_route_record(last, next);
      }
    } else if (departure || std::strcmp(fpl_edit[last].ident, joined_at) != 0) {
      fpl_edit_insert(next, disco);
    }
  }
  // Before the legs (arrivals): the route or the STAR.
  int prev = first - 1;
  // For arrivals the record before the legs is compared: an equal fix merges into that earlier
  // record, and a different one gets a discontinuity inserted at first.
  if (!departure && prev >= 1 && !is_disco(prev)) {
    if (std::strcmp(fpl_edit[prev].ident, fpl_edit[first].ident) != 0) {
      fpl_edit_insert(first, disco);
    } else {
      join_at_route_record(prev, first);
    }
  }
  return 1;
}

// The route's departure records [from, to) begin with the legs of the procedure picked
// (the same SID, its transition kept when none is picked again): the route already holds it.
static bool route_holds_legs(const FlightPlanWpt* recs, int n, int from, int to) {
  // The range must hold at least n records, compared pairwise by ident and via. For example, SID X
  // with legs A, B matches route records A(X), B(X), C(X).
  if (from < 1 || n > to - from) return false;
  for (int i = 0; i < n; ++i)
    if (std::strcmp(fpl_edit[from + i].ident, recs[i].ident) != 0 ||
        std::strcmp(fpl_edit[from + i].via, recs[i].via) != 0)
      return false;
  return true;
}

static int insert_proc(int slot, bool appr, const ProcBlock* b, const std::string& trans, const char* segment) {
  // A negative fpl_edit_last means there is no plan to edit.
  if (!b || fpl_edit_last < 0) return 0;
  const ProcLeg* legs[proc_leg_slots];
  int n = collect_legs(*b, trans, legs, FPL_MAX_LAST);
  if (n < 1) return 0;
  // Static, so the large record array is not placed on the stack; its contents are overwritten on
  // each call.
  static FlightPlanWpt recs[FPL_CAPACITY];
  for (int i = 0; i < n; ++i) leg_record(recs[i], *legs[i], segment, b->name);
  int from, to;
  // Slot 1 means a departure; the segment range found below is the one the new legs replace.
  bool departure = slot == 1;
  if (departure) {
    segment_range("SID", "SIDSTAR", false, from, to);
    // Picked again as a pilot confirms it: the route stays as it was, what follows joined.
    if (route_holds_legs(recs, n, from, to)) return 1;
  } else if (appr) {
    segment_range("APCH", "APPR", true, from, to);
  } else {
    segment_range("STAR", nullptr, true, from, to);
  }
  // The STAR's last fix kept at its joint with the approach (the approach goes on from it).
  char joined_at[sizeof recs[0].ident] = "";
  // Only a STAR directly followed by approach records has a joint to remember.
  if (!departure && !appr && from >= 1 && to <= fpl_edit_last && seg_is(fpl_edit[to], "APCH", "APPR"))
    fpl_set_text(joined_at, fpl_edit[to - 1].ident);
  return splice_legs(recs, n, from, to, departure, joined_at);
}

static int insert_departure(const std::string& sid, const std::string& trans, const std::string& runway, int index) {
  return insert_proc(1, false, chosen_block(1, false, index, sid, runway), trans, "SID");
}
static int insert_star(const std::string& star, const std::string& trans, const std::string& runway, int index) {
  return insert_proc(2, false, chosen_block(2, false, index, star, runway), trans, "STAR");
}
static int insert_appr(const std::string& type, const std::string& trans, const std::string& runway) {
  return insert_proc(2, true, chosen_block(2, true, 0, type, runway), trans, "APCH");
}

// Runs an edit on a copy of the active plan and activates it, keeping the active waypoint.
static int on_active_plan(int (*edit)()) {
  // With no active plan nothing is copied or activated.
  if (fpl_active_last < 0) return 0;
  copy_active_to_edit();
  int ok = edit();
  if (ok) {
    // The change state read before activate_route is raised to at least 3 afterwards; a higher
    // value is left as it was.
    int state = fpl_changed_state;
    activate_route();
    if (state < 3) fpl_changed_state = 3;
  }
  return ok;
}

// ---------------------------------------------------------------------------------------
// Insertions.

int insert_sid_edit() { return insert_departure(pending_sid, pending_sid_trans, route_dep_rwy, sid_block_index); }
// Edits a copy of the active plan, then activates it when the insertion succeeds.
int insert_sid_active() { return on_active_plan(insert_sid_edit); }
// Inserts the pending STAR into the edit plan, searching by block index first.
int insert_star_appr_edit() { return insert_star(pending_star, pending_star_trans, pending_arr_rwy, star_block_index); }
int insert_star_appr_active() { return on_active_plan(insert_star_appr_edit); }

static int approach_into_edit() { return insert_appr(pending_appr_type, pending_appr_trans, pending_arr_rwy); }
// Applies the pending approach to the active plan via a copy.
int insert_approach() { return on_active_plan(approach_into_edit); }

int insert_approach_disco(int flag) {
  // Works on the edit plan only; flag 1 also calls fpl_step_on_edit after a successful insertion.
  int ok = approach_into_edit();
  if (ok && flag == 1) fpl_step_on_edit();
  return ok;
}

int insert_procedure_active_2(int n, int mode) {
  // Mode 0 picks entry n of dep_sid_list and remembers its position; any other mode reuses
  // pending_sid.
  if (mode == 0) {
    if (n < 1 || n > dep_sid_count) return 0;
    pending_sid = dep_sid_list[n];
    pending_sid_index = n;
  }
  if (none(pending_sid)) return 0;
  // Rebuilds the transition and runway lists for the SID and records the choice in route_sid
  // before inserting. Index 0 forces a search by name and runway.
  set_origin_proc_entry_ext(pending_sid, route_dep_rwy, 0);
  fill_origin_proc_entry(pending_sid);
  route_sid = pending_sid;
  route_sid_trans = pending_sid_trans;
  int ok = insert_departure(pending_sid, pending_sid_trans, route_dep_rwy, 0);
  if (ok) fpl_step_on_edit();
  return ok;
}

int insert_procedure_edit_3(int n, int mode) {
  // Mode 0 picks entry n of arr_star_list; afterwards the transition and runway lists are rebuilt
  // and the arrival runway copied to route_arr_rwy.
  if (mode == 0) {
    if (n < 1 || n > arr_star_count) return 0;
    pending_star = arr_star_list[n];
    pending_star_index = n;
  }
  if (none(pending_star)) return 0;
  set_dest_proc_entry_ext(pending_star, pending_arr_rwy, 0);
  fill_dest_proc_entry(pending_star);
  route_arr_rwy = pending_arr_rwy;
  int ok = insert_star(pending_star, pending_star_trans, pending_arr_rwy, 0);
  if (ok) fpl_step_on_edit();
  return ok;
}

int insert_procedure_active_1(int n, int mode) {
  if (mode == 0) {
    const AptBlock& a = apt_blocks[1];
    // Picks from the origin block's mirrored name list rather than dep_sid_list, and uses
    // route_runway and route_sid_trans.
    if (n < 1 || n > a.proc_name_count || n > apt_proc_name_limit) return 0;
    route_sid = a.proc_names[n];
  }
  if (none(route_sid)) return 0;
  int ok = insert_departure(route_sid, route_sid_trans, route_runway, 0);
  if (ok) fpl_step_on_edit();
  return ok;
}

int insert_procedure_edit_2(int n, int mode) {
  if (mode == 0) {
    const AptBlock& a = apt_blocks[2];
    // Picks the STAR from the destination block's mirrored name list, with route_arr_sel_2 as its
    // transition.
    if (n < 1 || n > a.proc_name_count || n > apt_proc_name_limit) return 0;
    route_arr_sel_1 = a.proc_names[n];
  }
  if (none(route_arr_sel_1)) return 0;
  int ok = insert_star(route_arr_sel_1, route_arr_sel_2, pending_arr_rwy, 0);
  if (ok) fpl_step_on_edit();
  return ok;
}
