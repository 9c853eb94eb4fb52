// The GNS-XLS keys of the flows a pilot flies (GNSXLS click rectangles: 0 and 2 the FPL
// page, 7 to 10 the knobs, 17 DIRECT-TO, 22 ENT).
#pragma once

#include <string>

namespace flight {

// DIRECT-TO the row on R1: RIVER on the route as loaded, then the DIRECT record the first
// direct-to left there.
inline const std::string kGnsxlsDirectR1 = "click GNSXLS 17\nrun 1f\nclick GNSXLS 10\nrun 1f\nclick GNSXLS 22\nrun 2f\n";

// From the FPL page, the approach I10R via HELNS into the active plan.
inline const std::string kGnsxlsApproachI10rHelns =
    "click GNSXLS 0\nrun 2f\nclick GNSXLS 2\nrun 2f\nclick GNSXLS 9\nrun 2f\nclick GNSXLS 9\nrun 2f\n"
    "click GNSXLS 22\nrun 2f\nclick GNSXLS 10\nrun 2f\ntype GNSXLS KPDX\nrun 2f\nclick GNSXLS 22\nrun 2f\n"
    "click GNSXLS 22\nrun 2f\nclick GNSXLS 7\nrun 2f\nclick GNSXLS 22\nrun 2f\nclick GNSXLS 7\nrun 2f\n"
    "click GNSXLS 22\nrun 2f\nclick GNSXLS 22\nrun 2f";

}  // namespace flight
