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
#include <string>
#include <vector>

#include "tests/host/campaign_plan.h"
#include "tests/host/flight_fixture.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: campaign_flight SEED [OUT]\n");
    return 2;
  }
  const unsigned long seed = std::strtoul(argv[1], nullptr, 10);
  const std::string out = argc > 2 ? argv[2] : "campaign-breaks";
  const campaign::Pilot pilot = campaign::pilot_of(seed);
  flight::Flight f(pilot.panel);
  for (flight::Rule r : flight::kAllRules) f.set_aside(r, "judged by the campaign");
  const bool flown = f.fly(pilot.parts);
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
