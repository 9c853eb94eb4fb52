// Navigation records for test scenes: an ident and type at a point.
#pragma once

#include "navdb/navdb.h"

inline NavRecord nav_record(const char* ident, NavPoint p, const char* type = "") {
  NavRecord r{};
  nav_copy_text(r.ident, sizeof r.ident, ident);
  nav_copy_text(r.type, sizeof r.type, type);
  r.lat = p.lat;
  r.lon = p.lon;
  return r;
}

// The airway point that a record stands for in the airway points' table.
inline AirwayFix airway_fix(const NavRecord& r) {
  AirwayFix f{};
  nav_copy_text(f.ident, sizeof f.ident, r.ident);
  nav_copy_text(f.airway, sizeof f.airway, r.extra);
  f.lat = r.lat;
  f.lon = r.lon;
  f.seq = r.seq;
  f.dup = r.dup;
  return f;
}
