/*
 * Reads "\vek\vek.cfg" into the settings globals through two key tables. Each line is tried
 * against the shared table first and then against the table of keys only this file sets.
 * read_vek_cfg runs once, guarded by settings_loaded. After the read it resets the route and edit
 * texts, runs the callbacks registered through on_settings_loaded, and checks the simulator folder
 * to set sim_version. keep_settings_file_state passes that callback table to the guidance reset.
 */
#include "guidance/settings_file.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "flightplan/fpl_ops.h"
#include "guidance/flight_log.h"
#include "guidance/fms_state.h"
#include "guidance/settings.h"
#include "guidance/speed_conversions.h"
#include "module/load_state.h"
#include "module/module_files.h"
#include "module/module_messages.h"
#include "module/module_paths.h"

namespace {

// A value of 1 also sets ArmPauseAtTod so the CDU pages show the prompt. Any other value stores
// PauseAtTod and leaves ArmPauseAtTod as it was.
void set_pause_at_tod(std::string_view value) {
  PauseAtTod = config_int_of_float(value);
  if (PauseAtTod == 1) ArmPauseAtTod = 1;
}

// A positive value is the distance in nm: 40 sets pause_dist_from_dest to 40 and both flags to 1.
// Zero or a negative value goes into PauseAtDistFromDest as it is, and the distance keeps its
// earlier value.
void set_pause_at_dist_from_dest(std::string_view value) {
  int32_t v = config_int_of_float(value);
  if (v > 0) {
    pause_dist_from_dest = v;
    PauseAtDistFromDest = 1;
    ArmPauseAtDistFromDest = 1;
  } else {
    PauseAtDistFromDest = v;
  }
}

// Written in feet; kept in hundreds of feet.
void set_tcas_vert_range(std::string_view value) {
  // Integer division drops the remainder: 14000 gives 140 and 1450 gives 14. Values under 1000
  // leave TcasVertRange unchanged.
  int32_t v = config_int_of_float(value);
  if (v >= 1000) TcasVertRange = v / 100;
}

}  // namespace

// Custom entries have no target pointer and name a setter instead; the other entries write
// straight into the global.
const ConfigKey vek_cfg_keys[] = {
    {"ArmPauseAtTod", CFG_INT, &ArmPauseAtTod, GUARD_NONE, nullptr},
    {"PauseAtTod", CFG_CUSTOM, nullptr, GUARD_NONE, set_pause_at_tod},
    {"DispETALocalTime", CFG_INT, &DispETALocalTime, GUARD_NONE, nullptr},
    {"FlightPlansFolder", CFG_TEXT, &FlightPlansFolder, GUARD_NONE, nullptr},
    {"LoadFuelonFlightPlanLoad", CFG_INT, &LoadFuelonFlightPlanLoad, GUARD_NONE, nullptr},
    {"Lnav1xAtTod", CFG_INT, &Lnav1xAtTod, GUARD_NONE, nullptr},
    {"SetDestLoadTowerViewDist", CFG_INT, &SetDestLoadTowerViewDist, GUARD_NONE, nullptr},
    {"SetUTCTimeOnFPLoad", CFG_INT, &SetUTCTimeOnFPLoad, GUARD_NONE, nullptr},
    {"WptChgDist", CFG_FLOAT, &WptChgDist, GUARD_ABOVE_ZERO, nullptr},
    {"McuShowActiveRwys", CFG_INT, &McuShowActiveRwys, GUARD_NONE, nullptr},
    {"SaveFPLCruiseAlt", CFG_INT, &SaveFPLCruiseAlt, GUARD_NONE, nullptr},
    {"DispC17SpdTrend", CFG_INT, &DispC17SpdTrend, GUARD_NONE, nullptr},
    {"ArmPauseAtDistFromDest", CFG_INT, &ArmPauseAtDistFromDest, GUARD_NONE, nullptr},
    {"PauseAtDistFromDest", CFG_CUSTOM, nullptr, GUARD_NONE, set_pause_at_dist_from_dest},
    {"SetMCPSpdOnFlightPlanLoad", CFG_INT, &SetMCPSpdOnFlightPlanLoad, GUARD_NONE, nullptr},
    {"DisplayMagVarOnGnsxlsNavPage", CFG_INT, &DisplayMagVarOnGnsxlsNavPage, GUARD_NONE, nullptr},
    {"DecLatLonDisp", CFG_INT_OF_FLOAT, &DecLatLonDisp, GUARD_NONE, nullptr},
};
// The count comes from the array size, so adding an entry needs no other change.
const size_t vek_cfg_key_count = sizeof(vek_cfg_keys) / sizeof(vek_cfg_keys[0]);

namespace {

// Case is ignored, so "SimObjects" matches "simobjects".
bool is_sim_marker(std::string_view name) {
  return equal_ignoring_case(name, "fsx.exe") || equal_ignoring_case(name, "ace.exe") ||
         equal_ignoring_case(name, "simobjects") || equal_ignoring_case(name, "Missions");
}

}  // namespace

// Keys of vek.cfg that the aircraft file may set again; apply_vek_cfg_line tries this table first.
const ConfigKey shared_setting_keys[] = {
    {"DispAppPtrnAlts", CFG_INT, &DispAppPtrnAlts, GUARD_NONE, nullptr},
    {"DispPrevWpt", CFG_INT, &DispPrevWpt, GUARD_NONE, nullptr},
    {"DrawBodArcOnP1000MFD", CFG_INT, &DrawBodArcOnP1000MFD, GUARD_NONE, nullptr},
    {"EadiDualCue", CFG_INT, &EadiDualCue, GUARD_NONE, nullptr},
    {"EADIHdgTape", CFG_INT, &EADIHdgTape, GUARD_NONE, nullptr},
    {"EhsiStaticHdgPointer", CFG_INT, &EhsiStaticHdgPointer, GUARD_NONE, nullptr},
    {"ExpandEADI", CFG_INT, &ExpandEADI, GUARD_NONE, nullptr},
    {"ExpandEADILnav", CFG_INT, &ExpandEADILnav, GUARD_NONE, nullptr},
    {"FlyoverWptChgDist", CFG_FLOAT, &FlyoverWptChgDist, GUARD_INT_PART_ABOVE_ZERO, nullptr},
    {"LnavOffAtLastWpt", CFG_INT, &LnavOffAtLastWpt, GUARD_NONE, nullptr},
    {"LnavSetEnRouteFreqs", CFG_INT, &LnavSetEnRouteFreqs, GUARD_NONE, nullptr},
    {"MFDTextAntiAlias", CFG_INT, &MFDTextAntiAlias, GUARD_NONE, nullptr},
    {"ParkingFile", CFG_TEXT, &ParkingFile, GUARD_NONE, nullptr},
    {"SetSpdOffwhenAPMasterSetOff", CFG_INT, &SetSpdOffwhenAPMasterSetOff, GUARD_NONE, nullptr},
    {"SetWptBaro", CFG_INT, &SetWptBaro, GUARD_NONE, nullptr},
    {"ShowTodBodIndicators", CFG_INT, &ShowTodBodIndicators, GUARD_NONE, nullptr},
    {"TcasVertRange", CFG_CUSTOM, nullptr, GUARD_NONE, set_tcas_vert_range},
    {"VnavOffAtLastWpt", CFG_INT, &VnavOffAtLastWpt, GUARD_NONE, nullptr},
    {"VnavOffOnManAltChg", CFG_INT, &VnavOffOnManAltChg, GUARD_NONE, nullptr},
    {"VnavSetAlts", CFG_INT, &VnavSetAlts, GUARD_NONE, nullptr},
    {"VnavSetSpd", CFG_INT, &VnavSetSpd, GUARD_NONE, nullptr},
    {"VnavSetSpdOffOnManSpdChg", CFG_INT, &VnavSetSpdOffOnManSpdChg, GUARD_NONE, nullptr},
    {"WeightUnit", CFG_UPPER_TEXT, &WeightUnit, GUARD_NONE, nullptr},
    {"WptChgSecs", CFG_FLOAT, &WptChgSecs, GUARD_ABOVE_ZERO, nullptr},
    {"WptProcChgDist", CFG_FLOAT, &WptProcChgDist, GUARD_ABOVE_ZERO, nullptr},
    {"WptProcChgSecs", CFG_FLOAT, &WptProcChgSecs, GUARD_ABOVE_ZERO, nullptr},
    {"TransAlt", CFG_INT, &TransAlt, GUARD_NONE, nullptr},
    {"MinMapRange", CFG_FLOAT, &MinMapRange, GUARD_NONE, nullptr},
    {"DrawBodArcOnEFS50EHSI", CFG_INT, &DrawBodArcOnEFS50EHSI, GUARD_NONE, nullptr},
    {"SequenceFPlanWpts", CFG_INT, &SequenceFPlanWpts, GUARD_NONE, nullptr},
    {"DrawTcasWindowOnP1000MFD", CFG_INT, &DrawTcasWindowOnP1000MFD, GUARD_NONE, nullptr},
    {"SetMCPCrzAltOnFlightPlanLoad", CFG_INT, &SetMCPCrzAltOnFlightPlanLoad, GUARD_NONE, nullptr},
    {"HdgHoldOnLnavOn", CFG_INT, &HdgHoldOnLnavOn, GUARD_NONE, nullptr},
    {"AdjustTurnDistforAngle", CFG_INT, &AdjustTurnDistforAngle, GUARD_NONE, nullptr},
    {"ClimbMach", CFG_FLOAT, &ClimbMach, GUARD_NONE, nullptr},
    {"CruiseMach", CFG_FLOAT, &CruiseMach, GUARD_NONE, nullptr},
    {"DescentMach", CFG_FLOAT, &DescentMach, GUARD_NONE, nullptr},
};
const size_t shared_setting_key_count = sizeof(shared_setting_keys) / sizeof(shared_setting_keys[0]);

// A key present in both tables only ever reaches the shared one, because a true result from
// apply_config_key ends the lookup. A line that does not split changes nothing.
void apply_vek_cfg_line(std::string_view line) {
  std::string key, value;
  if (!split_config_line(line, key, value)) return;
  if (apply_config_key(shared_setting_keys, shared_setting_key_count, key, value)) return;
  apply_config_key(vek_cfg_keys, vek_cfg_key_count, key, value);
}

// Entries of sim_root_path, or of the current folder when it is empty, are counted until four
// match. A directory error ends the loop with the count so far. Three markers, for example
// fsx.exe, SimObjects and Missions, set 10; fewer leave sim_version as it was.
void detect_sim_version() {
  std::error_code ec;
  std::filesystem::path root(sim_root_path.empty() ? "." : sim_root_path);
  int32_t count = 0;
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end && count < 4; it.increment(ec)) {
    if (is_sim_marker(it->path().filename().string())) ++count;
  }
  if (count >= 3) sim_version = 10;
}

namespace {

// The callbacks from on_settings_loaded, run after each settings read; unused slots stay null.
constexpr int kMaxTextResets = 8;
void (*text_resets[kMaxTextResets])() = {};

// Route and edit texts both go back to FPL_NONE_TEXT; after that each callback runs in the order
// it was registered.
void reset_entry_texts() {
  for (std::string* text : {&route_origin_text, &route_dest_text, &route_sid_text, &route_sid_trans_text,
                            &route_dep_runway_text, &route_star_text, &route_star_trans_text, &route_arr_runway_text,
                            &route_appr_type_text, &route_appr_trans_text, &edit_origin_text, &edit_dest_text,
                            &edit_sid_text, &edit_sid_trans_text, &edit_dep_runway_text, &edit_star_text,
                            &edit_star_trans_text, &edit_arr_runway_text, &edit_appr_type_text, &edit_appr_trans_text})
    *text = FPL_NONE_TEXT;
  turn_dir_text = "DEFAULT";
  for (auto reset : text_resets)
    if (reset) reset();
}

}  // namespace

// Slots fill from the front, so the first null slot marks the end. A callback already present is
// not added twice, a null argument stores nothing, and a ninth distinct callback is dropped.
void on_settings_loaded(void (*reset)()) {
  for (auto& slot : text_resets) {
    if (slot == reset) return;
    if (!slot) {
      slot = reset;
      return;
    }
  }
}

// ClimbTas and DescentTas come from the IAS values held before the file is read, since neither key
// is in these tables.
void read_vek_cfg() {
  if (settings_loaded) return;
  ClimbTas = ias_to_tas(ClimbIas, 15000.0);
  DescentTas = ias_to_tas(DescentIas, 15000.0);

  std::string path = vek_path("\\vek\\vek.cfg");
  // The file is opened with a size limit and checked by config_file_reads before any line is
  // applied; file messages are bracketed under the name "vek.cfg".
  if (std::FILE* file = open_regular_file(path, text_file_max_bytes)) {
    if (config_file_reads(file, vek_cfg_line_limit, path)) {
      std::string line;
      begin_file_messages("vek.cfg");
      while (read_limited_line(file, vek_cfg_line_limit, line)) apply_vek_cfg_line(line);
      end_file_messages();
    }
    std::fclose(file);
  }
  // The guard is set even when the file is missing or refused, so a later call does not try again.
  settings_loaded = 1;
  reset_entry_texts();
  detect_sim_version();
  update_flight_phase_log(3);
  hdg_change_timer = 999;
}

// This lets reset_guidance_state put back the callback table along with the other globals.
void keep_settings_file_state(LoadState& state) { state.keep(text_resets); }
