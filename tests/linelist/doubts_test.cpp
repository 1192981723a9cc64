#include "linelist/lines/doubts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Sizes that look typed wrong: past what plants hold, never what an
// estimator meets every day.
namespace {

using linelist::Column;
using linelist::Doubt;

std::vector<linelist::SizeDoubt> DoubtsOf(const std::vector<std::string>& header,
                                          const std::vector<std::string>& fields) {
  linelist::Used used;
  const linelist::Results r = linelist::Compute(linelist::LayoutOf(header), fields, '.', &used);
  EXPECT_FALSE(r.fault) << linelist::ErrorText(r);
  return linelist::DoubtfulSizes(r, used);
}

TEST(Doubts, OrdinarySizesPassAndMistypedOnesAreSaid) {
  const std::vector<std::string> header = {"kind", "diameter", "length", "thickness"};
  const struct {
    const char* name;
    std::vector<std::string> fields;
    std::vector<std::pair<Column, Doubt>> doubts;
  } cases[] = {
      {"a 10 m tank", {"vessel", "10000", "12000", "80"}, {}},
      {"a 40 m tank", {"vessel", "40000", "20000", "100"}, {}},
      {"a crude tank of 100 m", {"vessel", "100000", "21800", "80"}, {}},
      {"DN20 with 30 mm", {"pipe", "DN20", "10", "30"}, {}},
      {"DN25 with 40 mm", {"pipe", "DN25", "10", "40"}, {}},
      {"DN15 steam with 60 mm", {"pipe", "18", "10", "60"}, {}},
      {"a 17 mm line with 100 mm", {"pipe", "17", "10", "100"}, {}},
      {"a DN2000 main", {"pipe", "DN2000", "100", "100"}, {}},
      {"a valve of 3 m", {"valve", "3000", "", "100"}, {}},
      {"a pipe of 1,000,000 mm and 10⁶ m",
       {"pipe", "1000000", "1000000", "50"},
       {{Column::Length, Doubt::LongPipe}, {Column::Diameter, Doubt::WidePipe}}},
      {"a pipe of 4.5 m", {"pipe", "4500", "10", "100"}, {{Column::Diameter, Doubt::WidePipe}}},
      {"a flange of 5 m", {"flange", "5000", "", "50"}, {{Column::Diameter, Doubt::WidePipe}}},
      {"a tank of 120 m",
       {"vessel", "120000", "20000", "80"},
       {{Column::Diameter, Doubt::WideVessel}}},
      {"a shell in metres", {"vessel", "2000", "6", "80"}, {{Column::Length, Doubt::ShortShell}}},
      {"a diameter in cm",
       {"pipe", "5.7", "10", "40"},
       {{Column::Diameter, Doubt::SmallDiameter}, {Column::Thickness, Doubt::ThickForDiameter}}},
      {"a thickness with a zero too many",
       {"pipe", "57", "10", "400"},
       {{Column::Thickness, Doubt::ThickForDiameter}}},
      {"a thickness past 500 mm",
       {"vessel", "3000", "6000", "600"},
       {{Column::Thickness, Doubt::ThickInsulation}}},
      // The norm lays insulation over 100 mm in layers: a hint to type them.
      {"one layer of 120 mm",
       {"pipe", "273", "10", "120"},
       {{Column::Thickness, Doubt::ThickLayer}}},
      {"a vessel's 120 mm",
       {"vessel", "3000", "6000", "120"},
       {{Column::Thickness, Doubt::ThickLayer}}},
      {"two layers of 60 mm", {"pipe", "273", "10", "60+60"}, {}},
      {"a layer of 110 mm among them",
       {"pipe", "273", "10", "50+110"},
       {{Column::Thickness, Doubt::ThickLayer}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<Column, Doubt>> found;
    for (const linelist::SizeDoubt& d : DoubtsOf(header, c.fields)) {
      found.emplace_back(d.column, d.doubt);
    }
    EXPECT_EQ(found, c.doubts);
  }
}

TEST(Doubts, EachIsWordedInBothLanguages) {
  // A layer over the threshold is no mistake, and not said to be one.
  EXPECT_EQ(linelist::DoubtText({Column::Thickness, Doubt::ThickLayer}, "120",
                                linelist::Language::Chinese),
            "绝热层厚度(mm)：“120”：单层绝热层厚于 100 mm：保温层超过 100 mm（保冷层超过 75 mm，"
            "GB 50126 为 80 mm）时分层施工，各层分别计算，可写作 60+60");
  EXPECT_EQ(linelist::DoubtWording(Doubt::WidePipe, linelist::Language::English),
            "a pipe wider than 4,000 mm (diameters are in mm)");
  EXPECT_EQ(linelist::DoubtWording(Doubt::WideVessel, linelist::Language::Chinese),
            "设备直径大于 100000 mm（直径以 mm 计）");
  for (Doubt d :
       {Doubt::LongPipe, Doubt::ShortShell, Doubt::SmallDiameter, Doubt::WidePipe,
        Doubt::WideVessel, Doubt::ThickInsulation, Doubt::ThickForDiameter, Doubt::ThickLayer}) {
    EXPECT_FALSE(linelist::DoubtWording(d, linelist::Language::English).empty());
    EXPECT_FALSE(linelist::DoubtWording(d, linelist::Language::Chinese).empty());
  }
}

}  // namespace
