/*
 * Reads the aircraft's settings file once per aircraft name, line by line, handing each key to the
 * shared settings table first and then to aircraft_cfg_keys. Plain entries store a value through a
 * pointer, and custom entries run a setter here that refuses or defaults bad speeds, rates and
 * limits. After the file, read_aircraft_config checks the display start modes, derives Mach limits
 * and true airspeeds at 15000 ft, and loads the performance file and cost-index speeds, so those
 * steps see the file's values. Separate readers take the AIRAC header of navs.txt and a named
 * parking stand. The two max-IAS queries combine the file's highest speed limit with the live
 * barber-pole speed.
 */
#include "guidance/aircraft_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "guidance/config_line.h"
#include "guidance/cost_index_targets.h"
#include "guidance/performance_tables.h"
#include "guidance/settings.h"
#include "guidance/settings_file.h"
#include "guidance/speed_conversions.h"
#include "module/display_state.h"
#include "module/module_files.h"
#include "module/module_messages.h"
#include "module/module_paths.h"
#include "module/sim_vars.h"

// Highest of the ClimbIasMax, CruiseIasMax and DescentIasMax values read, raised only by
// set_speed_limit. Below 1 counts as no limit in the max-IAS queries.
double aircraft_file_max_ias = 0.0;

namespace {

// Start modes as written; validated into the display modes after the file.
void set_efs50_hsi_mode(std::string_view v) { efs50_ehsi_mode = config_int_of_float(v); }
void set_efs50_nav_mode(std::string_view v) { EFS50NavMode = config_int_of_float(v); }
void set_du1000_ehsi_mode(std::string_view v) { du1000_ehsi_mode = config_int_of_float(v); }
void set_b737_nd_mode(std::string_view v) { b737_nd_mode = config_int_of_float(v); }
void set_md11_nd_mode(std::string_view v) { md11_nd_mode = config_int_of_float(v); }
void set_md80_ehsi_mode(std::string_view v) { md80_ehsi_mode = config_int_of_float(v); }
void set_proline4_mfd_mode(std::string_view v) { proline4_mfd_format = config_int_of_float(v); }

// Speed targets: a speed of 0 or less is no speed and leaves the target.
void set_climb_ias(std::string_view v) {
  int32_t ias = config_int_of_float(v);
  if (ias <= 0) return;
  // Both the live target and the file's copy take the value. A later ClimbTas line overwrites them
  // again, since lines apply in file order.
  ClimbIas = climb_ias_file = ias;
}

void set_climb_tas(std::string_view v) {
  double tas = config_float(v);
  // Written as a negation so a NaN, like 0 or less, is refused.
  if (!(tas > 0.0)) return;
  ClimbTas = tas;
  // The TAS is turned into an IAS at a fixed 15000 ft and truncated. read_aircraft_config later
  // recomputes ClimbTas from this IAS, so the written TAS itself does not survive the load.
  ClimbIas = climb_ias_file = truncate_to_int(tas_to_ias(tas, 15000.0));
}

void set_cruise_ias(std::string_view v) {
  int32_t ias = config_int_of_float(v);
  if (ias <= 0) return;
  CruiseTas = cruise_ias_file = ias;
}

void set_cruise_tas(std::string_view v) {
  double tas = config_float(v);
  if (!(tas > 0.0)) return;
  CruiseTas = cruise_ias_file = truncate_to_int(tas_to_ias(tas, 15000.0));
}

void set_descent_ias(std::string_view v) {
  int32_t ias = config_int_of_float(v);
  if (ias <= 0) return;
  DescentIas = descent_ias_file = ias;
  // The hold speed follows the descent speed. A BestHoldIas line placed before DescentIas is
  // therefore overwritten, and one placed after it wins.
  BestHoldIas = ias;
}

void set_descent_tas(std::string_view v) {
  double tas = config_float(v);
  if (!(tas > 0.0)) return;
  DescentTas = tas;
  DescentIas = descent_ias_file = truncate_to_int(tas_to_ias(tas, 15000.0));
}

// Rates divide distances elsewhere: no rate at or below 0, the default instead.
void set_climb_rate(std::string_view v) {
  int32_t rate = config_int_of_float(v);
  // For example, a ClimbRate of 0 or -500 gives 1800.
  ClimbRate = rate > 0 ? rate : 1800;
}

void set_descent_rate(std::string_view v) {
  double rate = config_float(v);
  // A NaN also fails the test and gives 1800.
  DescentRate = rate > 0.0 ? rate : 1800.0;
}

// A speed limit of the file; the highest of them is the aircraft's.
void set_speed_limit(double& limit, std::string_view v) {
  // The limit is stored as written, even when lower. The maximum only rises: with ClimbIasMax 300
  // and CruiseIasMax 340 it is 340, whatever their order.
  limit = config_float(v);
  if (limit > aircraft_file_max_ias) aircraft_file_max_ias = limit;
}
void set_climb_ias_max(std::string_view v) { set_speed_limit(ClimbIasMax, v); }
void set_cruise_ias_max(std::string_view v) { set_speed_limit(CruiseIasMax, v); }
void set_descent_ias_max(std::string_view v) { set_speed_limit(descent_ias_max, v); }

void set_cost_index(std::string_view v) {
  int32_t ci = config_int_of_float(v);
  // A value outside -1..200 is ignored and the earlier cost index stays.
  if (ci >= -1 && ci <= 200) CostIndex = ci;
}

void set_eng_thrust(std::string_view v) {
  int32_t thrust = config_int_of_float(v);
  // Integer division: 24000 gives 24 and 1500 gives 1, while 1000 and below stay as written.
  EngThrust = thrust > 1000 ? thrust / 1000 : thrust;
}

void set_hold_leg_mins(std::string_view v) {
  double minutes = config_float(v);
  // Zero, negative or NaN minutes give a 1-minute leg.
  HoldLegMins = minutes > 0.0 ? minutes : 1.0;
}

void set_to_flaps_range(std::string_view v) {
  // "1,5,15" becomes ",1,5,15,", so every entry, the first and last included, sits between two
  // commas.
  TOFLAPSRANGE.assign(1, ',');
  TOFLAPSRANGE.append(v);
  TOFLAPSRANGE.push_back(',');
}

}  // namespace

// Each entry names the key, how its value is read, where a plain value goes, the guard it must
// pass and, for CFG_CUSTOM, the setter above with a null target. Each VEK_COLOUR_KEYS use adds
// three entries, for red, green and blue.
const ConfigKey aircraft_cfg_keys[] = {
    {"WptChgDist", CFG_FLOAT, &WptChgDist, GUARD_INT_PART_ABOVE_ZERO, nullptr},
    {"FlightPlansFolder", CFG_TEXT, &aircraft_flight_plans_folder, GUARD_NONE, nullptr},
    {"APPRFLAPSMIN", CFG_TEXT, &APPRFLAPSMIN, GUARD_NONE, nullptr},
    {"APPRFLAPSMID", CFG_TEXT, &APPRFLAPSMID, GUARD_NONE, nullptr},
    {"APPRFLAPSMAX", CFG_TEXT, &APPRFLAPSMAX, GUARD_NONE, nullptr},
    {"BestHoldIas", CFG_INT_OF_FLOAT, &BestHoldIas, GUARD_NONE, nullptr},
    {"ClbAltRest", CFG_FLOAT, &ClbAltRest, GUARD_NONE, nullptr},
    {"ClbSpdRest", CFG_FLOAT, &ClbSpdRest, GUARD_NONE, nullptr},
    {"ClimbIas", CFG_CUSTOM, nullptr, GUARD_NONE, set_climb_ias},
    {"ClimbIasMax", CFG_CUSTOM, nullptr, GUARD_NONE, set_climb_ias_max},
    {"ClimbIasMin", CFG_FLOAT, &ClimbIasMin, GUARD_NONE, nullptr},
    {"ClimbRate", CFG_CUSTOM, nullptr, GUARD_NONE, set_climb_rate},
    {"ClimbTas", CFG_CUSTOM, nullptr, GUARD_NONE, set_climb_tas},
    {"CostIndex", CFG_CUSTOM, nullptr, GUARD_NONE, set_cost_index},
    {"CruiseIas", CFG_CUSTOM, nullptr, GUARD_NONE, set_cruise_ias},
    {"CruiseIasMax", CFG_CUSTOM, nullptr, GUARD_NONE, set_cruise_ias_max},
    {"CruiseIasMin", CFG_FLOAT, &CruiseIasMin, GUARD_NONE, nullptr},
    {"CruiseTas", CFG_CUSTOM, nullptr, GUARD_NONE, set_cruise_tas},
    {"DescAltRest", CFG_FLOAT, &DescAltRest, GUARD_NONE, nullptr},
    {"DescSpdRest", CFG_FLOAT, &DescSpdRest, GUARD_NONE, nullptr},
    {"DescentIas", CFG_CUSTOM, nullptr, GUARD_NONE, set_descent_ias},
    {"DescentIasMax", CFG_CUSTOM, nullptr, GUARD_NONE, set_descent_ias_max},
    {"DescentIasMin", CFG_FLOAT, &descent_ias_min, GUARD_NONE, nullptr},
    {"DescentRate", CFG_CUSTOM, nullptr, GUARD_NONE, set_descent_rate},
    {"DescentTas", CFG_CUSTOM, nullptr, GUARD_NONE, set_descent_tas},
    {"EngThrust", CFG_CUSTOM, nullptr, GUARD_NONE, set_eng_thrust},
    {"FPA", CFG_FLOAT, &FPA, GUARD_NONE, nullptr},
    {"HoldLegMins", CFG_CUSTOM, nullptr, GUARD_NONE, set_hold_leg_mins},
    {"LDGFLAPS", CFG_INT, &LDGFLAPS, GUARD_NONE, nullptr},
    {"TOFLAPS", CFG_INT, &TOFLAPS, GUARD_NONE, nullptr},
    {"TOFLAPSRANGE", CFG_CUSTOM, nullptr, GUARD_NONE, set_to_flaps_range},
    {"V1", CFG_INT, &V1, GUARD_NONE, nullptr},
    {"VR", CFG_INT, &VR, GUARD_NONE, nullptr},
    {"V2", CFG_INT, &V2, GUARD_NONE, nullptr},
    {"VREF", CFG_INT, &VREF, GUARD_NONE, nullptr},
    {"VREFMIN", CFG_INT, &VREFMIN, GUARD_NONE, nullptr},
    {"VREFMID", CFG_INT, &VREFMID, GUARD_NONE, nullptr},
    {"VREFMAX", CFG_INT, &VREFMAX, GUARD_NONE, nullptr},
    {"MaxCruise", CFG_INT, &MaxCruise, GUARD_NONE, nullptr},
    {"MaxVnavClimbRate", CFG_FLOAT, &MaxVnavClimbRate, GUARD_NONE, nullptr},
    {"MinVnavClimbRate", CFG_FLOAT, &MinVnavClimbRate, GUARD_NONE, nullptr},
    {"MaxVnavDescRate", CFG_FLOAT, &MaxVnavDescRate, GUARD_NONE, nullptr},
    {"MinVnavDescRate", CFG_FLOAT, &MinVnavDescRate, GUARD_NONE, nullptr},
    {"MinVnavClimbIas", CFG_FLOAT, &MinVnavClimbIas, GUARD_NONE, nullptr},
    {"MinVnavIas", CFG_FLOAT, &MinVnavIas, GUARD_NONE, nullptr},
    {"MinVnavRadioAlt", CFG_FLOAT, &MinVnavRadioAlt, GUARD_NONE, nullptr},
    {"ModelId", CFG_TEXT, &ModelId, GUARD_NONE, nullptr},
    {"EngId", CFG_TEXT, &EngId, GUARD_NONE, nullptr},
    {"PerformanceData", CFG_TEXT, &PerformanceData, GUARD_NONE, nullptr},
    {"ShowFloatingTodBodIndicators", CFG_INT, &ShowFloatingTodBodIndicators, GUARD_NONE, nullptr},
    {"VnavSetMachCruiseSpd", CFG_INT, &VnavSetMachCruiseSpd, GUARD_NONE, nullptr},
    {"VnavSetSpdRestDist", CFG_INT, &VnavSetSpdRestDist, GUARD_ABOVE_ZERO, nullptr},
    {"ResetApHdg", CFG_INT, &ResetApHdg, GUARD_NONE, nullptr},
    {"DU1000Style", CFG_UPPER_TEXT, &DU1000Style, GUARD_NONE, nullptr},
    {"DispFPV", CFG_INT, &DispFPV, GUARD_NONE, nullptr},

    {"EFS50HsiMode", CFG_CUSTOM, nullptr, GUARD_NONE, set_efs50_hsi_mode},
    {"EFS50NavMode", CFG_CUSTOM, nullptr, GUARD_NONE, set_efs50_nav_mode},
    {"DU1000EHSIMode", CFG_CUSTOM, nullptr, GUARD_NONE, set_du1000_ehsi_mode},
    {"HWB737NDMode", CFG_CUSTOM, nullptr, GUARD_NONE, set_b737_nd_mode},
    {"HWMD11NDMode", CFG_CUSTOM, nullptr, GUARD_NONE, set_md11_nd_mode},
    {"MD80EHSIMode", CFG_CUSTOM, nullptr, GUARD_NONE, set_md80_ehsi_mode},
    {"PROLINE4MFDMode", CFG_CUSTOM, nullptr, GUARD_NONE, set_proline4_mfd_mode},

#define VEK_COLOUR_KEYS(prefix, part)                                                          \
  {#prefix #part "ColorRed", CFG_INT, &prefix##part##ColorRed, GUARD_COLOUR, nullptr},          \
      {#prefix #part "ColorGreen", CFG_INT, &prefix##part##ColorGreen, GUARD_COLOUR, nullptr},  \
      {#prefix #part "ColorBlue", CFG_INT, &prefix##part##ColorBlue, GUARD_COLOUR, nullptr},
    VEK_COLOUR_KEYS(A320EADI, Bkgrd) VEK_COLOUR_KEYS(A320EADI, Tape)
    VEK_COLOUR_KEYS(A320EADI, Sky) VEK_COLOUR_KEYS(A320EADI, Grnd)
    VEK_COLOUR_KEYS(B777PFD, Bkgrd) VEK_COLOUR_KEYS(B777PFD, Tape)
    VEK_COLOUR_KEYS(B777PFD, Sky) VEK_COLOUR_KEYS(B777PFD, Grnd)
    VEK_COLOUR_KEYS(C17Mfd, Bkgrd) VEK_COLOUR_KEYS(C17Mfd, Sky) VEK_COLOUR_KEYS(C17Mfd, Grnd)
    VEK_COLOUR_KEYS(HWB737ND, Bkgrd) VEK_COLOUR_KEYS(HWMD11ND, Bkgrd)
    VEK_COLOUR_KEYS(P1000MFD, Bkgrd) VEK_COLOUR_KEYS(EFS50EHSI, Bkgrd)
    VEK_COLOUR_KEYS(DU1000EHSI, Bkgrd) VEK_COLOUR_KEYS(PROLINE4MFD, Bkgrd)
    VEK_COLOUR_KEYS(MD80EHSI, Bkgrd)
#undef VEK_COLOUR_KEYS
};
// Counted from the array, so entries can be added without touching this.
const size_t aircraft_cfg_key_count = sizeof(aircraft_cfg_keys) / sizeof(aircraft_cfg_keys[0]);

namespace {

// Both bounds are inclusive; any other value gives the fallback.
int32_t in_range_or(int32_t mode, int32_t low, int32_t high, int32_t fallback) {
  return mode >= low && mode <= high ? mode : fallback;
}

// White-space-separated words of `line`, at most `max_words`.
size_t split_words(std::string_view line, std::string_view* words, size_t max_words) {
  // Spaces, tabs and carriage returns separate words. Any words past max_words are not read, and
  // the views point into `line`, so they last only as long as it does.
  size_t n = 0, pos = 0;
  while (n < max_words) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')) ++pos;
    if (pos >= line.size()) break;
    size_t start = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '\r') ++pos;
    words[n++] = line.substr(start, pos - start);
  }
  return n;
}

}  // namespace

void apply_aircraft_cfg_line(std::string_view line) {
  std::string key, value;
  // A line that does not split into a key and a value is ignored.
  if (!split_config_line(line, key, value)) return;
  // A key found in the shared table is not looked up again, so it never reaches the aircraft
  // table.
  if (apply_config_key(shared_setting_keys, shared_setting_key_count, key, value)) return;
  apply_config_key(aircraft_cfg_keys, aircraft_cfg_key_count, key, value);
}

void read_airac_header(std::FILE* file) {
  std::string line;
  bool first = true;
  while (read_limited_line(file, aircraft_cfg_line_limit, line)) {
    // The byte-order mark is stripped only from the first line of the file.
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);  // UTF-8 byte-order mark
    first = false;
    std::string_view words[7];
    size_t n = split_words(line, words, 7);
    // Only a line whose first word is ";AIRAC" is read; any other line is skipped.
    if (n == 0 || words[0] != ";AIRAC") continue;
    // With fewer than seven words, the missing entries of `words` stay empty views and add nothing
    // to the texts.
    nav_data_cycle.assign("AIRAC ");
    nav_data_cycle.append(words[3]);
    nav_data_active.assign(words[4].substr(0, 5));
    nav_data_active.append(" - ");
    nav_data_active.append(words[6].substr(0, 5));
    // A word 6 longer than five characters adds its last two after a slash: "abcdefg" gives
    // "abcde/fg".
    if (words[6].size() > 5) {
      nav_data_active.push_back('/');
      nav_data_active.append(words[6].substr(words[6].size() - 2));
    }
    // Only the first header line counts.
    break;
  }
}

void read_nav_data_cycle() {
  std::FILE* file = open_regular_file(vek_path("\\vek\\Navdata\\navs.txt"), nav_file_max_bytes);
  // Without the file, nav_data_cycle and nav_data_active keep their earlier values.
  if (!file) return;
  read_airac_header(file);
  std::fclose(file);
}

void validate_start_modes() {
  // Runs after the file, so a mode left out, or written outside its range, falls back to a valid
  // one.
  efs50_ehsi_mode = in_range_or(efs50_ehsi_mode, 1, 7, 1);
  EFS50NavMode = in_range_or(EFS50NavMode, 1, 2, 1);
  du1000_ehsi_mode = in_range_or(du1000_ehsi_mode, 0, 3, 0);
  b737_nd_mode = in_range_or(b737_nd_mode, 1, 7, 1);
  md11_nd_mode = in_range_or(md11_nd_mode, 2, 5, 3);  // MAP: 1 is no MD-11 mode
  md80_ehsi_mode = in_range_or(md80_ehsi_mode, 0, 3, 0);
  proline4_mfd_format = in_range_or(proline4_mfd_format, 0, 3, 0);
}

void read_parking_lines(std::FILE* file, std::string_view name) {
  // Zeroed first, so a stand that is not found, or is refused, leaves 0, 0, 0.
  parking_lat = parking_lon = parking_heading = 0.0;
  std::string line;
  bool ended = true;
  // `ended` reports whether the line had its line end, which is what `whole` checks below.
  while (read_limited_line(file, 300, line, &ended)) {
    std::string_view words[4];
    size_t n = split_words(line, words, 4);
    // The first line naming the stand decides: it is either taken or refused, and any later line
    // with the same name is never read.
    if (n == 0 || words[0] != name) continue;
    // Latitude, longitude and heading; a word that does not read or lies outside its range,
    // a short line, or a last line without its line end (cut, perhaps in its heading)
    // refuses the stand, as if it were not in the file.
    constexpr double lo[] = {-90.0, -180.0, 0.0}, hi[] = {90.0, 180.0, 360.0};
    double v[3] = {};
    bool whole = n == 4 && ended;
    for (size_t w = 1; w < 4 && whole; ++w)
      whole = config_number(words[w], v[w - 1]) && v[w - 1] >= lo[w - 1] && v[w - 1] <= hi[w - 1];
    if (!whole) {
      add_module_message("Parking position '" + std::string(name.substr(0, 32)) + "' out of range, ignored");
      return;
    }
    parking_lat = v[0];
    parking_lon = v[1];
    // 360 is stored as 0, keeping the heading within 0..<360.
    parking_heading = v[2] == 360.0 ? 0.0 : v[2];
    break;
  }
}

void read_parking_position(std::string_view name) {
  // Zeroed here as well, since the early returns below never reach read_parking_lines.
  parking_lat = parking_lon = parking_heading = 0.0;
  if (!is_safe_file_name(ParkingFile)) return;
  std::FILE* file = open_regular_file(vek_path("\\vek\\Aircraft\\" + ParkingFile), text_file_max_bytes);
  if (!file) return;
  read_parking_lines(file, name);
  std::fclose(file);
}

double aircraft_max_ias() {
  // The file's limit wins whenever it is at least 1.
  if (aircraft_file_max_ias >= 1.0) return aircraft_file_max_ias;
  // The raw value divided by 128: 44800 gives 350. A value that is not finite or is below 1 means
  // no speed and gives 0.
  const double live = get_barber_pole_speed_raw() / 128.0;
  return std::isfinite(live) && live >= 1.0 ? live : 0.0;
}

double aircraft_max_ias_now() {
  const double live = get_barber_pole_speed_raw() / 128.0;
  const bool known = std::isfinite(live) && live >= 1.0;
  // The lower of the two when both are known: a file limit of 340 with a live 320 gives 320.
  if (aircraft_file_max_ias >= 1.0) return known ? std::min(live, aircraft_file_max_ias) : aircraft_file_max_ias;
  return known ? live : 0.0;
}

void read_aircraft_config() {
  // An empty name returns without setting the flag, so a later call with a name still reads.
  if (aircraft_config_loaded || aircraft_name.empty()) return;
  // The flag is set before reading, so a file that fails is not tried again.
  aircraft_config_loaded = 1;
  // The nav data cycle is read even when there is no aircraft file.
  read_nav_data_cycle();

  // The name comes from a gauge parameter: it must stay one file in the aircraft folder.
  std::string path = vek_path("\\vek\\Aircraft\\" + aircraft_name + ".cfg");
  // An unsafe name opens nothing and gets its own message below.
  std::FILE* file = is_safe_file_name(aircraft_name) ? open_regular_file(path, text_file_max_bytes) : nullptr;
  if (file) {
    // The lines are applied only when config_file_reads accepts the file.
    if (config_file_reads(file, aircraft_cfg_line_limit, path)) {
      std::string line;
      // Messages raised while the lines apply are grouped under the file's name until
      // end_file_messages.
      begin_file_messages(aircraft_name + ".cfg");
      while (read_limited_line(file, aircraft_cfg_line_limit, line)) apply_aircraft_cfg_line(line);
      end_file_messages();
    }
    std::fclose(file);
  } else if (!is_safe_file_name(aircraft_name)) {
    add_module_message("Aircraft file '" + aircraft_name + ".cfg' refused: not a file name");
  } else if (std::error_code ec; !std::filesystem::exists(path, ec)) {
    add_module_message("Aircraft file '" + path + "' missing");
  }

  // These steps run with or without a file, so the defaults are checked and derived too.
  validate_start_modes();
  // The Mach limits are the IAS limits converted at a fixed 15000 ft.
  climb_mach_min = ias_to_mach(ClimbIasMin, 15000.0);
  cruise_mach_min = ias_to_mach(CruiseIasMin, 15000.0);
  descent_mach_min = ias_to_mach(descent_ias_min, 15000.0);
  climb_mach_max = ias_to_mach(ClimbIasMax, 15000.0);
  cruise_mach_max = ias_to_mach(CruiseIasMax, 15000.0);
  descent_mach_max = ias_to_mach(descent_ias_max, 15000.0);
  // The performance file is loaded only when the PerformanceData key was given.
  if (!PerformanceData.empty()) load_aircraft_perf_file();
  // The cost-index speeds come after the performance file, so they see what it loaded.
  apply_cost_index_speeds();
  CruiseMach = 0.0;
  DescentMach = 0.0;
  // The TAS values are recomputed from the final IAS targets. A ClimbTas of the file that
  // converted to 250.7 kt IAS became ClimbIas 250, and ClimbTas is now the TAS of 250 kt.
  ClimbTas = ias_to_tas(ClimbIas, 15000.0);
  DescentTas = ias_to_tas(DescentIas, 15000.0);
}
