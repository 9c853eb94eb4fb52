// One random pilot's flight: from a seed, a unit, a route and one to six pilot actions at
// random moments of the climb, cruise, descent and approach, flown from the gate at sim
// rate 1 and judged by the flight rules.
//   campaign_flight SEED [OUT]
// prints "seed unit route verdict figures actions kinds" (tab-separated) and exits 0 when the flight keeps every
// rule, 1 on a break (its scenario, panel and track written under OUT/seed-SEED), 2 when a
// step could not be flown.
#include <cstdio>
#include <cstdlib>
#include <deque>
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
#include "tests/host/mission_cdu_keypad.h"

namespace {

// The lines that enter a LEGS entry ("legs PHASE ROW ENTRY", the keys, "legs end"), as
// the flight stands now: the entry typed as it agrees with the constraints about the fix on
// its row, and the keys; or, when none agrees, only the waits, with a line saying why.
// The plan `t` as the flight rules read it, records 0 to `last`.
std::vector<flight::PlanFix> plan_of(const FlightPlanWpt* t, int last) {
  std::vector<flight::PlanFix> plan;
  for (int i = 0; i <= last; ++i) {
    flight::PlanFix p;
    p.ident = t[i].ident, p.type = t[i].type, p.segment = t[i].segment;
    p.lat = t[i].lat, p.lon = t[i].lon;
    p.alt = t[i].alt_constraint, p.entered = t[i].constraint_flag, p.crossed_at = t[i].crossed_at;
    p.predicted = t[i].predicted;
    plan.push_back(p);
  }
  return plan;
}

int phase_named(const std::string& name) {
  int phase = campaign::Climb;
  while (phase < campaign::Gate && name != campaign::kPhaseName[phase]) ++phase;
  return phase;
}

// The LEGS page's first page as the pilot sees it: the plan shown as the rules read it, its
// first record shown, and the record on row ROW ("L2", "R3"; -1 a hold's row or none).
struct LegsPage {
  std::vector<flight::PlanFix> plan;
  int first = 1, rec = -1;
};
LegsPage legs_page(const std::string& row) {
  const bool shown_active = fpl_changed_state == 3;
  const FlightPlanWpt* t = shown_active ? fpl_active : fpl_edit;
  const int last = std::min(shown_active ? fpl_active_last : fpl_edit_last, FPL_MAX_LAST);
  const int active = fpl_active_index >= 1 && fpl_active_index <= FPL_MAX_LAST ? fpl_active_index : 1;
  LegsPage page;
  page.first = fpl_changed_state == 4 && fpl_edit_active_record() >= 1 ? fpl_edit_active_record() : active;
  CduLegRow rows[6];
  cdu_build_leg_rows(t, last, page.first, rows);
  const int k = row.size() == 2 ? row[1] - '0' : 0;
  page.rec = k >= 1 && k <= 5 && !rows[k].hold && rows[k].rec <= last ? rows[k].rec : -1;
  page.plan = plan_of(t, last);
  return page;
}

// The lines between "fixrow ROW" and "fixrow end" (a fix deleted or one inserted before
// ROW) as the flight stands now: flown where the row holds a fix of the route, a SID's or a
// STAR's, not an approach's, the destination or a discontinuity; else only their waits.
std::vector<std::string> fixrow_lines(const std::vector<std::string>& block) {
  const std::string row = block[0].substr(7);
  const LegsPage page = legs_page(row);
  const flight::PlanFix* fix = page.rec >= 0 ? &page.plan[page.rec] : nullptr;
  const bool flown = fix && !flight::rules_detail::route_break(*fix) && fix->type != "APT" && fix->type != "RWY" &&
                     fix->segment != "APCH" && fix->segment != "APPR";
  std::vector<std::string> out = {"# " + row + " " + (fix ? fix->ident : std::string("none")) +
                                  (flown ? ": a fix of the route" : ": no fix of the route, not flown")};
  for (size_t i = 1; i + 1 < block.size(); ++i)
    if (flown || block[i].rfind("run ", 0) == 0) out.push_back(block[i]);
  return out;
}

std::vector<std::string> legs_lines(const std::vector<std::string>& block, flight::Flight& f, bool keypad) {
  std::istringstream head(block[0].substr(5));
  std::string phase_name, row, entry;
  head >> phase_name >> row >> entry;
  const int phase = phase_named(phase_name);
  const LegsPage page = legs_page(row);
  const std::vector<flight::PlanFix>& plan = page.plan;
  const int first = page.first, rec = page.rec, last = static_cast<int>(plan.size()) - 1;
  std::string typed, why = row + ": no fix on the row to take an altitude";
  if (rec >= 0 && rec <= last && !flight::rules_detail::route_break(plan[rec]) && plan[rec].type != "APT" &&
      plan[rec].type != "RWY") {
    const simhost::TrackRow now = simhost::track_row(f.host);
    const campaign::Agreeing a = campaign::agreeing_altitudes(plan, first, rec, phase, now.alt_ft, now.cruise_ft);
    typed = campaign::agreeing_entry(entry, a);
    char b[160];
    std::snprintf(b, sizeof b, "%s %s: %s typed as %s (%.0f to %.0f ft agree)", row.c_str(), plan[rec].ident.c_str(),
                  entry.c_str(), typed.empty() ? "nothing" : typed.c_str(), a.lo, std::min(a.hi, 99999.0));
    why = b;
  }
  std::vector<std::string> out = {"# LEGS " + why};
  if (!typed.empty()) out.push_back(keypad ? "cdu type " + typed : "type SMITHS_FMS " + typed);
  for (size_t i = 1; i + 1 < block.size(); ++i)
    if (!typed.empty() || block[i].rfind("run ", 0) == 0) out.push_back(block[i]);
  return out;
}

// A direct-to FIX in `phase` as the flight stands now: FIX's record on the active plan
// (`at`, from the active record on, else from the origin; -1 not on it) and the record
// direct_choice takes from it (`later` false: FIX's or none), with `why`.
struct DirectNow {
  std::vector<flight::PlanFix> plan;
  int at = -1, to = -1;
  std::string why;
};
DirectNow direct_now(const std::string& fix, int phase, flight::Flight& f, bool later) {
  DirectNow d;
  const int last = std::min(fpl_active_last, FPL_MAX_LAST);
  const int active = fpl_active_index >= 0 && fpl_active_index <= last ? fpl_active_index : 0;
  d.plan = plan_of(fpl_active, last);
  for (int pass = 0; pass < 2 && d.at < 0; ++pass)
    for (int i = pass == 0 ? active : 0; i <= last && d.at < 0; ++i)
      if (d.plan[i].ident == fix) d.at = i;
  if (d.at < 0) return d;
  const simhost::TrackRow now = simhost::track_row(f.host);
  d.to = campaign::direct_choice(d.plan, d.at, phase, now.alt_ft, now.lat, now.lon, d.why, later);
  return d;
}

// The lines of a direct-to ("direct PHASE FIX", "direct end") as the flight stands now: the
// unit's keys for the fix direct_choice takes from FIX on along the active plan, for FIX
// where it is not on the plan, or none; with a line saying which and why.
std::vector<std::string> direct_lines(const std::vector<std::string>& block, flight::Flight& f,
                                      const std::string& unit) {
  std::istringstream head(block[0].substr(7));
  std::string phase_name, fix;
  head >> phase_name >> fix;
  const DirectNow d = direct_now(fix, phase_named(phase_name), f, true);
  // The comment, then the keys line by line.
  auto typed = [&](const std::string& comment, const std::string& to) {
    std::vector<std::string> out = {comment};
    std::istringstream keys(campaign::direct_keys(unit, to));
    for (std::string k; std::getline(keys, k);) out.push_back(k);
    return out;
  };
  if (d.at < 0) return typed("# DIRECT " + fix + ": not on the plan", fix);
  if (d.to < 0) return {"# DIRECT " + fix + ": none typed" + d.why};
  return typed("# DIRECT " + fix + ": " + d.plan[d.to].ident + " typed" + d.why, d.plan[d.to].ident);
}

// The lines between "only ..." and "only end" as the flight stands now: flown where the
// aircraft is near the destination (a go-around) or high enough for an approach's first
// constraint, else only their waits, with a line saying why.
std::vector<std::string> only_lines(const std::vector<std::string>& block, flight::Flight& f) {
  const simhost::TrackRow now = simhost::track_row(f.host);
  char b[160];
  bool flown = false;
  if (block[0] == campaign::kOnApproachOnly) {
    const int dest = fpl_active_dest_index >= 0 && fpl_active_dest_index <= std::min(fpl_active_last, FPL_MAX_LAST)
                       ? fpl_active_dest_index
                       : -1;
    const double away = dest < 0 ? 1e9 : flight::nm(now.lat, now.lon, fpl_active[dest].lat, fpl_active[dest].lon);
    flown = away < campaign::kApproachNm || now.alt_ft - now.ground_ft < campaign::kApproachFt;
    std::snprintf(b, sizeof b, "# %s: %.1f NM from the destination, %.0f ft above the ground",
                  flown ? "on the approach" : "not on an approach, not flown", std::min(away, 9999.0),
                  now.alt_ft - now.ground_ft);
  } else {
    const double ft = std::atof(block[0].c_str() + std::string(campaign::kOnlyAbove).size());
    flown = now.alt_ft >= ft - 300.0;
    std::snprintf(b, sizeof b, "# %.0f ft: %s %.0f ft", now.alt_ft, flown ? "the approach flown, its first constraint" :
                  "not flown, a climb to the approach's first constraint", ft);
  }
  std::vector<std::string> out = {b};
  for (size_t i = 1; i + 1 < block.size(); ++i)
    if (flown || block[i].rfind("run ", 0) == 0) out.push_back(block[i]);
  return out;
}

// The parts flown in order, the keypad's lines pressed between the script lines and the
// LEGS entries and direct-tos typed as the flight stands (on `unit`'s keys);
// `flown` gets the lines as flown, then those not reached; `picked` the fixes the GNS-XLS
// DIRECT-TOs picked, in order.
bool fly(flight::Flight& f, const std::vector<std::string>& parts, const std::string& unit, std::string& flown,
         std::vector<std::string>& picked) {
  const bool keypad = unit == "mission CDU";
  std::string text, chunk;
  for (const std::string& p : parts) text += flight::part_text(p);
  std::deque<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  auto flush = [&] {
    const bool ok = chunk.empty() || f.fly({chunk});
    chunk.clear();
    return ok;
  };
  auto rest = [&] {
    for (const std::string& l : lines) flown += l + "\n";
    return false;
  };
  while (!lines.empty()) {
    const std::string line = lines.front();
    lines.pop_front();
    const bool legs = line.rfind("legs ", 0) == 0, aside = line.rfind("aside ", 0) == 0;
    const bool pick = line.rfind("picked ", 0) == 0;
    const bool only = line.rfind("only ", 0) == 0, direct = line.rfind("direct ", 0) == 0;
    const bool fixrow = line.rfind("fixrow ", 0) == 0;
    if (!legs && !aside && !pick && !only && !direct && !fixrow && line.rfind("cdu ", 0) != 0) {
      flown += line + "\n";
      chunk += line + "\n";
      continue;
    }
    // Between script lines: after the lines before it are flown.
    if (!flush()) {
      lines.push_front(line);
      return rest();
    }
    if (legs || only || direct || fixrow) {
      std::vector<std::string> block = {line};
      const char* end = legs ? "legs end" : direct ? "direct end" : fixrow ? "fixrow end" : "only end";
      while (!lines.empty() && block.back() != end) block.push_back(lines.front()), lines.pop_front();
      const std::vector<std::string> now = legs     ? legs_lines(block, f, keypad)
                                           : direct ? direct_lines(block, f, unit)
                                           : fixrow ? fixrow_lines(block)
                                                    : only_lines(block, f);
      lines.insert(lines.begin(), now.begin(), now.end());
    } else if (pick) {
      // The GNS-XLS DIRECT page's choice, in its scratchpad until ENT: entered where the
      // aircraft can make it (or it is not on the plan), else the page left for NAV.
      const std::string fix = gnsxls_scratchpad.substr(0, gnsxls_scratchpad.find_last_not_of(' ') + 1);
      const DirectNow d = direct_now(fix, phase_named(line.substr(7)), f, false);
      const bool entered = d.at < 0 || d.to == d.at;
      picked.push_back(entered ? fix : fix + " not entered");
      flown += "# DIRECT-TO " + fix + " picked" + (entered ? "" : ", not entered" + d.why) + "\n";
      if (!entered && !lines.empty() && lines.front() == "click GNSXLS 22") lines.front() = campaign::kGnsxlsLeaveDirect;
    } else if (aside) {
      // "aside RULE WHY": the rule is not judged from here on.
      const std::string name = line.substr(6, line.find(' ', 6) - 6);
      const std::string why = line.substr(std::min(line.size(), 7 + name.size()));
      for (flight::Rule r : flight::kAllRules)
        if (name == flight::rule_name(r)) f.set_aside(r, why, f.host.sim_seconds());
      flown += "# the " + name + " rule set aside from here: " + why + "\n";
    } else {
      flown += line + "\n";
      if (!flight::press_mission_cdu(f, line.substr(4))) return rest();
    }
  }
  return flush();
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
  f.leave_verdict_to_caller();
  std::string flown_lines;
  std::vector<std::string> picked;
  const bool flown = fly(f, pilot.parts, pilot.unit, flown_lines, picked);
  // Each GNS-XLS DIRECT-TO named by the fix it picked.
  std::vector<std::string> actions = pilot.actions;
  size_t named = 0;
  for (std::string& a : actions)
    if (const size_t at = a.find(campaign::kPickedOnR1); at != std::string::npos && named < picked.size())
      a.replace(at, std::string(campaign::kPickedOnR1).size(), picked[named++]);
  const std::string actions_text = campaign::Pilot::joined(actions, "; ");
  const flight::Verdict v = f.verdict();
  const bool broken = v.broken();
  std::printf("%lu\t%s\t%s\t%s\t%s\t%s\t%s\n", seed, pilot.unit.c_str(), pilot.route.c_str(),
              !flown ? "NOT-FLOWN" : (broken ? "BREAK" : "ok"), flight::figures(v).c_str(), actions_text.c_str(),
              campaign::Pilot::joined(pilot.kinds, ",").c_str());
  if (flown && !broken) return 0;
  // Flown again with vek-host: the scenario whole, with its track.
  const std::string dir = out + "/seed-" + std::to_string(seed);
  std::filesystem::create_directories(dir);
  std::ofstream sc(dir + "/scenario.txt");
  sc << "# seed " << seed << ": " << pilot.unit << ", " << pilot.route << "; " << actions_text << "\n";
  if (keypad)  // vek-host has no keypad for the mission CDU
    sc << "# \"cdu\" lines are the mission CDU's test keypad: campaign_flight " << seed << " flies it again\n";
  else
    sc << "# vek-host --sim data/sample --panel tests/host/data/flights/" << pilot.panel
       << " --scenario scenario.txt --out OUT\n";
  sc << "track track.csv 2\n";
  sc << flown_lines;
  std::ofstream tr(dir + "/track.csv");
  tr << simhost::track_header() << "\n";
  for (const simhost::TrackRow& r : f.rows()) tr << simhost::format_track_row(r) << "\n";
  std::ofstream why(dir + "/verdict.txt");
  if (!flown) why << "not flown: " << f.error << "\n";
  for (flight::Rule r : flight::kAllRules) {
    if (v[r].broken) why << flight::rule_name(r) << ": " << v[r].what << "\n";
    if (!v[r].aside.empty()) why << flight::rule_name(r) << " " << v[r].aside << "\n";
  }
  return flown ? 1 : 2;
}
