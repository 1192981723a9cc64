#pragma once

#include <string>
#include <vector>

// Every input column a line may have, by its name in a file: the header the
// tests lay their lines out by, kept once as columns come.
namespace linelist_tests {

inline const std::vector<std::string> kHeader = {"kind",
                                                 "diameter",
                                                 "length",
                                                 "thickness",
                                                 "heads",
                                                 "tracing_diameter",
                                                 "tracing_gap",
                                                 "tracing",
                                                 "nozzles",
                                                 "count",
                                                 "angle",
                                                 "edition",
                                                 "head_factor",
                                                 "dome_radius",
                                                 "dome_rise",
                                                 "turnup_width",
                                                 "duct_width",
                                                 "duct_height",
                                                 "joints",
                                                 "measured_area",
                                                 "measured_surface",
                                                 "measured_volume",
                                                 "measured_note"};

}  // namespace linelist_tests
