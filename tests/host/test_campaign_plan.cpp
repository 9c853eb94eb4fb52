// The random pilots as drawn, without flying them: each action comes in a phase a pilot
// flies it in, and the mission CDU's keys are keys its keypad has.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/c17/c17_cdu_harness.h"
#include "tests/host/campaign_plan.h"

TEST(CampaignPlan, EachPilotActsWhereAPilotWouldWithKeysItsUnitHas) {
  struct Where {
    const char* kind;
    std::vector<std::string> phases;  // the phases it may come in
  };
  const Where where[] = {
      {"go-around", {"approach"}},
      {"new destination", {"climb", "cruise", "descent"}},
      {"LEGS entry", {"climb", "cruise", "descent"}},
      {"SID again", {"gate", "climb"}},
      {"DIR INTC with INTC CRS", {"climb", "cruise", "descent"}},
      {"APPROACH R28L then DIR INTC BTG", {"cruise", "descent"}},
      {"plan saved and loaded", {"climb", "cruise"}},
      {"fix deleted", {"climb", "cruise"}},
      {"fix inserted", {"climb", "cruise"}},
  };
  for (unsigned long seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const campaign::Pilot p = campaign::pilot_of(seed);
    ASSERT_EQ(p.actions.size(), p.kinds.size());
    for (size_t i = 0; i < p.actions.size(); ++i) {
      const std::string& a = p.actions[i];
      const std::string phase = a.substr(0, a.find(' ')), kind = p.kinds[i];
      for (const Where& w : where) {
        if (kind == w.kind) {
          EXPECT_NE(std::find(w.phases.begin(), w.phases.end(), phase), w.phases.end()) << a;
        }
      }
      // In the approach a direct-to goes to a fix about the destination.
      if (phase == "approach" && (kind == "DIR INTC" || kind == "DIRTO")) {
        const std::string fix = a.substr(a.rfind(' ') + 1);
        EXPECT_NE(std::find(campaign::kNearDestination.begin(), campaign::kNearDestination.end(), fix),
                  campaign::kNearDestination.end())
            << a;
      }
    }
    for (const std::string& part : p.parts)
      for (size_t at = part.find("cdu "); at != std::string::npos; at = part.find("cdu ", at + 1)) {
        const std::string key = part.substr(at + 4, part.find('\n', at) - at - 4);
        if (key != "EXEC" && key != "ARR" && key.rfind("type ", 0) != 0) {
          EXPECT_TRUE(c17_cdu_harness_key(key)) << key;
        }
      }
  }
}

namespace {
// A record `nm` south of 47 N along 122 W.
flight::PlanFix fix(const char* ident, double alt, double nm, const char* segment = "APCH", const char* type = "INT") {
  flight::PlanFix f;
  f.ident = ident, f.alt = alt, f.segment = segment, f.type = type;
  f.lat = 47.0 - nm / 60.0, f.lon = -122.0;
  return f;
}
const std::vector<flight::PlanFix> arrival = {fix("KSEA", 433, 0, "", "APT"), fix("ONE", 7000, 10),
                                              fix("TWO", -999, 20),            fix("THREE", 2600, 30),
                                              fix("RW", 80, 40, "APCH", "RWY"), fix("MISSED", 4000, 45)};
const std::vector<flight::PlanFix> departure = {fix("KSEA", 433, 0, "", "APT"),  fix("ALKIS", 4000, 10, "SID"),
                                                fix("MID", -999, 20, "SID"),     fix("CARRO", 10000, 30, "SID"),
                                                fix("OLM", -999, 40, ""),        fix("KPDX", 31, 140, "", "APT")};
// A company route's end: no constraint but the airport, 15 NM beyond BTG.
const std::vector<flight::PlanFix> company = {fix("KSEA", 433, 0, "", "APT"), fix("OLM", -999, 40, ""),
                                              fix("BTG", -999, 60, ""), fix("KPDX", 31, 75, "", "APT")};
}  // namespace

// A LEGS altitude is typed as it agrees with the constraints about its fix in the phase
// flown: the fix's own AT, an AT before it, the aircraft once descending and the cruise
// level above it; the constraints after it, up to the runway, below it, and no higher than
// the steepest descent to them and the runway. In the climb, the constraints before it
// below and the departure's ATs after it above.
TEST(CampaignPlan, LegsAltitudesAgreeWithTheConstraintsAboutTheFix) {
  struct Row {
    const std::vector<flight::PlanFix>* plan;
    int rec, phase;
    double aircraft_ft, cruise_ft;
    const char *entry, *typed;
  };
  using campaign::Approach, campaign::Climb, campaign::Cruise, campaign::Descent;
  const Row rows[] = {
      {&arrival, 2, Descent, 12000, 17000, "8000", "7000"},       // under the AT before it
      {&arrival, 2, Descent, 6540, 17000, "/8000", "/6500"},      // no climb in the descent
      {&arrival, 2, Approach, 9000, 17000, "2000", "2600"},       // over the AT after it
      {&arrival, 2, Descent, 9000, 17000, "240/5000", "240/5000"},
      {&arrival, 2, Descent, 9000, 17000, "250/", "250/"},
      {&arrival, 2, Descent, 9000, 17000, "3000", "3000"},        // the missed approach after the runway
      {&arrival, 2, Cruise, 17000, 13000, "FL150", "7000"},
      {&arrival, 3, Cruise, 17000, 17000, "6000", "2600"},        // the fix's own AT
      {&arrival, 2, Descent, 2200, 17000, "9000", ""},            // below the AT after it: none agrees
      {&departure, 2, Climb, 3000, 17000, "12000", "10000"},      // under the departure's AT after it
      {&departure, 2, Climb, 3000, 17000, "/3000", "/4000"},      // over the constraint before it
      {&departure, 4, Climb, 9000, 13000, "FL150", "13000"},      // the cruise level
      {&departure, 4, Climb, 9000, 17000, "FL150", "FL150"},
      {&company, 2, Cruise, 17000, 17000, "FL150", "9000"},       // 15 NM from the airport
      {&arrival, 2, Cruise, 17000, 17000, "/6000", "/6000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string((*r.plan)[r.rec].ident) + " " + campaign::kPhaseName[r.phase] + " " + r.entry);
    const campaign::Agreeing a = campaign::agreeing_altitudes(*r.plan, 1, r.rec, r.phase, r.aircraft_ft, r.cruise_ft);
    EXPECT_EQ(campaign::agreeing_entry(r.entry, a), r.typed);
  }
}

// A direct-to goes to the first fix from the one picked on that the aircraft can make: none
// above it after the climb, none farther below than the steepest descent reaches; -1 when
// no fix up to the runway will do. The GNS-XLS's DIRECT page takes the fix picked or none.
TEST(CampaignPlan, ADirectToGoesToTheFirstFixTheAircraftCanMake) {
  struct Row {
    const std::vector<flight::PlanFix>* plan;
    int at, phase;
    double aircraft_ft, nm_out;  // the aircraft's altitude and distance north of the fix picked
    int to;
    bool later = true;  // a later fix may be taken
  };
  using campaign::Climb, campaign::Descent;
  const Row rows[] = {
      {&arrival, 1, Descent, 9000, 10, 1},    // 2,000 ft in 10 NM
      {&arrival, 1, Descent, 11000, 4, 2},    // ONE 4,000 ft below 4 NM out: TWO, 14 NM out
      {&arrival, 1, Descent, 5000, 10, 2},    // ONE above the aircraft: TWO
      {&arrival, 1, Climb, 5000, 10, 1},      // in the climb an AT above is climbed to
      {&arrival, 3, Descent, 1500, 5, -1},    // THREE above the aircraft, then the runway
      {&arrival, 3, Descent, 12000, 5, -1},   // THREE 9,400 ft below 5 NM out, then the runway
      {&company, 2, Descent, 9000, 5, 2},     // 8,969 ft in 20 NM
      {&arrival, 1, Descent, 11000, 4, -1, false},  // ONE too steep, TWO not taken on the GNS-XLS
      {&arrival, 1, Descent, 5000, 10, -1, false},   // ONE above the aircraft
      {&arrival, 1, Descent, 9000, 10, 1, false},
      // THREE 24,400 ft below 42 NM out: 580 ft a NM, more than 3,000 ft/min above 10,000 ft
      // gives at the descent speed.
      {&arrival, 3, Descent, 27000, 42, -1},
  };
  for (const Row& r : rows) {
    const flight::PlanFix& picked = (*r.plan)[r.at];
    SCOPED_TRACE(picked.ident + " " + campaign::kPhaseName[r.phase] + " " + std::to_string(r.aircraft_ft));
    std::string why;
    EXPECT_EQ(campaign::direct_choice(*r.plan, r.at, r.phase, r.aircraft_ft, picked.lat + r.nm_out / 60.0, picked.lon, why,
                                      r.later),
              r.to)
        << why;
  }
}
