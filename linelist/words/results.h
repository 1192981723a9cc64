#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace linelist {

// The columns this program writes after a line's inputs, in order: the
// name a file gives each, the take-off sheet's caption and the decimal places
// a workbook shows (-1: as many as the text has). The last, the error, is
// written from the error column and message.
struct ResultColumn {
  std::string_view name;
  std::string_view caption;
  int places;
};
inline constexpr std::size_t kResultCount = 7;
inline constexpr std::array<ResultColumn, kResultCount> kResultColumns = {{
    {"equivalent_diameter", "当量直径(mm)", -1},
    {"nozzle_area", "管口面积(m2)", 3},
    {"nozzle_volume", "管口体积(m3)", 3},
    {"anticorrosion_area_m2", "防腐面积(m2)", 2},
    {"insulation_surface_m2", "绝热外表面积(m2)", 2},
    {"insulation_volume_m3", "绝热体积(m3)", 2},
    {"error", "错误", -1},
}};
// Where the three summed quantities and the error stand among them.
inline constexpr std::size_t kFirstQuantity = 3;
inline constexpr std::size_t kErrorResult = 6;
// The area of a pipe's joints to patch: written before the error, and only
// for a list with a joints column, so that a list without one is written
// as it always was.
inline constexpr ResultColumn kJointResult = {"joint_area_m2", "补口面积(m2)", 2};

}  // namespace linelist
