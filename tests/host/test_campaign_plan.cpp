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
