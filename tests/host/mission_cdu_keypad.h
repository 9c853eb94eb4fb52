// Flights on the mission CDU: its test keypad's keys ("cdu KEY" lines, "cdu type TEXT")
// pressed between the scenario's lines, each followed by a frame in which its page acts.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "c17/c17_cdu.h"
#include "cdu/smiths/smiths_cdu.h"
#include "flightplan/procedures.h"
#include "tests/c17/c17_cdu_harness.h"
#include "tests/host/flight_fixture.h"

namespace flight {

// A key of the mission CDU's test keypad, then a frame in which its page acts; false for a
// key the pad does not have.
inline bool press_mission_cdu(Flight& f, const std::string& key) {
  if (key == "EXEC") {
    smiths_fms_key(69);
  } else if (key.rfind("type ", 0) == 0) {
    c17_cdu_scratchpad.clear();
    c17_cdu_scratchpad_msg.clear();
    c17_cdu_harness_type(key.substr(5));
  } else if (key == "ARR") {
    // The destination's lists built afresh, as the Smiths ARR key builds them.
    smiths_reset_arr_selection();
    set_dest_proc_entry(FPL_NONE_TEXT, FPL_NONE_TEXT);
    fill_dest_proc_entry(FPL_NONE_TEXT);
    list_approaches(FPL_NONE_TEXT, FPL_NONE_TEXT);
    c17_cdu_harness_key(key);
  } else if (!c17_cdu_harness_key(key)) {
    f.error = "the mission CDU has no key " + key;
    return false;
  }
  f.host.run_frames(1);
  return true;
}

// The parts flown in order, the keypad's lines pressed between the script lines.
inline bool fly_with_mission_cdu(Flight& f, const std::vector<std::string>& parts) {
  std::string text, chunk;
  for (const std::string& p : parts) text += part_text(p);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("cdu ", 0) != 0) {
      chunk += line + "\n";
      continue;
    }
    if ((!chunk.empty() && !f.fly({chunk})) || !press_mission_cdu(f, line.substr(4))) return false;
    chunk.clear();
  }
  return chunk.empty() || f.fly({chunk});
}

// The mission CDU's panel: flown on its test keypad, in its own aircraft.
inline const std::string kMissionCduPanel = "c17_panel.cfg";

// A flight on `panel`; `aircraft_lines` are added to the sample aircraft file (not the
// mission CDU's).
inline Flight flight_on(const std::string& panel, const std::string& aircraft_lines = "") {
  return panel == kMissionCduPanel ? Flight(panel, nullptr, c17_cdu_harness_linkage(), "Airlifter")
                                   : Flight(panel, aircraft_lines);
}

// The parts flown in order, on the mission CDU's keypad where `panel` is its panel.
inline bool fly_on(Flight& f, const std::string& panel, const std::vector<std::string>& parts) {
  return panel == kMissionCduPanel ? fly_with_mission_cdu(f, parts) : f.fly(parts);
}

}  // namespace flight
