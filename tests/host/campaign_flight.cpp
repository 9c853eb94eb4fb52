// One random pilot's flight: from a seed, a unit, a route and one to six pilot actions at
// random moments of the climb, cruise, descent and approach, flown from the gate at sim
// rate 1 and judged by the flight rules.
//   campaign_flight SEED [OUT]
// prints "seed unit route verdict figures actions kinds" (tab-separated) and exits 0 when the flight keeps every
// rule, 1 on a break (its scenario, panel and track written under OUT/seed-SEED), 2 when a
// step could not be flown.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "c17/c17_cdu.h"
#include "cdu/smiths/smiths_cdu.h"
#include "flightplan/procedures.h"
#include "tests/c17/c17_cdu_harness.h"
#include "tests/host/campaign_plan.h"
#include "tests/host/flight_fixture.h"

namespace {

// A key of the mission CDU's test keypad ("cdu KEY" in the pilot's parts), then a frame
// in which its page acts; false for a key the pad does not have.
bool press(flight::Flight& f, const std::string& key) {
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
bool fly(flight::Flight& f, const std::vector<std::string>& parts) {
  std::string text, chunk;
  for (const std::string& p : parts) text += flight::part_text(p);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("cdu ", 0) != 0) {
      chunk += line + "\n";
      continue;
    }
    if ((!chunk.empty() && !f.fly({chunk})) || !press(f, line.substr(4))) return false;
    chunk.clear();
  }
  return chunk.empty() || f.fly({chunk});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: campaign_flight SEED [OUT]\n");
    return 2;
  }
  const unsigned long seed = std::strtoul(argv[1], nullptr, 10);
  const std::string out = argc > 2 ? argv[2] : "campaign-breaks";
  const campaign::Pilot pilot = campaign::pilot_of(seed);
  const bool keypad = pilot.unit == "mission CDU";
  flight::Flight f(pilot.panel, nullptr, keypad ? c17_cdu_harness_linkage() : &Linkage, keypad ? "Airlifter" : "Twinjet");
  for (flight::Rule r : flight::kAllRules) f.set_aside(r, "judged by the campaign");
  const bool flown = fly(f, pilot.parts);
  const flight::Verdict v = f.verdict();
  const bool broken = v.broken();
  std::printf("%lu\t%s\t%s\t%s\t%s\t%s\t%s\n", seed, pilot.unit.c_str(), pilot.route.c_str(),
              !flown ? "NOT-FLOWN" : (broken ? "BREAK" : "ok"), flight::figures(v).c_str(), pilot.actions_text().c_str(),
              campaign::Pilot::joined(pilot.kinds, ",").c_str());
  if (flown && !broken) return 0;
  // Flown again with vek-host: the scenario whole, with its track.
  const std::string dir = out + "/seed-" + std::to_string(seed);
  std::filesystem::create_directories(dir);
  std::ofstream sc(dir + "/scenario.txt");
  sc << "# seed " << seed << ": " << pilot.unit << ", " << pilot.route << "; " << pilot.actions_text() << "\n";
  if (keypad)  // vek-host has no keypad for the mission CDU
    sc << "# \"cdu\" lines are the mission CDU's test keypad: campaign_flight " << seed << " flies it again\n";
  else
    sc << "# vek-host --sim data/sample --panel tests/host/data/flights/" << pilot.panel
       << " --scenario scenario.txt --out OUT\n";
  sc << "track track.csv 2\n";
  for (const std::string& p : pilot.parts) sc << flight::part_text(p);
  std::ofstream tr(dir + "/track.csv");
  tr << simhost::track_header() << "\n";
  for (const simhost::TrackRow& r : f.rows()) tr << simhost::format_track_row(r) << "\n";
  std::ofstream why(dir + "/verdict.txt");
  if (!flown) why << "not flown: " << f.error << "\n";
  for (flight::Rule r : flight::kAllRules)
    if (v[r].broken) why << flight::rule_name(r) << ": " << v[r].what << "\n";
  return flown ? 1 : 2;
}
