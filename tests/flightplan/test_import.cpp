// Imports: the simulator's GPS route and its ".PLN" plans in both forms.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "flightplan/fpl_import.h"
#include "flightplan/plan_files.h"
#include "flightplan/route_progress.h"
#include "guidance/settings.h"
#include "module/module_messages.h"
#include "fpl_test_util.h"
#include "platform/host/gps_route_data.h"
#include "platform/host/gauge_host.h"

namespace {

// The route block the fake host hands out; serve_gps fills it, and a test may then spoil its count
// or a point to show how the importer refuses it.
GpsRouteData gps;
// The size the fake host reports for the block. It is file-level state shared by every test here,
// so a test that shrinks it (to 16 below) must set it back to sizeof(GpsRouteData).
uint32_t gps_size = sizeof(GpsRouteData);
// When false, the fake host answers no block for any name.
bool gps_present = true;

// Answers the host's shared-data lookup with the test block, but only for the one name the
// importer asks for. It reports gps_size through size and returns the block's address. For any
// other name, or when gps_present is false, it returns nullptr.
const void* fake_shared_data(const char* name, uint32_t* size) {
  if (!gps_present || std::strcmp(name, "FS2002 GPS DATA") != 0) return nullptr;
  *size = gps_size;
  return &gps;
}

// The panel service table handed to the importer through ImportTable; its value initialisation
// leaves null every service a test does not set.
PanelServiceTable services{};

// Points the importer at the fake lookup and copies the given points in order, counting them in
// gps.count. The memset comes first, so neither the count nor the points of an earlier call carry
// into the next route.
void serve_gps(std::initializer_list<GpsRoutePoint> pts) {
  services.get_shared_data = fake_shared_data;
  ImportTable.panel_services = &services;
  std::memset(&gps, 0, sizeof gps);
  for (const GpsRoutePoint& p : pts) gps.points[gps.count++] = p;
}

}  // namespace

// Three host points become the active plan directly. The airports read as APT and the VOR as WPT,
// and KSEA gets an altitude constraint of 433 although a route point carries only its ident and
// position.
TEST_F(FplTest, GpsRouteImportedAndActivated) {
  serve_gps({{"KSEA", 47.449, -122.309306}, {"SEA", 47.435372, -122.309614}, {"KPDX", 45.588722, -122.5975}});
  import_sim_gps_route(0);
  EXPECT_EQ(fpl_message, "ACTIVE DAVUDUVUV RTE LOADED");
  EXPECT_EQ(active_idents(), (std::vector<std::string>{"KSEA", "SEA", "KPDX"}));
  EXPECT_STREQ(fpl_active[0].type, "APT");
  EXPECT_EQ(fpl_active[0].alt_constraint, 433);
  EXPECT_STREQ(fpl_active[1].type, "WPT");
  EXPECT_EQ(fpl_changed_state, 3);
  EXPECT_EQ(fpl_active_index, 1);

  // The GNS-XLS code 7 loads without the message.
  fpl_message.clear();
  // A second import replaces the active plan rather than appending to it: three points still end
  // at index 2.
  import_sim_gps_route(7);
  EXPECT_EQ(fpl_message, "");
  EXPECT_EQ(fpl_active_last, 2);
}

// Each unusable route below is refused with the same message and leaves both plans as they were:
// the appended edit plan and an empty active plan.
TEST_F(FplTest, UnusableGpsRouteLeavesThePlans) {
  append_fixes({"KSEA", "OLM"});
  // Without a service table the importer cannot reach any block.
  ImportTable.panel_services = nullptr;  // no host block
  import_sim_gps_route(7);
  EXPECT_EQ(fpl_message, "NO ACTIVE GPS RTE");

  // A single point is not a route.
  serve_gps({{"KSEA", 47.449, -122.309306}});  // one point
  fpl_message.clear();
  import_sim_gps_route(0);
  EXPECT_EQ(fpl_message, "NO ACTIVE GPS RTE");

  serve_gps({{"KSEA", 47.449, -122.309306}, {"SEA", 47.435372, -122.309614}});
  // The count claims more points than the block holds, so the importer must bound the count by the
  // block before reading points.
  gps.count = 5000;  // count beyond the block
  fpl_message.clear();
  import_sim_gps_route(0);
  EXPECT_EQ(fpl_message, "NO ACTIVE GPS RTE");
  gps.count = 2;
  // The count is sound again, but 16 bytes are too few for two points.
  gps_size = 16;  // block shorter than its points
  import_sim_gps_route(0);
  EXPECT_EQ(fpl_message, "NO ACTIVE GPS RTE");
  // Restored, so that only the bad latitude below is at fault.
  gps_size = sizeof(GpsRouteData);
  // 1e300 * 10 overflows a double to infinity, which is no latitude.
  gps.points[1].lat = 1e300 * 10;  // not a position
  import_sim_gps_route(0);
  EXPECT_EQ(fpl_message, "NO ACTIVE GPS RTE");
  // Checked once after all five refusals, which shows that none of them touched the edit plan.
  EXPECT_EQ(edit_idents(), (std::vector<std::string>{"KSEA", "OLM"}));
  EXPECT_EQ(fpl_active_last, -1);
}

// The INI form goes into the edit plan, not the active one, and returns 1 on success.
TEST_F(FplTest, PlnIniFormImportedIntoTheEditPlan) {
  ASSERT_EQ(import_pln_file(std::string(VEK_FPL_TEST_DIR) + "/ksea_kpdx_ini.pln"), 1);
  EXPECT_EQ(edit_idents(), (std::vector<std::string>{"KSEA", "SEA", "DUBYA", "BTG", "KPDX"}));
  EXPECT_STREQ(fpl_edit[0].type, "APT");
  EXPECT_NEAR(fpl_edit[0].lat, 47.449, 1e-6);
  // West longitudes are negative, read as degrees plus minutes over 60: 122 + 18.56 / 60 =
  // 122.309333…, so -122.309333… to within 1e-9.
  EXPECT_NEAR(fpl_edit[0].lon, -(122 + 18.56 / 60), 1e-9);
  EXPECT_EQ(fpl_edit[0].alt_constraint, 433);
  EXPECT_STREQ(fpl_edit[1].type, "VOR");
  EXPECT_STREQ(fpl_edit[2].type, "INT");
  // -999 is the value the plan files also write where no altitude is given.
  EXPECT_EQ(fpl_edit[2].alt_constraint, -999);
  // Import into the edit plan leaves state 1, where the GPS activation above left 3.
  EXPECT_EQ(fpl_changed_state, 1);
  // The end record must sit right after the last waypoint.
  EXPECT_TRUE(end_record_ok(fpl_edit, fpl_edit_last));
  EXPECT_EQ(fpl_edit_dest_index, 4);  // KPDX
}

// The XML form writes positions as degrees, minutes and seconds.
TEST_F(FplTest, PlnXmlFormImportedIntoTheEditPlan) {
  ASSERT_EQ(import_pln_file(std::string(VEK_FPL_TEST_DIR) + "/ksea_kpdx_xml.pln"), 1);
  EXPECT_EQ(edit_idents(), (std::vector<std::string>{"KSEA", "OLM", "DUBYA", "KPDX"}));
  // 47 + 26/60 + 56.40/3600 = 47 + 0.433333 + 0.015667 = 47.449, the same KSEA as the INI form.
  EXPECT_NEAR(fpl_edit[0].lat, 47 + 26 / 60.0 + 56.40 / 3600, 1e-9);
  // 122 + 35/60 + 51/3600 = 122.5975, negated for west: KPDX.
  EXPECT_NEAR(fpl_edit[3].lon, -(122 + 35 / 60.0 + 51.0 / 3600), 1e-9);
  EXPECT_STREQ(fpl_edit[0].type, "APT");
  EXPECT_STREQ(fpl_edit[1].type, "VOR");
  EXPECT_STREQ(fpl_edit[2].type, "INT");
  // The last waypoint's altitude is read as its constraint, here KPDX at 31.
  EXPECT_EQ(fpl_edit[3].alt_constraint, 31);
}

TEST_F(FplTest, PlnFilesRefused) {
  append_fixes({"KSEA", "OLM"});
  // A missing file returns 0 and sets the message, unlike parse_pln_text, which reports refusal as
  // -1.
  EXPECT_EQ(import_pln_file(root + "/none.pln"), 0);
  EXPECT_EQ(fpl_message, "Unable to load FP");
  // A document cut inside its first waypoint is refused whole rather than read as an empty plan.
  const char* broken = "<SimBase.Document><FlightPlan.FlightPlan><ATCWaypoint id=\"A\">";
  EXPECT_EQ(parse_pln_text(broken, std::strlen(broken)), -1);
  std::string many = "[flightplan]\n";
  // 201 INI waypoints, one more than the 200 the corpus test below accepts, refuse the plan.
  for (int i = 0; i < 201; ++i) many += "waypoint." + std::to_string(i) + "=W, I, N47* 00.00', W122* 00.00', +0\n";
  EXPECT_EQ(parse_pln_text(many.data(), many.size()), -1);
  std::string xml = "<a><FlightPlan.FlightPlan>";
  for (int i = 0; i < 201; ++i)
    xml += "<ATCWaypoint id=\"W\"><WorldPosition>N47 0 0,W122 0 0,+0</WorldPosition></ATCWaypoint>";
  xml += "</FlightPlan.FlightPlan></a>";
  // The same limit holds for the XML form.
  EXPECT_EQ(parse_pln_text(xml.data(), xml.size()), -1);
  // 26 bytes cover exactly both lines; a waypoint with an ident and nothing else does not read.
  EXPECT_EQ(parse_pln_text("[flightplan]\nwaypoint.0=X\n", 26), -1);
  // A plan section without any waypoint reads as zero waypoints rather than being refused.
  EXPECT_EQ(parse_pln_text("[flightplan]\ntitle=none\n", 24), 0);
  // Neither a refused file nor parse_pln_text touched the edit plan.
  EXPECT_EQ(edit_idents(), (std::vector<std::string>{"KSEA", "OLM"}));
}

// A coordinate whose degrees do not follow the hemisphere letter, or with a letter among its
// numbers, refuses the plan; the forms the simulator writes read.
TEST_F(FplTest, PlnCoordinatesReadOnlyAsNumbersAfterTheLetter) {
  // Each row gives OLM's coordinates and whether the plan reads. The third row writes a degree
  // sign in UTF-8, and seconds in place of decimal minutes.
  const std::pair<const char*, bool> rows[] = {
      {"N47* 26.94', W122* 18.56'", true},
      {"N 47* 26.94', W 122* 18.56'", true},
      {"N47\xC2\xB0 26' 56.40\", W122\xC2\xB0 18' 33.60\"", true},
      {"Nnan* 0', W122* 18.56'", false},
      {"N47* 26.94', Wx122* 18.56'", false},
      {"Ninf* 0', W122* 0'", false},
      {"N47* nan', W122* 18.56'", false},
      {"N* 47 0', W122* 18.56'", false},
      {"N-47* 0', W122* 18.56'", false},
  };
  // Only OLM's coordinates change between rows, between two fixed good waypoints, so the result of
  // 3 or -1 is decided by the row alone.
  for (const auto& [coords, taken] : rows) {
    std::string text = "[flightplan]\nwaypoint.0=KSEA, A, N47* 26.94', W122* 18.56', +433\nwaypoint.1=OLM, V, " +
                       std::string(coords) + ", +0\nwaypoint.2=KPDX, A, N45* 35.31', W122* 35.85', +31\n";
    ASSERT_EQ(parse_pln_text(text.data(), text.size()), taken ? 3 : -1) << coords;
    if (taken) {
      // fpl_scan holds the parsed waypoints; OLM in slot 1 shows the accepted row was read in its
      // place.
      EXPECT_EQ(std::string(fpl_scan[1].ident), "OLM") << coords;
    }
  }
}

// The .PLN XML seeds of the fuzz corpus are whole documents that the waypoint reader reads:
// each valid seed gives its waypoints, the one over the plan's capacity is refused.
TEST_F(FplTest, PlnXmlCorpusSeedsReachTheWaypointReader) {
  // The counts bound the capacity from both sides: seed_200 gives 200 and seed_201 is refused.
  const std::pair<const char*, int> rows[] = {
      {"seed_one.pln", 1},     {"seed_several.pln", 5},        {"seed_200.pln", 200},
      {"seed_201.pln", -1},    {"seed_ksea_kpdx_xml.pln", 4},  {"seed_odd_coordinates.pln", 5},
      {"seed_refused_coordinates.pln", -1}, {"seed_padded.pln", 4},
  };
  for (const auto& [name, count] : rows) {
    // Read in binary so each seed's bytes reach the parser exactly as stored.
    std::ifstream in(std::string(VEK_PLN_XML_CORPUS) + "/" + name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards against a seed that could not be opened being parsed as empty text.
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(parse_pln_text(text.data(), text.size()), count) << name;
  }
}

namespace {
// The callbacks below capture nothing, so they record what they are given into these file-scope
// values.
double tower_lat = 0, tower_lon = 0, tower_alt = 0, fuel_gallons = 0;
}  // namespace

TEST_F(FplTest, PlanRequestLoadsFuelAndTowerViewGoesToTheDestination) {
  services.set_tower_view = [](double lat, double lon, double alt) {
    tower_lat = lat;
    tower_lon = lon;
    tower_alt = alt;
  };
  services.set_fuel_total_gallons = [](double g) { fuel_gallons = g; };
  fuel_gallons = 0.0;
  ImportTable.panel_services = &services;
  std::filesystem::copy_file(std::string(VEK_FPL_SAMPLE_ROOT) + "/vek/flightplans/KSEAKPDX.RTE",
                             root + "/vek/flightplans/KSEAKPDX.RTE");
  // Fuel is loaded with the plan only while this setting is on.
  LoadFuelonFlightPlanLoad = 1;
  plan_load_name = "KSEAKPDX.RTE";
  // Request 3 loads the named file and activates it, returning 1.
  ASSERT_EQ(load_and_activate_plan_file(3), 1);
  // Still 0: with no fuel in the file, the callback is never given an amount.
  EXPECT_EQ(fuel_gallons, 0.0);  // the sample plan carries no fuel
  EXPECT_EQ(text_cdu_auto_apt, 1);
  // 6700 gives 1000 gallons, a ratio of 6.7 per gallon.
  load_plan_fuel(6700.0);
  EXPECT_NEAR(fuel_gallons, 1000.0, 1e-9);
  // A negative amount is ignored, and the earlier 1000 gallons stay.
  load_plan_fuel(-5.0);
  EXPECT_NEAR(fuel_gallons, 1000.0, 1e-9);

  // The tower view goes to the destination: KPDX's position, with its elevation 31 as the
  // altitude.
  set_tower_view_position();
  EXPECT_NEAR(tower_lat, 45.588722, 1e-9);
  EXPECT_NEAR(tower_lon, -122.5975, 1e-9);
  EXPECT_EQ(tower_alt, 31.0);
}

// A simulator plan loads whole or is refused: "Unable to load FP", the active plan kept, and
// one message naming the file and the line that refused it.
TEST_F(FplTest, DamagedSimulatorPlansAreRefusedWholeAtTheirLine) {
  const std::string head =
      "[flightplan]\r\ntitle=KSEA to KPDX\r\ndestination_id=KPDX, N45* 35.32', W122* 35.85', +000031.00\r\n";
  const std::string w0 = "waypoint.0=, KSEA, , KSEA, A, N47* 26.94', W122* 18.56', +000433.00, \r\n";
  const std::string w1 = "waypoint.1=, CARRO, , CARRO, I, N46* 54.00', W122* 40.00', +000000.00, \r\n";
  const std::string w2 = "waypoint.2=, BTG, , BTG, V, N45* 48.89', W122* 31.83', +000000.00, \r\n";
  const std::string w3 = "waypoint.3=, KPDX, , KPDX, A, N45* 35.32', W122* 35.85', +000031.00, \r\n";
  auto with = [&](const std::string& middle) { return head + w0 + middle + w2 + w3; };
  const std::string xml_head =
      "<?xml version=\"1.0\"?>\n<SimBase.Document>\n<FlightPlan.FlightPlan>\n"
      "<ATCWaypoint id=\"KSEA\"><WorldPosition>N47* 26.94',W122* 18.56',+433</WorldPosition></ATCWaypoint>\n";
  const std::string xml_tail = "</FlightPlan.FlightPlan>\n</SimBase.Document>\n";
  struct Row {
    const char* what;
    std::string text;
    int line;  // the line named in the message
  };
  const Row rows[] = {
      {"cut in its last longitude", head + w0 + w1 + w2 + w3.substr(0, 52), 7},
      {"cut at a line end", head + w0 + w1 + w2, 6},
      {"cut after its last longitude", head + w0 + w1 + w2 + w3.substr(0, w3.find("', +") + 1), 7},
      {"cut after the comma that follows its last longitude", head + w0 + w1 + w2 + w3.substr(0, w3.find(" +")), 7},
      {"a position that does not read", with("waypoint.1=, CARRO, , CARRO, I, N95* 00.00', W122* 40.00', +0\n"), 5},
      {"a type that does not read", with("waypoint.1=, CARRO, , CARRO, X, N46* 54.00', W122* 40.00', +0\n"), 5},
      {"no ident", with("waypoint.1=, , , , I, N46* 54.00', W122* 40.00', +0\n"), 5},
      {"an altitude that does not read", with("waypoint.1=, CARRO, , CARRO, I, N46* 54.00', W122* 40.00', +1x\n"), 5},
      {"an altitude no page shows", with("waypoint.1=, CARRO, , CARRO, I, N46* 54.00', W122* 40.00', +99999\n"), 5},
      {"a line of 401 characters", with(w1.substr(0, w1.size() - 2) + std::string(401, ' ') + "x\n"), 5},
      {"a repeated number", with(w1 + "waypoint.1=, OLM, , OLM, V, N46* 58.00', W122* 54.00', +0\n"), 6},
      {"a number that is no number", with("waypoint.1x=, CARRO, , CARRO, I, N46* 54.00', W122* 40.00', +0\n"), 5},
      {"a NUL in an ident", with(std::string("waypoint.1=, CA") + '\0' + "RRO, , CA" + '\0' + "RRO, I, N46* 54.00', W122* 40.00', +0\n"), 5},
      {"the discontinuity marker", with("waypoint.1=, DISCO, , DISCO, I, N46* 54.00', W122* 40.00', +0\n"), 5},
      {"the route-break marker", with("waypoint.1=, THEN, , THEN, I, N46* 54.00', W122* 40.00', +0\n"), 5},
      {"the end marker", with("waypoint.1=, ******, , ******, I, N46* 54.00', W122* 40.00', +0\n"), 5},
      {"a blank written as a plan file writes it", with("waypoint.1=, A_B, , A_B, I, N46* 54.00', W122* 40.00', +0\n"), 5},
      {"an XML waypoint without a position",
       xml_head + "<ATCWaypoint id=\"NOPOS\"></ATCWaypoint>\n" + xml_tail, 5},
      {"an XML marker ident",
       xml_head + "<ATCWaypoint id=\"THEN\"><WorldPosition>N46* 54.00',W122* 40.00',+0</WorldPosition></ATCWaypoint>\n" +
           xml_tail,
       5},
      {"an XML document cut short", xml_head + "<ATCWaypoint id=\"BTG\"><WorldPos", 5},
      {"an XML ident that runs on",
       xml_head + "<ATCWaypoint><WorldPosition>N46* 54.00',W122* 40.00',+0</WorldPosition><ICAO><ICAOIdent>" +
           std::string(2000, ' ') + [] { std::string s; for (int i = 0; i < 1000; ++i) s += "KS   "; return s; }(),
       5},
  };
  // Each row is written to the same file and loaded into an edit plan of exactly KSEA OLM.
  for (const Row& row : rows) {
    std::string path = root + "/vek/flightplans/DAMAGED.PLN";
    std::ofstream(path, std::ios::binary) << row.text;
    // Empties the edit plan first, because append_fixes adds to whatever the plan holds.
    fpl_edit_last = -1;
    append_fixes({"KSEA", "OLM"});
    fpl_message.clear();
    // Resetting the count makes only this load's messages count. The messages are read from index
    // 1 up to the count.
    module_message_count = 0;
    EXPECT_EQ(load_plan_file("DAMAGED.PLN", 0), 0) << row.what;
    EXPECT_EQ(fpl_message, "Unable to load FP") << row.what;
    EXPECT_EQ(edit_idents(), (std::vector<std::string>{"KSEA", "OLM"})) << row.what;
    std::string told = "File '" + path + "' refused: line " + std::to_string(row.line);
    // The refusal must name the file's full path and the line, exactly once.
    EXPECT_EQ(std::count(module_messages + 1, module_messages + module_message_count + 1, told), 1)
        << row.what << ": " << (module_message_count > 0 ? module_messages[module_message_count] : "no message");
    // The listing shows an ident of the file whole, or none.
    list_plan_files();
    // The damaged file plus the new-plan entry.
    ASSERT_EQ(stored_plan_count, 2) << row.what;
    // An ident the listing shows must occur in the file followed by a comma, quote or '<'. A cut
    // line must never yield a fragment of an ident.
    for (std::string ident : {stored_plans[1].first_ident, stored_plans[1].last_ident}) {
      bool whole = ident.empty();
      for (char end : {',', '"', '<'}) whole = whole || row.text.find(ident + end) != std::string::npos;
      EXPECT_TRUE(whole) << row.what << ": '" << ident << "'";
    }
  }
  // The whole plan loads, its last line ended or not, its destination in either case.
  std::string lower_head = head;
  // The destination ident in lower case must still match KPDX.
  lower_head.replace(lower_head.find("=KPDX"), 5, "=kpdx");
  // The whole plan as written, the same with its last CR LF removed, and the one with a lower-case
  // destination.
  for (const std::string& whole : {head + w0 + w1 + w2 + w3, head + w0 + w1 + w2 + w3.substr(0, w3.size() - 2),
                                   lower_head + w0 + w1 + w2 + w3}) {
    std::ofstream(root + "/vek/flightplans/WHOLE.PLN", std::ios::binary) << whole;
    module_message_count = 0;
    ASSERT_EQ(load_plan_file("WHOLE.PLN", 0), 1) << whole;
    EXPECT_EQ(edit_idents(), (std::vector<std::string>{"KSEA", "CARRO", "BTG", "KPDX"}));
    // A plan that loads leaves no message.
    EXPECT_EQ(module_message_count, 0) << module_messages[1];
  }
}
