// Paths that users and other add-ons set: a device, FIFO or folder is refused with a
// module message and never read (reading a FIFO or /dev/zero would never end).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "flightplan/plan_files.h"
#include "guidance/aircraft_file.h"
#include "guidance/flight_log.h"
#include "guidance/performance_tables.h"
#include "guidance/settings.h"
#include "guidance/settings_file.h"
#include "flightplan/flight_plan.h"
#include "module/module_messages.h"
#include "module/trace_file.h"
#include "navdb/navdb.h"
#include "navdb/navdb_load.h"
#include "sim_folder.h"

// Each of the five readers meets each of the four kinds of path, so twenty cases run, each in a
// fresh simulator folder.
TEST(RefusedFiles, DevicesFifosAndFoldersAreNeverRead) {
  struct Row {
    const char* file;  // under the simulator folder
    // A plain function pointer is enough: none of the lambdas captures anything, and each sets the
    // globals its reader needs before calling it.
    void (*read)();
  };
  const Row rows[] = {
      {"vek/Aircraft/perf.txt", [] { PerformanceData = "perf.txt"; load_aircraft_perf_file(); }},
      {"vek/Aircraft/stands.txt", [] { ParkingFile = "stands.txt"; read_parking_position("GATE1"); }},
      {"vek/navdata/apts.txt", [] { navdb_loaded = 0; load_navigation_database(); }},
      {"vek/navdata/vek_apts.txt", [] { EXPECT_EQ(lookup_vek_airport("KSEA", "16L"), 0); }},
      {"vek/flightplans/X.RTE", [] { EXPECT_EQ(load_plan_file("X.RTE", 0), 0); }},
  };
  // The row loop is outside the kind loop, so every reader meets all four kinds in turn.
  for (const Row& row : rows) {
    for (const std::string kind : {"fifo", "folder", "link to /dev/zero", "link loop"}) {
      // A new SimFolder per case keeps a FIFO or link left by one case from reaching the next.
      SimFolder sim;
      std::filesystem::path path = std::filesystem::path(sim.root()) / row.file;
      // Parent folders are made first, since mkfifo and create_symlink fail when the folder that
      // holds the path is missing.
      std::filesystem::create_directories(path.parent_path());
      if (kind == "fifo") {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      } else if (kind == "folder") {
        std::filesystem::create_directory(path);
      } else if (kind == "link loop") {
        // The link's target is its own file name, taken relative to its folder, so resolving it
        // comes back to the link and never ends in a file.
        std::filesystem::create_symlink(path.filename(), path);
      } else {
        // A link to /dev/zero has to be refused by what it leads to, a device, and not only by
        // being a link.
        std::filesystem::create_symlink("/dev/zero", path);
      }
      // The count is cleared so the check below sees only messages from this one read.
      module_message_count = 0;
      row.read();
      std::string refused =
          "File '" + path.string() + "' refused: " + (kind == "link loop" ? "unreadable" : "not a regular file");
      // Messages are numbered from 1, so the range runs from module_messages + 1 through the entry
      // at module_message_count; exactly one match must appear.
      EXPECT_EQ(std::count(module_messages + 1, module_messages + module_message_count + 1, refused), 1)
          << row.file << ", " << kind;
    }
  }
}

// The files the module writes: a FIFO, a folder or a link in their place is never written
// through and never blocks the step; each path is refused with one message however often
// the writer runs.
TEST(RefusedFiles, LogsAreNeverWrittenThroughALinkOrIntoAFifo) {
  // Each writer in the table is called twice per case, to show that a refusal is not told again on
  // the second run.
  struct Row {
    const char* file;  // under the simulator folder
    void (*write)();
  };
  const Row rows[] = {
      {"vek/FlightLog/fpl.log",
       [] {
         // These three globals are set back at the end of the test, after every row has run.
         log_initial_load_done = 1;
         flight_phase = -1;
         update_flight_phase_log(0);
       }},
      {"vek/FlightLog/Flight.log",
       [] {
         aircraft_name = "Twinjet";
         write_flight_log();
       }},
      {"vek1.log",
       [] {
         // The trace is opened, written and closed in one call, so each case opens vek1.log anew.
         open_trace_file();
         trace_line("frame\n");
         close_trace_file();
       }},
  };
  for (const Row& row : rows) {
    // A symbolic link and a hard link both point at the settings file; only the hard link is
    // itself a regular file, so it has to be caught by its link count.
    for (const std::string kind : {"fifo", "folder", "link to the settings", "second name of the settings"}) {
      SimFolder sim;
      // The settings file is written before the path is made, so both links have a real target
      // with a known text.
      std::string settings = sim.write("vek/vek.cfg", "[Settings]\n");
      std::filesystem::path path = std::filesystem::path(sim.root()) / row.file;
      std::filesystem::create_directories(path.parent_path());
      if (kind == "fifo") {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      } else if (kind == "folder") {
        std::filesystem::create_directory(path);
      } else if (kind == "second name of the settings") {
        // A hard link gives vek.cfg a second name; writing to that path would change the settings,
        // so it is refused as having more than one link.
        std::filesystem::create_hard_link(settings, path);
      } else {
        std::filesystem::create_symlink(settings, path);
      }
      module_message_count = 0;
      // Two writes in a row: the count check below still expects exactly one message, so the
      // second run must stay silent.
      row.write();
      row.write();
      std::string refused = "File '" + path.string() + "' refused: " +
                            (kind == "second name of the settings" ? "more than one link" : "not a regular file");
      EXPECT_EQ(std::count(module_messages + 1, module_messages + module_message_count + 1, refused), 1)
          << row.file << ", " << kind;
      // The settings text is read back whole; any change to it means a writer went through the
      // link.
      std::ifstream in(settings);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(text, "[Settings]\n") << row.file << ", " << kind;
    }
  }
  // Globals changed by the rows are set back so later tests start from the same values; the
  // waypoint-log row further down does the same.
  aircraft_name.clear();
  flight_phase = 999;
  log_initial_load_done = 0;
}

// The trace stops at its size bound with one last line saying so.
TEST(RefusedFiles, TheTraceFileStopsAtItsSizeBound) {
  SimFolder sim;
  open_trace_file();
  ASSERT_NE(trace_file, nullptr);
  std::string line(1000, 'x');
  line += "\n";
  // Two lines more than fit within the bound: for a bound of 1,000,000 bytes that is 999 + 2 =
  // 1001 lines of 1001 bytes, 1,002,001 bytes in all, so the bound is surely crossed.
  long lines = trace_file_max_bytes / static_cast<long>(line.size()) + 2;
  for (long i = 0; i < lines; ++i) trace_line("%s", line.c_str());
  // A null trace_file after the loop means the trace closed itself once the bound was met.
  EXPECT_EQ(trace_file, nullptr);
  std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(sim.root()) / "vek1.log");
  // The upper margin leaves room for the closing notice written past the last whole line.
  EXPECT_LE(size, static_cast<std::uintmax_t>(trace_file_max_bytes) + 100);
  // The lower margin allows the last whole line, about 1001 bytes, to be left out when it would
  // not fit.
  EXPECT_GT(size, static_cast<std::uintmax_t>(trace_file_max_bytes) - 2000);
  std::ifstream in(std::filesystem::path(sim.root()) / "vek1.log");
  // Only the last 100 bytes are read, so the notice must be the last thing in the file.
  in.seekg(-100, std::ios::end);
  std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(tail.find("Trace stopped: vek1.log reached its size limit"), std::string::npos);
}

// A line longer than the trace keeps is cut with its line end: the next line starts on its
// own.
TEST(RefusedFiles, ACutTraceLineKeepsItsLineEnd) {
  SimFolder sim;
  open_trace_file();
  ASSERT_NE(trace_file, nullptr);
  // A 2000-character line with a space and a line end; the expected 1022 'x' shows the cut keeps a
  // fixed prefix and drops the rest, space included.
  trace_line("%s \n", std::string(2000, 'x').c_str());
  // This line must start on a fresh line, which proves a line end was written after the cut text.
  trace_line("next\n");
  close_trace_file();
  std::ifstream in(std::filesystem::path(sim.root()) / "vek1.log");
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, std::string(1022, 'x'));
  EXPECT_EQ(second, "next");
}

// The message list keeps the newest: a flight's log rows give way before any refusal, and
// a host reading by message number sees every message it has not seen, a dropped one as
// an empty text.
TEST(RefusedFiles, RefusalsOutliveAFlightOfLogRows) {
  module_message_count = 0;
  // module_messages_posted counts every message ever added, so adding 1 gives the serial the next
  // message will get.
  int32_t first = module_messages_posted + 1;
  add_module_message("File 'x' refused: not a regular file");
  // Three times the limit of routine rows would fill the list three times over, yet none of them
  // may push out the refusal added before them.
  for (int i = 0; i < 3 * module_message_limit; ++i) add_routine_module_message("log row " + std::to_string(i));
  add_module_message("WptChgSecs=600 out of range, ignored");
  // The list is full at exactly the limit and never grows past it.
  EXPECT_EQ(module_message_count, module_message_limit);
  EXPECT_EQ(module_messages[1], "File 'x' refused: not a regular file");
  EXPECT_EQ(module_messages[module_message_limit], "WptChgSecs=600 out of range, ignored");
  // A message still kept is found by its serial number, whatever its place in the list.
  EXPECT_STREQ(module_message_by_serial(first), "File 'x' refused: not a regular file");
  // A routine row that gave way reads as an empty string, not null, so a host stepping through
  // serials sees that it was posted.
  EXPECT_STREQ(module_message_by_serial(first + 1), "");  // the first log row, dropped
  EXPECT_STREQ(module_message_by_serial(module_messages_posted), "WptChgSecs=600 out of range, ignored");
  // One past the newest serial is null, which tells a host it has read every message there is.
  EXPECT_EQ(module_message_by_serial(module_messages_posted + 1), nullptr);
  // Refusals alone: the oldest gives way.
  for (int i = 0; i < module_message_limit; ++i) add_module_message("refusal " + std::to_string(i));
  // Once the list holds refusals only, each new refusal pushes out the oldest: after the limit of
  // new ones, "refusal 0" stands first and the earlier two messages are gone.
  EXPECT_EQ(module_messages[1], "refusal 0");
  EXPECT_EQ(module_messages[module_message_limit], "refusal " + std::to_string(module_message_limit - 1));
  // The count is cleared so the next test starts with an empty list.
  module_message_count = 0;
}

// Every text file the module reads takes LF, CR LF and a lone CR as line ends, and a UTF-8
// byte-order mark before its first line: the same values read whichever it was written with.
TEST(RefusedFiles, EveryTextFileTakesEveryLineEndAndAByteOrderMark) {
  // Each row names a file, its lines written without line ends, and a read that reports whether
  // the values came through.
  struct Row {
    const char* file;  // under the simulator folder
    std::vector<std::string> lines;
    std::function<bool()> read;  // reads the file; true when it read what it holds
  };
  const Row rows[] = {
      {"vek/vek.cfg", {"TransAlt=12000", "MinMapRange=40"},
       [] {
         // The loaded flag is cleared so the file is read again, and both values are set apart
         // from the file's, so only a real read can make the check pass.
         settings_loaded = 0;
         TransAlt = 18000;
         MinMapRange = 10.0;
         read_vek_cfg();
         return TransAlt == 12000 && MinMapRange == 40.0;
       }},
      {"vek/Aircraft/Ends.cfg", {"MaxCruise=41000", "V1=127"},
       [] {
         aircraft_config_loaded = 0;
         aircraft_name = "Ends";
         // Both are zeroed before the read, so a value left from an earlier case cannot pass the
         // check.
         MaxCruise = V1 = 0;
         read_aircraft_config();
         aircraft_name.clear();
         return MaxCruise == 41000 && V1 == 127;
       }},
      {"vek/Aircraft/perf.txt", {"[CLIMB]", "5000 300 2000 3000", "10000 320 2200 3100"},
       [] {
         PerformanceData = "perf.txt";
         load_aircraft_perf_file();
         // Index 2 and col[1] address the second row's first number, 10000, so rows and columns
         // are both counted from 1.
         return perf_climb_count == 2 && perf_climb[2].col[1] == 10000.0;
       }},
      {"vek/Aircraft/stands.txt", {"GATE1 47.25 8.5 90", "GATE2 -33.9 151.2 180"},
       [] {
         ParkingFile = "stands.txt";
         read_parking_position("GATE1");
         // The latitude is kept before the second look-up overwrites the parking globals; the
         // heading checked is GATE2's 180.
         double lat = parking_lat;
         read_parking_position("GATE2");
         return lat == 47.25 && parking_heading == 180.0;
       }},
      {"vek/flightplans/ENDS.RTE", {"[FlightPlan]", "KSEA APT 47.449 -122.309 433", "KPDX APT 45.588 -122.597 31"},
       [] { return load_plan_file("ENDS.RTE", 0) == 1 && fpl_edit_last == 1; }},
      {"vek/flightplans/ENDS.PLN",
       {"[flightplan]", "destination_id=KPDX, N45* 35.32', W122* 35.85', +000031.00",
        "waypoint.0=, KSEA, , KSEA, A, N47* 26.94', W122* 18.56', +000433.00, ",
        "waypoint.1=, KPDX, , KPDX, A, N45* 35.32', W122* 35.85', +000031.00, "},
       [] { return load_plan_file("ENDS.PLN", 0) == 1 && fpl_edit_last == 1; }},
  };
  for (const Row& row : rows) {
    // Three line ends times two openings give six variants of each file, thirty-six reads in all.
    for (const char* end : {"\n", "\r\n", "\r"}) {
      for (const char* mark : {"", "\xEF\xBB\xBF"}) {
        SimFolder sim;
        std::string text = mark;
        // The last line gets its line end too, so each variant ends on a complete line.
        for (const std::string& l : row.lines) text += l + end;
        sim.write(row.file, text);
        module_message_count = 0;
        // The label tells the variants apart: a first byte of LF means LF, a second byte means CR
        // LF, and otherwise a lone CR.
        EXPECT_TRUE(row.read()) << row.file << (end[0] == '\n' ? " LF" : end[1] ? " CR LF" : " CR")
                                << (mark[0] ? " with a byte-order mark" : "");
        // No message may be posted for a well-formed file; on failure the first message is shown.
        EXPECT_EQ(module_message_count, 0) << row.file << ": " << module_messages[1];
      }
    }
  }
}

// Every refused or cut file or row is told once, by name: a plan that is no regular file
// where a unit asks for it, a navigation file's last line cut inside its number, performance
// rows past their capacity, a parking stand cut or short, a log the disk has no room for.
namespace {
// The first bytes of a PNG picture.
const std::string kPicture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29);
}  // namespace

TEST(RefusedFiles, EveryRefusedOrCutFileOrRowIsTold) {
  struct Row {
    const char* what;
    std::function<void(const SimFolder&)> act;
    // The root is only known once the folder exists, so it is written into the expected text in
    // the loop at the end.
    std::string told;  // the message, with "<root>" for the simulator folder
  };
  // Returns a closure that puts the given kind of entry at X.RTE and lists the plans folder.
  auto plan_kind = [](const char* kind) {
    return [kind](const SimFolder& sim) {
      std::string path = sim.root() + "/vek/flightplans/X.RTE";
      sim.make_dir("vek/flightplans");
      if (std::string(kind) == "fifo") {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      }
      if (std::string(kind) == "folder") std::filesystem::create_directory(path);
      if (std::string(kind) == "link to none") std::filesystem::create_symlink("none.RTE", path);
      if (std::string(kind) == "link loop") std::filesystem::create_symlink("X.RTE", path);
      list_plan_files();
      // Only "NEW FPL" may be listed, so X is not added, even as a refused entry.
      EXPECT_EQ(stored_plan_count, 1) << kind;  // only "NEW FPL"
      EXPECT_TRUE(stored_plan_refused("X")) << kind;
    };
  };
  // The trace opened, then `write` run with files bound to 8 bytes.
  auto on_a_full_disk = [](void (*write)()) {
    // The trace is opened before the limit is set, so only writing meets the full disk.
    open_trace_file();
    rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit full = before;
    // Only the soft limit is lowered, to 8 bytes, so writes past the eighth byte of any file fail.
    full.rlim_cur = 8;
    // SIGXFSZ is ignored because its default action ends the process; ignored, the write fails
    // with an error instead.
    auto handler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    write();
    // The limit is raised back before the signal handler is restored, so no write can meet the
    // limit with the default action in place.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, handler);
  };
  // A plans folder made by `make`, listed twice: told once, nothing listed but "NEW FPL".
  auto listed_twice = [](void (*make)(const SimFolder&)) {
    return [make](const SimFolder& sim) {
      make(sim);
      list_plan_files();
      list_plan_files();
      EXPECT_EQ(stored_plan_count, 1);
    };
  };
  const Row rows[] = {
      {"a FIFO where a plan is asked for", plan_kind("fifo"),
       "File '<root>/vek/flightplans/X.RTE' refused: not a regular file"},
      {"a folder where a plan is asked for", plan_kind("folder"),
       "File '<root>/vek/flightplans/X.RTE' refused: not a regular file"},
      {"a link to none where a plan is asked for", plan_kind("link to none"),
       "File '<root>/vek/flightplans/X.RTE' refused: unreadable"},
      {"a link loop where a plan is asked for", plan_kind("link loop"),
       "File '<root>/vek/flightplans/X.RTE' refused: unreadable"},
      {"a navigation file cut in its last number",
       [](const SimFolder& sim) {
         // The last line has no line end and is cut inside its longitude, so KTIW must be skipped
         // while ALKIS, on the whole line, is found.
         sim.write("vek/navdata/ints.txt", "ALKIS 47.576000 -122.421000\nKTIW 47.300000 -12");
         navdb_loaded = 0;
         load_navigation_database();
         EXPECT_EQ(search_nav_ident("KTIW", 2), 0);
         EXPECT_EQ(search_nav_ident("ALKIS", 2), 1);
       },
       "ints.txt '1' lines skipped as malformed"},
      {"performance rows past the capacity",
       [](const SimFolder& sim) {
         std::string text = "[CLIMB]\n";
         // Three rows past the capacity, so the message counts 3 dropped and the table holds
         // exactly perf_row_capacity rows.
         for (int r = 0; r < perf_row_capacity + 3; ++r) text += std::to_string(r * 100) + " 300 2000 3000\n";
         sim.write("vek/Aircraft/perf.txt", text);
         PerformanceData = "perf.txt";
         load_aircraft_perf_file();
         EXPECT_EQ(perf_climb_count, perf_row_capacity);
       },
       "perf.txt '3' rows dropped at capacity"},
      {"a short stand line",
       [](const SimFolder& sim) {
         // Three fields where four are needed, so the stand is refused and the latitude stays 0.
         sim.write("vek/Aircraft/stands.txt", "SHORT 47.25 8.5\n");
         ParkingFile = "stands.txt";
         read_parking_position("SHORT");
         EXPECT_EQ(parking_lat, 0.0);
       },
       "Parking position 'SHORT' out of range, ignored"},
      {"a stand line cut in its heading",
       [](const SimFolder& sim) {
         // The file ends without a line end after "9", so GATE1 is taken as cut; its heading stays
         // 0 even though 9 would parse.
         sim.write("vek/Aircraft/stands.txt", "GATE2 1 2 3\nGATE1 47.25 8.5 9");
         ParkingFile = "stands.txt";
         read_parking_position("GATE1");
         EXPECT_EQ(parking_heading, 0.0);
       },
       "Parking position 'GATE1' out of range, ignored"},
      {"the flight log on a full disk",
       [](const SimFolder& sim) {
         sim.make_dir("vek/FlightLog");
         aircraft_name = "Twinjet";
         rlimit before {};
         getrlimit(RLIMIT_FSIZE, &before);
         rlimit full = before;
         // With files bound to 8 bytes, only the start of the flight log can be written.
         full.rlim_cur = 8;  // as a full disk: the first bytes only
         auto handler = signal(SIGXFSZ, SIG_IGN);
         setrlimit(RLIMIT_FSIZE, &full);
         write_flight_log();
         // The second write meets the same full disk and must not tell it again.
         write_flight_log();
         setrlimit(RLIMIT_FSIZE, &before);
         signal(SIGXFSZ, handler);
         aircraft_name.clear();
       },
       "File '<root>/vek/FlightLog/Flight.log' refused: disk full"},
      {"settings in UTF-16",
       [](const SimFolder& sim) {
         std::string utf16 = "\xFF\xFE";
         // A UTF-16 mark, then each character followed by a zero byte, so the text is never valid
         // as single-byte lines.
         for (char c : std::string("[Settings]\r\nTransAlt=12000\r\n")) utf16 += std::string(1, c) + '\0';
         sim.write("vek/vek.cfg", utf16);
         settings_loaded = 0;
         read_vek_cfg();
         // TransAlt must read 18000, not the file's 12000, so no value from the refused file was
         // taken.
         EXPECT_EQ(TransAlt, 18000);
       },
       "File '<root>/vek/vek.cfg' refused: not a text file"},
      {"an aircraft file filled with NULs",
       [](const SimFolder& sim) {
         sim.write("vek/Aircraft/Zeros.cfg", std::string(4096, '\0'));
         aircraft_config_loaded = 0;
         aircraft_name = "Zeros";
         read_aircraft_config();
         aircraft_name.clear();
       },
       "File '<root>/vek/Aircraft/Zeros.cfg' refused: not a text file"},
      {"performance tables in UTF-32",
       [](const SimFolder& sim) {
         // The length is given because the string holds zero bytes; built from a plain char
         // pointer it would stop at the first one.
         std::string utf32 = std::string("\xFF\xFE\0\0", 4);
         // Each character is followed by three zero bytes.
         for (char c : std::string("[CLIMB]\n5000 300 2000 3000\n")) utf32 += std::string(1, c) + std::string(3, '\0');
         sim.write("vek/Aircraft/perf.txt", utf32);
         PerformanceData = "perf.txt";
         load_aircraft_perf_file();
         EXPECT_EQ(perf_climb_count, 0);
       },
       "File '<root>/vek/Aircraft/perf.txt' refused: not a text file"},
      {"settings replaced by a picture",
       [](const SimFolder& sim) {
         sim.write("vek/vek.cfg", kPicture + "\nTransAlt=12000\n");
         settings_loaded = 0;
         read_vek_cfg();
         EXPECT_EQ(TransAlt, 18000);  // nothing of it taken
       },
       "File '<root>/vek/vek.cfg' refused: not a text file"},
      {"an aircraft file replaced by a program",
       [](const SimFolder& sim) {
         // The length of 19 keeps the embedded zero bytes; the line V1=120 after them must not be
         // taken.
         sim.write("vek/Aircraft/Twinjet.cfg", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\n\nV1=120\n", 19));
         aircraft_config_loaded = 0;
         aircraft_name = "Twinjet";
         read_aircraft_config();
         aircraft_name.clear();
       },
       "File '<root>/vek/Aircraft/Twinjet.cfg' refused: not a text file"},
      {"performance tables replaced by a picture",
       [](const SimFolder& sim) {
         sim.write("vek/Aircraft/Twinjet_perf.txt", kPicture + "\n[CLIMB]\n5000 300 2000 3000\n");
         PerformanceData = "Twinjet_perf.txt";
         load_aircraft_perf_file();
         EXPECT_EQ(perf_climb_count, 0);
       },
       "File '<root>/vek/Aircraft/Twinjet_perf.txt' refused: not a text file"},
      {"settings of control bytes between blank lines",
       [](const SimFolder& sim) {
         // Every line is either blank or made only of control bytes, so the file holds no line
         // that reads; it is refused with its own reason.
         sim.write("vek/vek.cfg", "\x1b\x7f\x01\n\n\x02\x03=\x04\n\r\n");
         settings_loaded = 0;
         read_vek_cfg();
       },
       "File '<root>/vek/vek.cfg' refused: no line reads"},
      {"a plans folder that is a file",
       listed_twice([](const SimFolder& sim) { sim.write("vek/flightplans", "KSEA APT 47.449 -122.309\n"); }),
       "File '<root>/vek/flightplans' refused: not a folder"},
      {"a plans folder that is a FIFO",
       listed_twice([](const SimFolder& sim) {
         sim.make_dir("vek");
         ASSERT_EQ(mkfifo((sim.root() + "/vek/flightplans").c_str(), 0600), 0);
       }),
       "File '<root>/vek/flightplans' refused: not a folder"},
      {"a plans folder that is a link loop",
       listed_twice([](const SimFolder& sim) {
         sim.make_dir("vek");
         std::filesystem::create_symlink("flightplans", sim.root() + "/vek/flightplans");
       }),
       "File '<root>/vek/flightplans' refused: unreadable"},
      {"a plan name no load finds",
       listed_twice([](const SimFolder& sim) {
         // The backslash goes into the file name itself, making a name the listing refuses as not
         // a plan name.
         sim.write("vek/flightplans/KSEA\\KPDX.RTE", "[FlightPlan]\nKSEA APT 47.449 -122.309\n");
       }),
       "File '<root>/vek/flightplans/KSEA\\KPDX.RTE' refused: not a plan name"},
      {"a plans folder of more refused entries than a listing opens",
       [](const SimFolder& sim) {
         sim.make_dir("vek/flightplans");
         // Twice the stored-plan capacity, less 2, plus 10 FIFOs, all of them refused entries, so
         // the listing runs past its bound before it reaches Z.RTE.
         for (int i = 0; i < 2 * (STORED_PLAN_CAPACITY - 2) + 10; ++i) {
           char name[48];
           // Four-digit numbers give each FIFO its own name in the 48-byte buffer.
           std::snprintf(name, sizeof name, "/vek/flightplans/F%04d.RTE", i);
           ASSERT_EQ(mkfifo((sim.root() + name).c_str(), 0600), 0);
         }
         sim.write("vek/flightplans/Z.RTE", "[FlightPlan]\nKSEA APT 47.449 -122.309\nKPDX APT 45.588 -122.597\n");
         list_plan_files();
         list_plan_files();
         // Only "NEW FPL" is listed, since Z.RTE comes after the bound.
         EXPECT_EQ(stored_plan_count, 1);
         // The plan past them is not listed, but found by its name, as CO ROUTE asks for it.
         const int row = find_stored_plan("Z");
         // find_stored_plan puts the plan it finds at row 1, ahead of "NEW FPL", which moves to
         // row 2.
         ASSERT_EQ(row, 1);
         EXPECT_STREQ(stored_plans[row].name, "Z.RTE");
         EXPECT_STREQ(stored_plans[row].last_ident, "KPDX");
         EXPECT_STREQ(stored_plans[2].name, "NEW FPL");
         // The found entry is loaded by its stored name, showing it names a readable file.
         EXPECT_EQ(load_plan_file(stored_plans[row].name, 0), 1);
       },
       "Plans folder '<root>/vek/flightplans/': entries past the first 604 opened not listed"},
      {"four hundred plan names no load finds, listed twice",
       [](const SimFolder& sim) {
         sim.make_dir("vek/flightplans");
         for (int i = 0; i < 400; ++i) {
           char name[96];
           // A 66-digit zero-padded number makes each name 16 + 1 + 66 + 5 = 88 characters, which
           // fits in 96 bytes with its terminator.
           std::snprintf(name, sizeof name, "vek/flightplans/B%066dX.RTE", i);
           sim.write(name, "[FlightPlan]\nKSEA APT 47.449 -122.309\n");
         }
         list_plan_files();
         list_plan_files();
         EXPECT_EQ(stored_plan_count, 1);
         // All 400 refusals form one counted row, so the list holds exactly one message.
         EXPECT_EQ(module_message_count, 1);  // no other file's refusal crowded out
       },
       "Plans folder '<root>/vek/flightplans/': '400' entries refused: not a plan name"},
      {"runway lengths of a line of 64 MB, read at the load",
       [](const SimFolder& sim) {
         // The second record is left open, and about 64 MB of digits are appended after it, making
         // one line far longer than any other.
         const std::string file = sim.write("vek/navdata/vek_apts.txt", "KSEA 16L 11901 34R 11901\nZZLONG 01 ");
         {
           std::ofstream out(file, std::ios::app | std::ios::binary);
           // Each write is 1 << 20 = 1,048,576 bytes, 67,108,864 bytes over the 64 writes.
           const std::string digits(1 << 20, '7');
           for (int mb = 0; mb < 64; ++mb) out << digits;
           out << "\nKPDX 10R 11000\n";
         }
         navdb_loaded = 0;
         load_navigation_database();
         // Each byte searched for its line end about once, however long its line.
         EXPECT_LE(vek_apts_bytes_searched(), 2 * std::filesystem::file_size(file));
         EXPECT_EQ(lookup_vek_airport("KSEA", "34R"), 1);
         EXPECT_EQ(lookup_vek_airport("KPDX", "10R"), 1);
         // The giant line is the one line skipped; the records before and after it still read.
         EXPECT_EQ(lookup_vek_airport("ZZLONG", "01"), 0);
       },
       "vek_apts.txt '1' lines skipped as malformed"},
      {"runway lengths emptied between two look-ups",
       [](const SimFolder& sim) {
         std::string file = sim.write("vek/navdata/vek_apts.txt", "KSEA 16L 11901 34R 11901\n");
         EXPECT_EQ(lookup_vek_airport("KSEA", "16L"), 1);
         // Truncating with a flushed, unnamed stream empties the file between the two look-ups.
         std::ofstream(file, std::ios::trunc).flush();
         // The look-up after the truncation must see the empty file and find nothing, not an
         // answer kept from the first read.
         EXPECT_EQ(lookup_vek_airport("KSEA", "16L"), 0);
         EXPECT_EQ(lookup_vek_airport("KSEA", "34R"), 0);
       },
       "vek_apts.txt holds no record"},
      {"the trace on a full disk",
       [on_a_full_disk](const SimFolder&) {
         on_a_full_disk([] {
           trace_line("frame one of the flight\n");
           // Waiting past the flush interval makes the next write reach the file, where it meets
           // the 8-byte limit.
           std::this_thread::sleep_for(std::chrono::milliseconds(trace_file_flush_ms + 10));
           trace_line("frame two of the flight\n");  // the first line reaches the file
         });
         // The trace must close itself once the disk is full.
         EXPECT_EQ(trace_file, nullptr);
       },
       "File '<root>/vek1.log' refused: disk full"},
      {"the trace on a full disk, met as it closes without the folder's path",
       [on_a_full_disk](const SimFolder& sim) {
         on_a_full_disk([] {
           trace_line("the last frame of the flight\n");
           // With the simulator path cleared, the message can only name the trace by the path it
           // had when it was opened.
           sim_root_path.clear();  // the module unloading
           close_trace_file();
         });
         // The path is set back for the rows that follow.
         sim_root_path = sim.root();
       },
       "File '<root>/vek1.log' refused: disk full"},
      {"the waypoint log where its folder cannot be written",
       [](const SimFolder& sim) {
         // A regular file named FlightLog stands where the folder should be, so no log can be made
         // inside it.
         sim.write("vek/FlightLog", "a file in the folder's place\n");
         log_initial_load_done = 1;
         flight_phase = -1;
         update_flight_phase_log(0);
         // The second update meets the same failure and must not tell it again.
         update_flight_phase_log(0);
         flight_phase = 999;
         log_initial_load_done = 0;
       },
       "File '<root>/vek/FlightLog/fpl.log' refused: write failed"},
      {"the flight log where its folder cannot be written",
       [](const SimFolder& sim) {
         sim.write("vek/FlightLog", "a file in the folder's place\n");
         aircraft_name = "Twinjet";
         write_flight_log();
         write_flight_log();
         aircraft_name.clear();
       },
       "File '<root>/vek/FlightLog/Flight.log' refused: write failed"},
  };
  for (const Row& row : rows) {
    // Each row gets a fresh folder and an empty message list, so its single expected message
    // cannot come from another row.
    SimFolder sim;
    module_message_count = 0;
    row.act(sim);
    std::string told = row.told;
    // Only the first "<root>" is replaced, 6 characters being its length; no row's expected text
    // holds two.
    if (told.find("<root>") != std::string::npos) told.replace(told.find("<root>"), 6, sim.root());
    // On failure the newest message is shown, usually the one the row produced.
    EXPECT_EQ(std::count(module_messages + 1, module_messages + module_message_count + 1, told), 1)
        << row.what << ": " << (module_message_count > 0 ? module_messages[module_message_count] : "no message");
  }
}

// A file's refusals beyond a few are told as one row with their count: a file of refused
// lines never pushes another file's refusal out of the list.
TEST(RefusedFiles, AFloodOfRefusalsIsCountedPerFile) {
  // Each row floods one file with 500 out-of-range lines after a refusal from a different file is
  // already in the list.
  struct Row {
    const char* file;  // under the simulator folder
    const char* key;   // each line "<key>=<a number out of its range>"
    std::function<void()> read;
    const char* told;  // the row that counts the rest
  };
  const Row rows[] = {
      {"vek/Aircraft/Flood.cfg", "V1",
       [] {
         aircraft_config_loaded = 0;
         aircraft_name = "Flood";
         read_aircraft_config();
         aircraft_name.clear();
       },
       "Flood.cfg '495' more lines refused"},
      {"vek/vek.cfg", "TransAlt",
       [] {
         settings_loaded = 0;
         read_vek_cfg();
       },
       "vek.cfg '495' more lines refused"},
  };
  for (const Row& row : rows) {
    SimFolder sim;
    // The navigation database meets a FIFO first, so its refusal is posted before the flood
    // begins.
    std::string fifo = sim.root() + "/vek/navdata/ints.txt";
    sim.make_dir("vek/navdata");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    module_message_count = 0;
    navdb_loaded = 0;
    load_navigation_database();
    std::string text;
    // Values from 100000 upward are out of range for both keys, so all 500 lines are refused.
    for (int i = 0; i < 500; ++i) text += std::string(row.key) + "=" + std::to_string(100000 + i) + "\n";
    sim.write(row.file, text);
    row.read();
    // The earlier refusal must still be in the list after the flood.
    const std::string refused = "File '" + fifo + "' refused: not a regular file";
    EXPECT_EQ(std::count(module_messages + 1, module_messages + module_message_count + 1, refused), 1) << row.file;
    // The expected 495 is 500 less the lines told one by one; all of the rest go into this single
    // counted row.
    EXPECT_EQ(std::count(module_messages + 1, module_messages + module_message_count + 1, std::string(row.told)), 1)
        << row.file;
    int of_file = static_cast<int>(std::count_if(module_messages + 1, module_messages + module_message_count + 1,
                                                 [&](const std::string& m) { return m.rfind(row.key, 0) == 0; }));
    EXPECT_EQ(of_file, module_message_rows_per_file) << row.file;
  }
}
