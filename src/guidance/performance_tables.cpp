/*
 * Reads an aircraft performance file of bracketed sections into fixed tables of gross weights and
 * of climb, cruise, descent and altitude rows, then answers nearest-row and fuel-flow lookups from
 * them. load_aircraft_perf_file opens the configured file, refuses a binary one and hands it to
 * read_perf_tables, which clears every count first, so the tables only ever hold the last file
 * read. It then reports a file that was not read, lines refused for bad or out-of-range numbers,
 * and rows dropped at capacity. The lookups read the same globals and answer 0 when nothing
 * matches.
 */
#include "guidance/performance_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "guidance/config_line.h"
#include "guidance/settings.h"
#include "module/module_files.h"
#include "module/module_messages.h"
#include "module/module_paths.h"

// Every table is 1-based: slot 0 is never written, which is why each array holds capacity + 1
// entries.
double perf_grwt[perf_grwt_capacity + 1];
int32_t perf_grwt_count = 0;
PerfRow perf_climb[perf_row_capacity + 1];
int32_t perf_climb_count = 0;
PerfRow perf_cruise[perf_row_capacity + 1];
int32_t perf_cruise_count = 0;
PerfRow perf_descent[perf_row_capacity + 1];
int32_t perf_descent_count = 0;
PerfRow perf_altitude[perf_row_capacity + 1];
int32_t perf_altitude_count = 0;

namespace {

enum PerfSection { SECTION_NONE, SECTION_UNITS, SECTION_CLIMB, SECTION_CRUISE, SECTION_DESCENT, SECTION_ALTITUDE };

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits on blanks into at most perf_max_columns words; any words past that are dropped without
// notice. For example, "  10000 250\t" gives the two words "10000" and "250".
size_t split_words(std::string_view line, std::string_view* words) {
  size_t n = 0, pos = 0;
  while (n < static_cast<size_t>(perf_max_columns)) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    if (pos >= line.size()) break;
    size_t start = pos;
    while (pos < line.size() && !is_blank(line[pos])) ++pos;
    words[n++] = line.substr(start, pos - start);
  }
  return n;
}

// What each number of a row may be, by section and column (the last range covers the
// columns after it): a value beyond it would make the predictions print nonsense.
struct ColumnRange {
  double lo;
  double hi;
};
constexpr double kMaxFuelFlow = 1e6;  // lb/h
constexpr ColumnRange kAltitude = {-2000.0, 99999.0}, kTas = {0.0, 999.0}, kRate = {0.0, 20000.0},
                      kFuelFlow = {0.0, kMaxFuelFlow}, kWeight = {0.0, 1e7}, kGrwt = {0.0, 10000.0};
constexpr ColumnRange kClimbColumns[] = {kAltitude, kTas, kRate, kFuelFlow};
constexpr ColumnRange kCruiseColumns[] = {kAltitude, kTas, kFuelFlow};
constexpr ColumnRange kDescentColumns[] = {kAltitude, kTas, kRate, kFuelFlow};
constexpr ColumnRange kAltitudeColumns[] = {kAltitude, kWeight};

// The numbers of `words` into `out`; false when one does not read or lies outside the range
// of its column.
template <size_t N>
bool read_numbers(const std::string_view* words, size_t n, const ColumnRange (&ranges)[N], double* out) {
  for (size_t w = 0; w < n; ++w) {
    // Columns past the end of the range list use its last range, so the fifth number of a cruise
    // row is checked as a fuel flow.
    const ColumnRange& r = ranges[w < N ? w : N - 1];
    // The negated test also refuses NaN, which fails both comparisons.
    if (!config_number(words[w], out[w]) || !(out[w] >= r.lo && out[w] <= r.hi)) return false;
  }
  return true;
}

// Appends a row of the first `columns` words (absent ones 0) plus any present words up
// to `max_columns`. False, adding nothing, when a number does not read or is out of range.
// A row past the table's capacity is counted in `dropped`.
template <size_t N>
bool add_row(PerfRow* rows, int32_t& count, const std::string_view* words, size_t n, int32_t columns,
             int32_t max_columns, const ColumnRange (&ranges)[N], int32_t& dropped) {
  // Words past max_columns are neither read nor checked.
  int32_t used = static_cast<int32_t>(n) < max_columns ? static_cast<int32_t>(n) : max_columns;
  double numbers[perf_max_columns] = {};
  if (!read_numbers(words, static_cast<size_t>(used), ranges, numbers)) return false;
  // A full table still answers true, so the row counts as dropped, not refused; its numbers were
  // already checked.
  if (count >= perf_row_capacity) {
    ++dropped;
    return true;
  }
  PerfRow& row = rows[++count];
  row = PerfRow{};
  // Short rows are padded with the zeros `numbers` started with. For example, the climb line
  // "10000 250" becomes col 1 = 10000, col 2 = 250, cols 3 and 4 = 0, count 4.
  if (used < columns) used = columns;
  for (int32_t c = 1; c <= used; ++c) row.col[c] = numbers[c - 1];
  row.count = used;
  return true;
}

PerfSection section_named(std::string_view name) {
  if (equal_ignoring_case(name, "UNITS")) return SECTION_UNITS;
  if (equal_ignoring_case(name, "CLIMB")) return SECTION_CLIMB;
  if (equal_ignoring_case(name, "CRUISE")) return SECTION_CRUISE;
  if (equal_ignoring_case(name, "DESCENT")) return SECTION_DESCENT;
  if (equal_ignoring_case(name, "Altitude")) return SECTION_ALTITUDE;
  return SECTION_NONE;
}

// A name under the aircraft folder: relative, without "..".
bool stays_in_aircraft_folder(std::string_view name) {
  // ':' is refused too, which keeps out drive-qualified names.
  if (name.empty() || name.find("..") != std::string_view::npos || name.find(':') != std::string_view::npos)
    return false;
  return name[0] != '/' && name[0] != '\\';
}

}  // namespace

// Answers the number of refused lines; both out-parameters may be null. `unread` becomes true when
// the file had lines but none was a text comment, a text header, or a text row accepted in a known
// section.
int32_t read_perf_tables(std::FILE* file, int32_t* dropped_rows, bool* unread) {
  int32_t dropped = 0;
  if (dropped_rows) *dropped_rows = 0;
  if (unread) *unread = false;
  bool lines = false, reads = false;
  perf_grwt_count = perf_climb_count = perf_cruise_count = perf_descent_count = perf_altitude_count = 0;
  if (!file) return 0;
  PerfSection section = SECTION_NONE;
  int32_t refused = 0;
  std::string line;
  while (read_limited_line(file, perf_line_limit, line)) {
    lines = true;
    const bool text = is_text_line(line);
    if (!line.empty() && line[0] == ';') {
      reads = reads || text;
      continue;
    }
    if (!line.empty() && line[0] == '[') {
      reads = reads || text;
      std::string bare;
      // Brackets are dropped wherever they sit, so "[GRWT 100 120]" splits into "GRWT", "100" and
      // "120".
      for (char c : line) {
        if (c != '[' && c != ']') bare.push_back(c);
      }
      std::string_view words[perf_max_columns];
      size_t n = split_words(bare, words);
      if (n == 0) {
        section = SECTION_NONE;
        continue;
      }
      if (equal_ignoring_case(words[0], "GRWT")) {
        // Weights are given in thousands: "100 120" stores 100000 and 120000. Several GRWT headers
        // append until perf_grwt_capacity, and a single bad weight refuses the whole header.
        size_t weights = std::min<size_t>(n - 1, perf_grwt_capacity);
        double numbers[perf_grwt_capacity] = {};
        constexpr ColumnRange kGrwtColumns[] = {kGrwt};
        if (read_numbers(words + 1, weights, kGrwtColumns, numbers)) {
          for (size_t w = 0; w < weights && perf_grwt_count < perf_grwt_capacity; ++w)
            perf_grwt[++perf_grwt_count] = numbers[w] * 1000.0;
        } else {
          ++refused;
        }
        // A GRWT header opens the cruise section even when its weights were refused.
        section = SECTION_CRUISE;
      } else {
        section = section_named(words[0]);
      }
      continue;
    }
    std::string_view words[perf_max_columns];
    size_t n = split_words(line, words);
    // Blank lines are skipped without counting toward `reads`.
    if (n == 0) continue;  // a blank line proves nothing: any binary holds two line ends in a row
    bool ok = true;
    switch (section) {
      case SECTION_CLIMB:
        ok = add_row(perf_climb, perf_climb_count, words, n, 4, perf_climb_columns, kClimbColumns, dropped);
        break;
      case SECTION_CRUISE:
        // Cruise rows are padded only to altitude and TAS, but may carry up to perf_max_columns
        // numbers, one fuel flow per weight.
        ok = add_row(perf_cruise, perf_cruise_count, words, n, 2, perf_max_columns, kCruiseColumns, dropped);
        break;
      case SECTION_DESCENT:
        ok = add_row(perf_descent, perf_descent_count, words, n, perf_descent_columns, perf_descent_columns,
                     kDescentColumns, dropped);
        break;
      case SECTION_ALTITUDE:
        ok = add_row(perf_altitude, perf_altitude_count, words, n, perf_altitude_columns, perf_altitude_columns,
                     kAltitudeColumns, dropped);
        break;
      case SECTION_UNITS:  // fuel and weight units: read, not kept
      case SECTION_NONE:
        break;
    }
    if (!ok) ++refused;
    // Only an accepted row in a known section counts; rows under UNITS are read but do not make
    // the file count as read.
    reads = reads || (text && ok && section != SECTION_NONE);
  }
  if (dropped_rows) *dropped_rows = dropped;
  if (unread) *unread = lines && !reads;
  return refused;
}

void load_aircraft_perf_file() {
  std::string path = PerformanceData;
  // The name is first opened as given; only if that fails and it is a plain relative name is it
  // looked up under the aircraft folder.
  std::FILE* file = PerformanceData.empty() ? nullptr : open_regular_file(path, text_file_max_bytes);
  if (!file && stays_in_aircraft_folder(PerformanceData)) {
    path = vek_path("\\vek\\aircraft\\" + PerformanceData);
    file = open_regular_file(path, text_file_max_bytes);
  }
  int32_t dropped = 0;
  bool unread = false;
  // A binary file is closed and treated as absent.
  if (file && refuse_binary_file(file, path)) {
    std::fclose(file);
    file = nullptr;
  }
  // The call runs even with no file, so the tables end up empty rather than keeping an earlier
  // file's rows.
  int32_t refused = read_perf_tables(file, &dropped, &unread);
  if (file) std::fclose(file);
  // LEGS without a prediction and PERF INIT's default level would pass for tables read.
  if (unread) {
    post_unread_file(path);
    return;
  }
  // The name is cut to 64 characters in each message.
  if (refused > 0)
    add_module_message(PerformanceData.substr(0, 64) + " '" + std::to_string(refused) +
                       "' lines skipped as out of range");
  if (dropped > 0)
    add_module_message(PerformanceData.substr(0, 64) + " '" + std::to_string(dropped) + "' rows dropped at capacity");
}

// Compares col[1] (altitude) and keeps the first row on a tie. For rows at 10000 and 20000 ft,
// 15000 picks row 1 and 16000 picks row 2; no rows gives 0.
int32_t perf_nearest_row(const PerfRow* rows, int32_t count, double altitude) {
  int32_t best = 0;
  double best_diff = 0.0;
  if (count > perf_row_capacity) count = perf_row_capacity;
  for (int32_t r = 1; r <= count; ++r) {
    double diff = std::fabs(rows[r].col[1] - altitude);
    if (best == 0 || diff < best_diff) {
      best = r;
      best_diff = diff;
    }
  }
  return best;
}

// Index of the GRWT weight nearest `weight`, first on a tie, 0 when no weights were read.
int32_t perf_nearest_weight(double weight) {
  int32_t best = 0;
  double best_diff = 0.0;
  for (int32_t w = 1; w <= perf_grwt_count && w <= perf_grwt_capacity; ++w) {
    double diff = std::fabs(perf_grwt[w] - weight);
    if (best == 0 || diff < best_diff) {
      best = w;
      best_diff = diff;
    }
  }
  return best;
}

double perf_cruise_fuel_flow(int32_t row, int32_t weight_index) {
  if (row < 1 || row > perf_cruise_count || row > perf_row_capacity || weight_index < 1) return 0.0;
  // weight_index 1 reads perf_cruise_first_weight_column; a column the row does not have answers
  // 0.
  int32_t column = perf_cruise_first_weight_column + weight_index - 1;
  if (column > perf_cruise[row].count || column > perf_max_columns) return 0.0;
  return perf_cruise[row].col[column];
}

double perf_climb_fuel_flow(int32_t row, int32_t weight_index) {
  if (row < 1 || row > perf_climb_count || row > perf_row_capacity) return 0.0;
  const PerfRow& r = perf_climb[row];
  // weight_index 1 reads col 4 itself; a higher index reads further columns, but a missing, zero
  // or negative value falls back to col 4.
  int32_t column = 3 + weight_index;
  if (weight_index >= 1 && column <= perf_climb_columns && column <= r.count && r.col[column] > 0.0)
    return r.col[column];
  return r.col[4];
}

// Highest altitude in col[1] of the altitude table; 0 when it is empty. The first row seeds
// `highest`, so all-negative altitudes still give their maximum.
double perf_highest_altitude() {
  double highest = 0.0;
  for (int32_t r = 1; r <= perf_altitude_count && r <= perf_row_capacity; ++r) {
    if (r == 1 || perf_altitude[r].col[1] > highest) highest = perf_altitude[r].col[1];
  }
  return highest;
}
