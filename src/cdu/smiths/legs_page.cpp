// LEGS page: the plan as legs five to a page, with waypoint insertion and deletion,
// direct-to and intercept course, holds, constraints and the plan-map centre.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cdu/smiths/field_readers.h"
#include "cdu/smiths/page_layout.h"
#include "cdu/smiths/smiths_cdu.h"
#include "flightplan/flight_plan.h"
#include "flightplan/fpl_ops.h"
#include "flightplan/route_progress.h"
#include "geo/great_circle.h"
#include "guidance/fms_state.h"
#include "guidance/settings.h"
#include "module/display_state.h"
#include "navdb/navdb.h"

namespace {

using LegRow = CduLegRow;

// State 3 shows the active plan; every other state shows and edits the edit copy.
bool showing_active() { return fpl_changed_state == 3; }
const FlightPlanWpt* shown_plan() { return showing_active() ? fpl_active : fpl_edit; }
// Capped at FPL_MAX_LAST, which bounds the rows built and the centre steps.
int shown_last() {
  int last = showing_active() ? fpl_active_last : fpl_edit_last;
  return last > FPL_MAX_LAST ? FPL_MAX_LAST : last;
}
// Record 0 is never editable: rows and keys work on records 1 to fpl_edit_last.
bool edit_record(int n) { return n >= 1 && n <= fpl_edit_last; }
// A record before the destination: the destination itself is changed on RTE only.
bool route_record(int n) { return n >= 1 && n < fpl_edit_last; }
bool is_disco(const FlightPlanWpt& r) { return std::strcmp(r.ident, FPL_DISCO_IDENT) == 0; }

// First record of the page.
int first_record(int page) {
  // Page p starts five rows after page p-1, counting from the active record or from the record
  // EXEC will make active, less one for each hold met on the way. With base 3 on page 2, F starts
  // at 8; a hold at record 4 makes it 7, and the scan stops at 7.
  int F;
  int base_active = fpl_active_index == FPL_NO_PLAN ? 1 : fpl_active_index;
  // A modified route starts at the record EXEC will make active.
  int mod_active = fpl_changed_state == 4 ? fpl_edit_active_record() : -1;
  if (page <= 1) {
    F = mod_active > 0 ? mod_active : base_active;
  } else {
    int base = mod_active > 0 ? mod_active : base_active;
    F = 5 * (page - 1) + base;
    // Each hold before the page takes a row of an earlier page.
    const FlightPlanWpt* t = showing_active() ? fpl_active : fpl_edit;
    int i = showing_active() ? base_active : 1;
    // The edit copy is scanned from record 1, and a start at or below 1 skips the scan.
    if (!showing_active() && F <= 1) i = F;
    for (; i < F && i >= 0 && i < FPL_CAPACITY; ++i)
      if (t[i].hold_number > 0) --F;
  }
  return F < 1 ? 1 : F;
}

// ---- entries ----

// "250/FL120", "/12000" or "120": 100 to 400 kt within the aircraft's limit, up to 99000 ft.
constexpr SpeedAltitudeRange LEG_CONSTRAINT = {
    .min_kt = 100, .max_kt = 400, .min_ft = 1, .max_ft = 99000, .speed_optional = true, .flight_levels = true};

// Words longer than 12 characters are refused before parsing.
bool whole_number(const std::string& w, double& v) { return w.size() <= 12 && whole_word_number(w, v); }

void insert_candidate(int n, int e) {
  // The third argument is 1 only in mode 1 (DIR INTC). On failure the scratchpad text stays.
  if (!insert_edit_record(n, e, smiths_legs_mode == 1 ? 1 : 0)) {
    smiths_scratchpad_msg = "INVALID ENTRY";
    return;
  }
  smiths_scratchpad.clear();
}

void open_select_waypoint(int row) {
  select_wpt_row = row;
  select_wpt_return_page = SMITHS_PAGE_LEGS;
  smiths_select_page_no = 1;
  smiths_page = SMITHS_PAGE_SELECT_WPT;
}

// A typed fix inserted before record n, or chosen on SELECT WAYPOINT.
void enter_fix(int n) {
  // create_user_waypoint returns the number of matches. None is an error, one is inserted at once,
  // and more open SELECT WAYPOINT for row n; that page takes the text, so the scratchpad is
  // cleared.
  int found = create_user_waypoint(0, smiths_scratchpad);
  if (found == 0) {
    smiths_scratchpad_msg = "NOT IN DATABASE";
  } else if (found == 1) {
    insert_candidate(n, 1);
  } else {
    open_select_waypoint(n);
    smiths_scratchpad.clear();
  }
}

void place_staged_hold(int n) {
  // Skips the 8 characters of the "HOLD AT " prefix that key_l6 put in front of the fix.
  std::string ident = smiths_scratchpad.substr(8);
  int found = create_user_waypoint(0, ident);
  if (found == 0) {
    smiths_scratchpad_msg = "NOT IN DATABASE";
    return;
  }
  // Takes the entry picked on SELECT WAYPOINT if it is one of the matches, else the first.
  int e = smiths_hold_select_entry >= 1 && smiths_hold_select_entry <= found ? smiths_hold_select_entry : 1;
  if (!insert_edit_record(n, e)) {
    smiths_scratchpad_msg = "INVALID ENTRY";
    return;
  }
  // The hold goes on the newly inserted record n, and the hold-at pick is cleared.
  add_hold(n, 1, HoldLegMins);
  smiths_hold_at_index = 0;
  smiths_scratchpad.clear();
}

void left_key(const LegRow& row) {
  int n = row.rec;
  if (smiths_scratchpad_msg == "DELETE") {
    // With DELETE pending, a hold row loses its hold and a route record becomes a discontinuity.
    // The destination, or a row outside the edit copy, gets INVALID DELETE.
    if (row.hold && edit_record(n)) {
      hold_delete_index = n;
      remove_hold(n, 2);
    } else if (!row.hold && route_record(n)) {
      // A deletion on the active route is a modification, whether the record becomes
      // a discontinuity or goes.
      if (fpl_changed_state == 3) fpl_changed_step();
      make_discontinuity_2(n, 0);
      smiths_scratchpad_msg.clear();
    } else {
      smiths_scratchpad_msg = "INVALID DELETE";
    }
    return;
  }
  // With no DELETE pending, rows outside the edit copy ignore the key.
  if (!edit_record(n)) return;
  if (smiths_scratchpad.empty()) {
    // An empty scratchpad copies the row's ident up. In mode 1 or 2 the row is also picked for L6
    // or R6.
    smiths_scratchpad = std::string(fpl_edit[n].ident).substr(0, SMITHS_SCRATCHPAD_MAX);
    if (smiths_legs_mode == 1) smiths_dir_intc_index = n;
    if (smiths_legs_mode == 2) smiths_hold_at_index = n;
    return;
  }
  if (smiths_legs_mode == 2 && smiths_scratchpad.rfind("HOLD AT ", 0) == 0) {
    place_staged_hold(n);
    return;
  }
  // The typed ident is matched against this record and those after it. A match at n only clears
  // the scratchpad, and a later match at j hands n and j to remove_edit_rows. Without a match the
  // text is looked up as a new fix.
  for (int j = n; j <= fpl_edit_last; ++j) {
    if (smiths_scratchpad == fpl_edit[j].ident) {
      if (j > n) remove_edit_rows(n, j);
      smiths_scratchpad.clear();
      return;
    }
  }
  enter_fix(n);
}

// A fix typed on the row after the last record goes before the destination.
void end_row_key() {
  // Acts only in mode 0, with text, no DELETE pending and at least one record in the edit copy.
  if (fpl_edit_last < 0 || smiths_scratchpad.empty() || smiths_scratchpad_msg == "DELETE" || smiths_legs_mode != 0)
    return;
  enter_fix(fpl_edit_route_end());
}

void right_key(const LegRow& row) {
  int n = row.rec;
  if (!edit_record(n)) return;
  // Text is read as a constraint. An empty scratchpad copies the constraint back, such as
  // 250/12000, but only when both speed and altitude are set.
  if (!smiths_scratchpad.empty()) {
    cdu_legs_parse_entry_b(nullptr, n);
  } else if (fpl_edit[n].alt_constraint > 0 && fpl_edit[n].spd_constraint > 0) {
    // Speed first, as the entry reads it back.
    smiths_scratchpad = cdu_format("%.0f/%.0f", fpl_edit[n].spd_constraint, fpl_edit[n].alt_constraint);
  }
}

// Direct-to and intercept, hold and ERASE on L6.
void key_l6() {
  // In state 4 L6 is ERASE whatever the mode.
  if (fpl_changed_state == 4) {
    erase_route_mods();
    return;
  }
  if (smiths_scratchpad.empty()) return;
  // In mode 1 with nothing picked, the typed fix is inserted at the record EXEC makes active. With
  // several matches SELECT WAYPOINT opens, and the first match is still inserted.
  if (smiths_legs_mode == 1 && smiths_dir_intc_index == 0) {
    if (!fpl_valid_index(fpl_active_index, fpl_edit_last + 1) || fpl_active_index < 1) {
      smiths_scratchpad_msg = "NO ACTIVE ROUTE";
      return;
    }
    int found = create_user_waypoint(0, smiths_scratchpad);
    if (found == 0) {
      smiths_scratchpad_msg = "NOT IN DATABASE";
      return;
    }
    if (found > 1) open_select_waypoint(0);
    insert_candidate(fpl_edit_active_record(), 1);
  } else if (smiths_legs_mode == 1) {
    // DIRECT TO the picked fix: the fixes before it go and it is flown direct.
    int t = smiths_dir_intc_index;
    smiths_dir_intc_index = 0;
    // The active plan is copied into the edit copy first, so the direct-to is made there.
    if (fpl_changed_state == 3) copy_active_to_edit();
    if (!edit_record(t) || !fpl_edit_direct_to(fpl_edit_active_record(), t)) {
      smiths_scratchpad_msg = "INVALID ENTRY";
      return;
    }
    smiths_scratchpad.clear();
  } else if (smiths_legs_mode == 2 && smiths_hold_at_index != 0) {
    // Adds the hold at the record picked with a left key, then opens RTE HOLD.
    if (add_hold(smiths_hold_at_index, 1, HoldLegMins) == 0) {
      smiths_scratchpad_msg = "INVALID ENTRY";
      return;
    }
    smiths_scratchpad.clear();
    smiths_page = SMITHS_PAGE_RTE_HOLD;
  } else if (smiths_legs_mode == 2) {
    // A typed hold fix is staged as "HOLD AT <fix>" in the scratchpad; a left key then inserts it
    // before that row through place_staged_hold.
    int found = create_user_waypoint(0, smiths_scratchpad);
    if (found == 0) {
      smiths_scratchpad_msg = "NOT IN DATABASE";
      return;
    }
    smiths_hold_select_entry = 1;
    if (found > 1) open_select_waypoint(0);
    smiths_scratchpad = "HOLD AT " + smiths_scratchpad;
  }
}

// INTC LEG TO the picked fix: its leg is intercepted on the course into it.
void intercept_picked_leg() {
  // The pick is used once: it is cleared before any check.
  int t = smiths_dir_intc_index;
  smiths_dir_intc_index = 0;
  if (!edit_record(t)) {
    smiths_scratchpad_msg = "INVALID ENTRY";
    return;
  }
  // From state 3 fpl_changed_step is called, as for a deletion.
  if (fpl_changed_state == 3) fpl_changed_step();
  intc_crs_pending = 1;
  intc_target_wpt = t;
  fpl_edit_index = t;
  fpl_edit_active_rec = t;
  // Without a set course (-1 or less), the course is taken from the record before, made magnetic
  // and wrapped into 0 to 360: a course of 10 with magvar 15 gives (10 - 15 + 720) mod 360 = 355.
  // edit_record makes t at least 1, so t - 1 exists.
  if (fpl_edit[t].intc_course <= -1.0) {
    const FlightPlanWpt& a = fpl_edit[t - 1];
    double dist = 0.0, course = 0.0;
    compute_gc_distance_course(a.lat, a.lon, fpl_edit[t].lat, fpl_edit[t].lon, dist, course);
    double c = std::fmod(course - magvar + 720.0, 360.0);
    fpl_edit[t].intc_course = c;
  }
  smiths_scratchpad.clear();
}

// STEP: the plan-map centre to the next record with a position; past the page's last
// record `page_last` (HOLD AT lines take rows of their own) the next page.
void key_r6(int page_last, int& page, int count) {
  // In mode 1 with no course pending, R6 is INTC LEG when a record is picked and text is present;
  // otherwise it acts as L6.
  if (smiths_legs_mode == 1 && intc_crs_pending == 0) {
    if (smiths_dir_intc_index != 0 && !smiths_scratchpad.empty()) intercept_picked_leg();
    else key_l6();
    return;
  }
  if (smiths_legs_mode == 1 && intc_crs_pending == 1) {
    double crs = 0.0;
    // Only digits and points pass, so signs and letters are refused before parsing. The course
    // must be 0 to 360 and joinable before the target fix.
    bool digits = smiths_scratchpad.find_first_not_of("0123456789.") == std::string::npos;
    // A course the aircraft can no longer join before the fix is refused: it would not be flown.
    if (!digits || !whole_number(smiths_scratchpad, crs) || crs < 0.0 || crs > 360.0 || !edit_record(intc_target_wpt) ||
        !fpl_intercept_joinable(fpl_edit[intc_target_wpt].lat, fpl_edit[intc_target_wpt].lon, crs)) {
      smiths_scratchpad_msg = "INVALID ENTRY";
      return;
    }
    fpl_edit[intc_target_wpt].intc_course = crs;
    smiths_scratchpad.clear();
    return;
  }
  if (smiths_legs_mode == 2) {
    // In mode 2, R6 is PPOS, a hold at the aircraft's position.
    if (!fpl_valid_index(fpl_active_index, fpl_active_last) || fpl_active_index < 1) {
      smiths_scratchpad_msg = "NO ACTIVE ROUTE";
      return;
    }
    // Fills search slot 1 with the HOLD PPOS candidate, which insert_edit_record(at, 1) then
    // takes.
    cdu_hold_ppos_candidate();
    // Before the fix being flown: EXEC makes the hold the active waypoint.
    const int at = fpl_edit_active_record();
    if (at < 1 || !insert_edit_record(at, 1)) {
      smiths_scratchpad_msg = "INVALID ENTRY";
      return;
    }
    add_hold(at, 0, HoldLegMins);
    smiths_page = SMITHS_PAGE_RTE_HOLD;
    return;
  }
  // Take a centre at record 4 on a page ending at record 5, with record 5 a route break: the
  // centre goes to 6 and so to the next page with centre 0, which the next draw sets to that
  // page's first record. Reaching last wraps to page 1, record 1, as does stepping past the last
  // page.
  if (smiths_plan_mode_shown()) {
    int last = shown_last();
    // The centre steps over route breaks: they have no position.
    do ++plan_center_index;
    while (plan_center_index < last && fpl_route_break(shown_plan()[plan_center_index]));
    if (plan_center_index >= last) {
      page = 1;
      plan_center_index = 1;
    } else if (plan_center_index > page_last) {
      if (page < count) {
        ++page;
        plan_center_index = 0;
      } else {
        page = 1;
        plan_center_index = 1;
      }
    }
    return;
  }
  // Outside plan mode, R6 steps the state in state 1 and opens the RTE page otherwise.
  if (fpl_changed_state == 1) fpl_changed_step();
  else smiths_page = SMITHS_PAGE_RTE;
}

// ---- drawing ----

void draw_constraint(const CduPage& p, const FlightPlanWpt& r, double y) {
  double alt = r.alt_constraint;
  // The active view truncates to hundreds, so 12345 shows as 12300.
  if (showing_active() && alt > FPL_NO_CONSTRAINT) alt = std::trunc(alt / 100.0) * 100.0;
  bool has_alt = alt > FPL_NO_CONSTRAINT;
  bool has_spd = r.spd_constraint > FPL_NO_CONSTRAINT;
  const char* a = fpl_at_or_above(r) ? "A" : "";
  // Above the transition altitude the altitude shows as a flight level, 35000 as FL350. An A
  // follows when fpl_at_or_above holds for the record.
  bool fl = alt > TransAlt;
  if (!has_spd && !has_alt) cdu_large(p, 130, y, "- - - - / - - - - - -");
  else if (!has_spd && fl) cdu_largef(p, 140, y, "- - - - / FL%03.0f%s", alt / 100.0, a);
  else if (!has_spd) cdu_largef(p, 140, y, "- - - - / %5.0f%s", alt, a);
  else if (!has_alt) cdu_largef(p, 145, y, "%5.0f / - - - - - -", r.spd_constraint);
  else if (fl) cdu_largef(p, 130, y, "%5.0f / FL%03.0f%s", r.spd_constraint, alt / 100.0, a);
  else cdu_largef(p, 130, y, "%5.0f / %5.0f%s", r.spd_constraint, alt, a);
}

void draw_record_row(const CduPage& p, int i, double y) {
  const FlightPlanWpt* t = shown_plan();
  const FlightPlanWpt& r = t[i];
  // A discontinuity row shows THEN and entry boxes in place of an ident, course and constraint.
  if (is_disco(r)) {
    cdu_small(p, 5, y - 13, "T H E N");  // nearer its boxes than the fix above
    const double xs[5] = {1, 10, 20, 30, 40};
    cdu_entry_boxes(p, xs, 5, y);
    return;
  }
  // The row after a discontinuity shows this label in place of course and distance.
  if (i >= 1 && is_disco(t[i - 1])) {
    cdu_small(p, 7, y - 11, ". .  R O U T E  D I S C O N T I N U I T Y  .");
  } else {
    double lat0 = t[i - 1].lat, lon0 = t[i - 1].lon;
    // The active leg, and a direct-to leg waiting for EXEC, start at the aircraft.
    bool from_aircraft = showing_active() ? i == fpl_active_index
                                          : fpl_changed_state == 4 && intc_crs_pending == 1 && i == intc_target_wpt;
    if (from_aircraft) {
      lat0 = present_lat;
      lon0 = present_lon;
    }
    double dist = 0.0, course = 0.0;
    // Course and distance run from the record before, made magnetic and wrapped, so 365 becomes 5
    // and -3 becomes 357.
    compute_gc_distance_course(lat0, lon0, r.lat, r.lon, dist, course);
    course -= magvar;
    if (course >= 360.0) course -= 360.0;
    if (course < 0.0) course += 360.0;
    // A set intercept course replaces the computed one on the active leg, or, in the edit copy, on
    // record 1 or the leg drawn from the aircraft.
    bool intc = showing_active() ? i == fpl_active_index : i == 1 || from_aircraft;
    if (intc && r.intc_course > -1.0) course = r.intc_course;
    // Courses under 0.5, which %03.0f would show as 000, show as 360.
    if (course < 0.5) course += 360.0;
    cdu_smallf(p, 20, y - 11, "%03.0f\xB0", course);
    cdu_smallf(p, 100, y - 11, "%5.0f NM", dist);
  }
  std::string ident = cdu_format("%-5s", r.ident);
  // The active record is boxed only when the state is other than 4.
  if (i == fpl_active_index && fpl_changed_state != 4) cdu_boxed(p, 0, y, 0, y, int(std::strlen(r.ident)), ident);
  else cdu_large(p, 0, y, ident);
  // A space clear of the constraint after it.
  if (smiths_plan_mode_shown() && i == plan_center_index) cdu_large(p, 78, y, "<CTR>");
  draw_constraint(p, r, y);
}

void draw_line_6(const CduPage& p) {
  // ND mode 7 or above adds the MAP CTR label.
  bool nd_plan = b737_nd_mode >= 7;
  // "< ERASE" stands clear of entry boxes on the left of its line.
  double erase_x = 0.0;
  // The sixth row's fields depend on the mode: plain LEGS, hold at, direct-to before a course is
  // pending, and intercept course.
  if (smiths_legs_mode == 0 && fpl_changed_state != 4) {
    cdu_small(p, 10, 184, "R N P / A C T U A L");
    if (nd_plan) {
      cdu_large(p, 120, 174, ". . . . . .");
      cdu_small(p, 180, 184, "M A P  C T R");
    } else {
      cdu_large(p, 120, 174, ". . . . . . . . . . . . .");
    }
    cdu_small(p, 0, 198, "1 . 0 0 / 0 . 0 0 N M");
  } else if (smiths_legs_mode == 0) {
    if (nd_plan) {
      cdu_large(p, 0, 174, ". . . . . . . . . . . . . . . . . .");
      cdu_small(p, 180, 184, "M A P  C T R");
    } else {
      cdu_large(p, 0, 174, ". . . . . . . . . . . . . . . . . . . . . . . .");
    }
  } else if (smiths_legs_mode == 2) {
    cdu_large(p, 0, 176, "- - - - - - -                  - - - - - - - - - -");
    cdu_small(p, 80, 181, "H O L D  A T");
    // The HOLD AT entry boxes show only when not holding, and ERASE then moves right of them.
    if (holding_active == 0) {
      cdu_five_boxes(p, 5, 10, 198);
      erase_x = 52.0;
    }
    cdu_large(p, 190, 198, "PPOS >");
  } else if (intc_crs_pending == 0) {
    static const std::string label = "D I R E C T    T O                    I N T C    L E G";
    cdu_small(p, 0, 184, label);
    // The rule between the two labels ends a space clear of "I N T C".
    const double intc = cdu_text_width(label.substr(0, label.find("I N T C")), CDU_SMALL_PX) - 6.0;
    std::string dashes = "-";
    while (100.0 + cdu_text_width(dashes + " -", CDU_LARGE_PX) <= intc) dashes += " -";
    cdu_large(p, 100, 179, dashes);
    const double left[5] = {1, 10, 20, 30, 40};
    const double right[5] = {200, 210, 220, 230, 240};
    cdu_entry_boxes(p, left, 5, 198);
    cdu_entry_boxes(p, right, 5, 198);
    erase_x = 52.0;
    cdu_small(p, 165, 198, "T O");
  } else {
    cdu_small(p, 0, 184, ". . . . . . . . . . . . . . . . . . . . . . . I N T C    C R S");
    // Takes the pending target's course first, then the active record's, else shows dashes.
    double crs = -1.0;
    if (edit_record(intc_target_wpt) && fpl_edit[intc_target_wpt].intc_course > -1.0)
      crs = fpl_edit[intc_target_wpt].intc_course;
    else if (fpl_valid_index(fpl_active_index, fpl_edit_last) && fpl_edit[fpl_active_index].intc_course > -1.0)
      crs = fpl_edit[fpl_active_index].intc_course;
    // On the data row, clear of its label's foot.
    if (crs > -1.0) cdu_largef(p, 215, 198, "%03.0f\xB0", crs);
    else cdu_large(p, 215, 198, "- - -");
  }
  bool plan = smiths_plan_mode_shown();
  // R6 label: STEP in plan mode; otherwise ACTIVATE in state 1, and RTE DATA in state 2 or more in
  // mode 0.
  if (fpl_changed_state == 1) {
    if (plan) cdu_large(p, 190, 198, "STEP >");
    else cdu_large(p, 170, 198, "ACTIVATE >");
  } else if (fpl_changed_state >= 2 && smiths_legs_mode == 0) {
    if (plan) cdu_large(p, 190, 198, "STEP >");
    else cdu_large(p, 150, 198, "RTE DATA >");
  } else if (plan) {
    cdu_large(p, 190, 198, "STEP >");
  }
  if (fpl_changed_state == 4) cdu_large(p, erase_x, 198, "< ERASE");
}

}  // namespace

// Fills rows 1 to 5, leaving row 0 unused. A record with a hold takes two rows, the record and
// then a hold row for it; if the record before first has a hold, the page opens with that hold
// row. With first 3, last 5 and a hold at 4, the rows are 3, 4, hold 4, 5, then an end marker,
// after which the loop stops.
void cdu_build_leg_rows(const FlightPlanWpt* t, int last, int first, CduLegRow rows[6]) {
  int rec;
  bool hold;
  if (first - 1 >= 1 && first - 1 <= last && t[first - 1].hold_number > 0) {
    rec = first - 1;
    hold = true;
  } else {
    rec = first;
    hold = false;
  }
  for (int k = 1; k <= 5; ++k) {
    rows[k] = CduLegRow{};
    if (rec > last) {
      rows[k].end = true;
      break;
    }
    rows[k].rec = rec;
    rows[k].hold = hold;
    if (!hold && t[rec].hold_number > 0) {
      hold = true;
    } else {
      hold = false;
      ++rec;
    }
  }
}

// The highest record listed as a record, with hold rows skipped; -1 when there is none.
int cdu_last_listed_record(const CduLegRow rows[6]) {
  int last = -1;
  for (int k = 1; k <= 5; ++k)
    if (rows[k].rec > last && !rows[k].hold) last = rows[k].rec;
  return last;
}

void cdu_hold_ppos_candidate() {
  // Search slot 1 becomes a HOLD PPOS candidate at the aircraft with a single match, so an
  // insertion with entry 1 takes it. From state 3 the active plan is first copied to the edit copy
  // and the state stepped.
  NavRecord& c = nav_search_list[1];
  std::memset(&c, 0, sizeof c);
  nav_copy_text(c.ident, nav_ident_size, "HOLD PPOS");
  nav_copy_text(c.type, nav_type_size, "I");
  c.lat = present_lat;
  c.lon = present_lon;
  fix_match_count = 1;
  nav_search_count = 1;
  if (fpl_changed_state == 3) {
    copy_active_to_edit();
    fpl_changed_step();
  }
}

void cdu_legs_parse_entry_a(int n, CduLines io) {
  if (!edit_record(n)) {
    io.msg = "INVALID ENTRY";
    return;
  }
  // A speed of 0 is no speed.
  const std::string text = io.pad.starts_with("0/") ? io.pad.substr(1) : io.pad;
  SpeedAltitudeEntry e;
  // A constraint's speed is flown in any phase: at least the lower least speed.
  SpeedAltitudeRange range = LEG_CONSTRAINT;
  range.min_kt = std::max(range.min_kt, cdu_least_speed_kt(ENVELOPE_ANY_PHASE));
  // No crossing higher than the aircraft can cruise: such a constraint would never be flown.
  range.max_ft = std::min(range.max_ft, envelope_highest_cruise_ft());
  // Nor above the cruise level: the profile levels there and would never climb to it.
  if (!read_speed_altitude(text, range, e) || (cruise_alt > 0 && e.ft > cruise_alt)) {
    io.msg = "INVALID ENTRY";
    return;
  }
  // With no speed, the record's existing speed constraint is kept; the altitude is always written.
  const double alt = e.ft, speed = e.has_speed ? e.kt : 0.0;
  // From state 3 the active plan is first copied, so the change lands in the edit copy;
  // fpl_step_on_edit follows.
  if (fpl_changed_state == 3) copy_active_to_edit();
  fpl_enter_altitude(fpl_edit[n], alt, 0);
  if (speed != 0.0) fpl_edit[n].spd_constraint = speed;
  fpl_step_on_edit();
  io.pad.clear();
}

void cdu_legs_parse_entry_b(GaugeSurface*, int n) {
  // Binds the scratchpad and its message line as the entry's input and error output.
  cdu_legs_parse_entry_a(n, {smiths_scratchpad, smiths_scratchpad_msg});
}

void smiths_fms_legs_page_draw(GaugeSurface* rec, GfxGraphics* g) {
  CduPage p;
  cdu_page_begin(p, rec, g);
  // A LEGS or HOLD key press in state 0 or 3 refreshes the edit copy from the active plan before
  // anything is drawn.
  if ((smiths_legs_key_flag == 1 || smiths_hold_key_flag == 1) && (fpl_changed_state == 0 || fpl_changed_state == 3))
    copy_active_to_edit();

  int last = shown_last();
  // Five rows to a page, one per record after record 0 and one per hold, rounded up: last 12 with
  // one hold gives (1 + 12 + 4) / 5 = 3 pages. There is always at least one page.
  smiths_legs_page_count = (hold_count + (last < 0 ? 0 : last) + 4) / 5;
  if (smiths_legs_page_count < 1) smiths_legs_page_count = 1;
  int page = smiths_legs_page_no;
  if (page < 1) page = 1;
  if (page > smiths_legs_page_count) page = smiths_legs_page_count;
  int F = first_record(page);
  int next = page;
  // Paging wraps: back from page 1 goes to the last page, and forward from the last goes to page
  // 1.
  if (smiths_prev_page_key == 1) next = next - 1 < 1 ? smiths_legs_page_count : next - 1;
  if (smiths_next_page_key == 1) next = next + 1 > smiths_legs_page_count ? 1 : next + 1;
  if (smiths_plan_mode_shown()) {
    // In plan mode a page change puts the centre on the page's first record, and a centre of 0, as
    // key_r6 leaves it, is set the same way.
    if ((smiths_next_page_key == 1 && F < last) || smiths_prev_page_key == 1) plan_center_index = F;
    else if (plan_center_index == 0) plan_center_index = F;
  }

  LegRow rows[6];
  cdu_build_leg_rows(shown_plan(), shown_last(), F, rows);
  int k = smiths_pending_lsk;
  // L1 to L5 act on rows 1 to 5, the end row takes a fix before the destination, and keys 6 to 10
  // act on rows 1 to 5 through right_key.
  if (k >= 1 && k <= 5 && rows[k].rec >= 0) left_key(rows[k]);
  else if (k >= 1 && k <= 5 && rows[k].end) end_row_key();
  else if (k >= 6 && k <= 10 && rows[k - 5].rec >= 0) right_key(rows[k - 5]);
  else if (k == LSK_L6) key_l6();
  else if (k == LSK_R6) key_r6(cdu_last_listed_record(rows), next, smiths_legs_page_count);
  // Stored after the keys, so key_r6 can change the page through next.
  smiths_legs_page_no = next;

  cdu_act_mod_tag(p, 20);
  cdu_large(p, 63, 0, "RTE    LEGS");
  cdu_smallf(p, 220, 0, "%2d / %2d", page, smiths_legs_page_count);
  // Rebuilt because the keys may have changed the plan being shown.
  cdu_build_leg_rows(shown_plan(), shown_last(), F, rows);
  const FlightPlanWpt* t = shown_plan();
  for (int r = 1; r <= 5; ++r) {
    double y = 33.0 * r;
    if (rows[r].rec < 0) {
      // Dashes go only on the first empty row.
      if (r == 1 || rows[r - 1].rec >= 0) cdu_large(p, 0, y - 3, "- - - - - -");
      break;
    }
    // A hold row shows its record's ident under HOLD AT and an empty constraint.
    if (rows[r].hold) {
      cdu_small(p, 20, y - 11, "H O L D   A T");
      cdu_largef(p, 0, y, "%-5s", t[rows[r].rec].ident);
      cdu_large(p, 130, y, "- - - - / - - - - - -");
    } else {
      draw_record_row(p, rows[r].rec, y);
    }
  }
  draw_line_6(p);
  cdu_bottom_line(p);
  cdu_page_end(p);
}
