#include "linelist/lines/bill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "linelist/document/document.h"
#include "linelist/lines/totals.h"
#include "linelist/words/wording.h"
#include "linelist/words/work.h"

// The bill of quantities of a tank-farm project (tests/batch/fixtures/
// project.csv): which line feeds which item, the items' features and units
// under both editions, quantities as exact sums of the lines' shown figures.
// The lines' figures, as tarvalin-batch shows them:
//   P-1  108 × 100 m, 50 mm        33.93  69.49  2.59
//   P-2  108 × 50.005 m, 50 mm     16.97  34.75  1.30
//   P-3  89 traced by 25 (D' 129), 60 m, 40 mm   16.78  41.70  1.33
//   P-4  57 × 12.25 m, bare        2.19
//   P-5  219 × 30 m, bare, 防腐蚀  20.64
//   V-1  1000 × 3000, 50 mm        11.94  13.56  0.66
//   V-2  1600 × 4000, 80 mm        26.54  30.18  2.34  (硅酸铝棉, 铝皮 0.8, 聚乙烯薄膜)
//   TK-1 dome 12000/1091, 80 mm    82.26  94.93  7.31
//   VA-1 4 × 108, 50 mm            0.38   0.76   0.03
//   VA-2 2 × 57, bare              0.05
//   FL-1 4 × 108, 50 mm            0.23   0.46   0.02
//   EL-1 6 × 108, 50 mm            0.54   1.02   0.04
//   FT-1 turn-up 4 × 219, 50 mm    0.17   (防腐蚀)
namespace {

using linelist::BillRow;
using linelist::Document;

const std::string kProject = std::string(TARVALIN_FIXTURES) + "/project.csv";

// Each row as "code name [unit] quantity (lines)" and its features joined by
// " / ".
std::vector<std::string> Shown(const std::vector<BillRow>& rows) {
  std::vector<std::string> out;
  for (const BillRow& row : rows) {
    std::string features;
    for (const std::string& f : row.features) features += (features.empty() ? "" : " / ") + f;
    out.push_back(row.code + " " + row.name + " [" + row.unit + "] " + row.quantity + " (" +
                  std::to_string(row.lines) + ") " + features);
  }
  return out;
}

Document Project(const char* standard, const char* pipeUnit = "") {
  Document document = Document::Read(kProject, '.');
  std::array<std::string, linelist::kWorkProperties> texts;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    texts[k] = document.PropertyText(linelist::kWorkProperty[k]);
  }
  texts[7] = standard;
  texts[8] = pipeUnit;
  document.SetWork(texts);
  return document;
}

const BillRow* Row(const std::vector<BillRow>& rows, const std::string& code) {
  for (const BillRow& row : rows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

TEST(Bill, The2024EditionMeasuresPipePaintingInMetresAndDescribesEachItem) {
  const std::vector<BillRow> rows = Project("2024").BillRows();
  const std::vector<std::string> expected = {
      // P-1 and P-2: 100 + 50.005 = 150.005, rounded half up once summed.
      "031201001001 管道刷油 [m] 150.01 (2) 1.除锈级别：St2 / 2.油漆品种：红丹防锈漆、调和漆 / "
      "3.涂刷遍数、漆膜厚度：红丹防锈漆2遍、调和漆2遍 / 4.管道外径：Φ108",
      // The traced pipe is painted on its own diameter.
      "031201001002 管道刷油 [m] 60.00 (1) 1.除锈级别：St2 / 2.油漆品种：红丹防锈漆、调和漆 / "
      "3.涂刷遍数、漆膜厚度：红丹防锈漆2遍、调和漆2遍 / 4.管道外径：Φ89",
      "031201001003 管道刷油 [m] 12.25 (1) 1.除锈级别：St2 / 2.油漆品种：红丹防锈漆、调和漆 / "
      "3.涂刷遍数、漆膜厚度：红丹防锈漆2遍、调和漆2遍 / 4.管道外径：Φ57",
      // V-1, V-2 and the dome: 11.94 + 26.54 + 82.26.
      "031201002001 设备与矩形管道刷油 [m²] 120.74 (3) 1.除锈级别：St2 / "
      "2.油漆品种：红丹防锈漆、调和漆 / 3.涂刷遍数、漆膜厚度：红丹防锈漆2遍、调和漆2遍",
      // The turn-up's lining, by its area.
      "031202001001 设备防腐蚀 [m²] 0.17 (1) 1.除锈级别：Sa2½ / "
      "2.涂刷(喷)品种：环氧富锌底漆、聚氨酯面漆 / "
      "3.涂刷(喷)遍数、漆膜厚度：环氧富锌底漆80μm、聚氨酯面漆2遍",
      "031202002001 非埋地管道防腐蚀 [m] 30.00 (1) 1.除锈级别：Sa2½ / "
      "2.涂刷(喷)品种：环氧富锌底漆、聚氨酯面漆 / "
      "3.涂刷(喷)遍数、漆膜厚度：环氧富锌底漆80μm、聚氨酯面漆2遍 / 4.管道外径：Φ219",
      "031208001001 设备绝热 [m³] 0.66 (1) 1.绝热材料品种：岩棉管壳 / 2.绝热厚度：50mm",
      "031208001002 设备绝热 [m³] 2.34 (1) 1.绝热材料品种：硅酸铝棉 / 2.绝热厚度：80mm",
      "031208001003 设备绝热 [m³] 7.31 (1) 1.绝热材料品种：岩棉管壳 / 2.绝热厚度：80mm / "
      "3.设备形式：拱顶",
      // P-1, P-2 and the elbow: 2.59 + 1.30 + 0.04.
      "031208002001 其他管道绝热 [m³] 3.93 (3) 1.绝热材料品种：岩棉管壳 / 2.绝热厚度：50mm / "
      "3.管道外径：Φ108",
      // The traced pipe's insulation lies on its widened diameter.
      "031208002002 其他管道绝热 [m³] 1.33 (1) 1.绝热材料品种：岩棉管壳 / 2.绝热厚度：40mm / "
      "3.管道外径：Φ129",
      "031208004001 阀门绝热 [m³] 0.03 (1) 1.绝热材料：岩棉管壳 / 2.绝热厚度：50mm / "
      "3.阀门规格：Φ108",
      "031208005001 法兰绝热 [m³] 0.02 (1) 1.绝热材料：岩棉管壳 / 2.绝热厚度：50mm / "
      "3.法兰规格：Φ108",
      // 69.49 + 34.75 + 41.70 + 1.02.
      "031208007001 防潮层、保护层 [m²] 146.96 (4) 1.材料：镀锌铁皮 / 2.厚度：0.5mm / 3.对象：管道",
      // 13.56 + 94.93.
      "031208007002 防潮层、保护层 [m²] 108.49 (2) 1.材料：镀锌铁皮 / 2.厚度：0.5mm / 3.对象：设备",
      "031208007003 防潮层、保护层 [m²] 30.18 (1) 1.材料：聚乙烯薄膜 / 2.对象：设备",
      "031208007004 防潮层、保护层 [m²] 30.18 (1) 1.材料：铝皮 / 2.厚度：0.8mm / 3.对象：设备",
      "031208007005 防潮层、保护层 [m²] 0.76 (1) 1.材料：镀锌铁皮 / 2.厚度：0.5mm / 3.对象：阀门",
      "031208007006 防潮层、保护层 [m²] 0.46 (1) 1.材料：镀锌铁皮 / 2.厚度：0.5mm / 3.对象：法兰",
  };
  EXPECT_EQ(Shown(rows), expected);
  // No fitting is painted and the bare valve feeds nothing: the lines each
  // row counts add up to what the lines above feed.
  long fed = 0;
  for (const BillRow& row : rows) fed += row.lines;
  EXPECT_EQ(fed, 28);
}

TEST(Bill, The2013EditionMeasuresPipePaintingInSquareMetresOrMetresAsTheListSays) {
  const std::vector<BillRow> area = Project("2013").BillRows();
  ASSERT_NE(Row(area, "031201001001"), nullptr);
  // No pipe diameter among the 2013 features: one item of 33.93 + 16.97 +
  // 16.78 + 2.19, the traced pipe painted on its own 89 mm.
  EXPECT_EQ(Shown({*Row(area, "031201001001")}),
            std::vector<std::string>{"031201001001 管道刷油 [m²] 69.87 (4) 1.除锈级别：St2 / "
                                     "2.油漆品种：红丹防锈漆、调和漆 / "
                                     "3.涂刷遍数、漆膜厚度：红丹防锈漆2遍、调和漆2遍"});
  EXPECT_EQ(Row(area, "031201001002"), nullptr);
  EXPECT_EQ(Row(area, "031202002001")->name, "管道防腐蚀");
  EXPECT_EQ(Row(area, "031202002001")->quantity, "20.64");
  EXPECT_EQ(Row(area, "031208002001")->name, "管道绝热");
  EXPECT_EQ(Row(area, "031208002001")->quantity, "3.93");
  EXPECT_EQ(area.size(), 17u);

  const std::vector<BillRow> metres = Project("2013", "m").BillRows();
  // In metres, a price per metre of each size: the pipes split by diameter
  // as in 2024. 100 + 50.005 = 150.005: half up, 150.01 (a double sum would
  // round it to 150.00).
  std::vector<std::string> painted;
  for (const char* code : {"031201001001", "031201001002", "031201001003"}) {
    ASSERT_NE(Row(metres, code), nullptr) << code;
    painted.push_back(Row(metres, code)->unit + " " + Row(metres, code)->quantity + " " +
                      Row(metres, code)->features.back());
  }
  EXPECT_EQ(painted,
            (std::vector<std::string>{"m 150.01 4.管道外径：Φ108", "m 60.00 4.管道外径：Φ89",
                                      "m 12.25 4.管道外径：Φ57"}));
  EXPECT_EQ(Row(metres, "031201001001")->hundredths, 15001);
  EXPECT_EQ(Row(metres, "031202002001")->quantity, "30.00");
  // Vessels are measured by area in every edition.
  EXPECT_EQ(Row(metres, "031201002001")->unit, "m²");
}

TEST(Bill, NormQuantitiesGiveEachCoatAndTheRustRemovalOnThePaintedArea) {
  const std::vector<BillRow> rows = Project("2024").BillRows();
  const auto norm = [&](const std::string& code) {
    std::vector<std::string> out;
    for (const linelist::NormRow& n : Row(rows, code)->norm) {
      out.push_back(n.description + " " + n.unit + " " + n.quantity);
    }
    return out;
  };
  // Measured in metres, priced on 33.93 + 16.97 = 50.90 m².
  EXPECT_EQ(norm("031201001001"),
            (std::vector<std::string>{
                "管道除锈 St2 10m² 5.090", "管道刷油 红丹防锈漆 第一遍 10m² 5.090",
                "管道刷油 红丹防锈漆 第二遍 10m² 5.090", "管道刷油 调和漆 第一遍 10m² 5.090",
                "管道刷油 调和漆 第二遍 10m² 5.090"}));
  EXPECT_EQ(
      norm("031202002001"),
      (std::vector<std::string>{
          "管道除锈 Sa2½ 10m² 2.064", "管道防腐蚀 环氧富锌底漆 漆膜厚度80μm 10m² 2.064",
          "管道防腐蚀 聚氨酯面漆 第一遍 10m² 2.064", "管道防腐蚀 聚氨酯面漆 第二遍 10m² 2.064"}));
  EXPECT_EQ(norm("031208002001"), std::vector<std::string>{"管道绝热 岩棉管壳 Φ108 δ50mm m³ 3.93"});
  EXPECT_EQ(norm("031208007001"),
            std::vector<std::string>{"管道保护层 镀锌铁皮 0.5mm 10m² 14.696"});
  EXPECT_EQ(norm("031208007003"), std::vector<std::string>{"设备防潮层 聚乙烯薄膜 10m² 3.018"});
}

// A line's own items, for the calculation sheet's 计入 rows: P-1 feeds its
// painting by its 100 m, its insulation and its jacket by its own figures.
TEST(Bill, EachLineSaysWhatItFeeds) {
  const Document document = Project("2024");
  const std::vector<BillRow> rows = document.BillRows();
  std::vector<std::string> fed;
  for (const linelist::LineFeed& feed : document.FeedsOf(0)) {
    const auto row =
        std::find_if(rows.begin(), rows.end(), [&](const BillRow& r) { return r.id == feed.id; });
    ASSERT_NE(row, rows.end());
    fed.push_back("计入 " + row->code + " " + row->name + " " + feed.quantity + " " + feed.unit);
  }
  EXPECT_EQ(fed, (std::vector<std::string>{"计入 031201001001 管道刷油 100 m",
                                           "计入 031208002001 其他管道绝热 2.59 m³",
                                           "计入 031208007001 防潮层、保护层 69.49 m²"}));
  EXPECT_TRUE(document.FeedsOf(9).empty());  // the bare valve
}

TEST(Bill, InsulationNormLinesFollowTheSummaryBrackets) {
  Document document = Project("2024");
  document.SetBrackets(*linelist::ReadBrackets("pipe d 100 t 45; vessel d 1200", '.'));
  const std::vector<BillRow> rows = document.BillRows();
  // The elbow is split by the pipes' brackets, as it is insulated with them.
  EXPECT_EQ(Row(rows, "031208002001")->norm[0].description, "管道绝热 岩棉管壳 Φ>100 δ>45mm");
  EXPECT_EQ(Row(rows, "031208002002")->norm[0].description, "管道绝热 岩棉管壳 Φ>100 δ≤45mm");
  EXPECT_EQ(Row(rows, "031208001001")->norm[0].description, "设备绝热 岩棉管壳 Φ≤1200 δ50mm");
  EXPECT_EQ(Row(rows, "031208001002")->norm[0].description, "设备绝热 硅酸铝棉 Φ>1200 δ80mm");

  // The 汇总 brackets the traced P-3 (89 mm, D' 129, 40 mm) where its norm
  // line does, so a reviewer finds one volume per bracket in both.
  EXPECT_EQ(Row(rows, "031208002002")->norm[0].quantity, "1.33");
  std::vector<std::string> pipeGroups;
  for (const linelist::SummaryRow& group : document.Summary()) {
    if (group.kind != linelist::Kind::Pipe) continue;
    pipeGroups.push_back(group.diameter + " " + group.thickness + " " + group.totals.shown[2]);
  }
  EXPECT_EQ(pipeGroups, (std::vector<std::string>{"≤100 不保温 0", ">100 不保温 0", ">100 ≤45 1.33",
                                                  ">100 >45 3.89"}));
}

TEST(Bill, KeptUpToDateLineByLineAndNumberedInTheListsOrder) {
  Document document = Project("2024");
  const std::vector<std::string> whole = Shown(document.BillRows());
  // Taking P-1 out leaves P-2 alone in its items; putting it back restores
  // the bill exactly.
  std::vector<linelist::Line> p1 = document.RemoveRows(0, 1);
  std::vector<BillRow> without = document.BillRows();
  EXPECT_EQ(Row(without, "031201001001")->quantity, "50.01");  // 50.005, half up
  EXPECT_EQ(Row(without, "031208007001")->quantity, "77.47");  // 34.75 + 41.70 + 1.02
  document.InsertRows(0, std::move(p1));
  EXPECT_EQ(Shown(document.BillRows()), whole);

  // The 57 mm pipe moved first takes 031201001001; the 108 mm ones follow.
  document.MoveRow(3, 0);
  const std::vector<BillRow> moved = document.BillRows();
  EXPECT_EQ(Row(moved, "031201001001")->quantity, "12.25");
  EXPECT_EQ(Row(moved, "031201001002")->quantity, "150.01");

  // A line's own coating changes its item: P-4 painted with silver paint.
  const int coating = document.IndexOf(linelist::Column::Coating);
  document.SetField(0, static_cast<std::size_t>(coating), "银粉漆2遍");
  const std::vector<BillRow> silver = document.BillRows();
  EXPECT_EQ(Row(silver, "031201001001")->features[1], "2.油漆品种：银粉漆");
  EXPECT_EQ(Row(silver, "031201001001")->quantity, "12.25");
  EXPECT_EQ(Row(silver, "031201001002")->quantity, "150.01");
}

// Every row with its norm lines, for comparing whole bills.
std::vector<std::string> WithNorm(const std::vector<BillRow>& rows) {
  std::vector<std::string> out = Shown(rows);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (const linelist::NormRow& n : rows[i].norm) {
      out[i] += " | " + n.description + " " + n.quantity + n.unit;
    }
  }
  return out;
}

TEST(Bill, KeptInTheListsOrderThroughAnySequenceOfChanges) {
  Document document = Project("2024");
  document.BillRows();  // kept from here on
  const auto column = [&](linelist::Column c) {
    return static_cast<std::size_t>(document.IndexOf(c));
  };
  const std::size_t diameter = column(linelist::Column::Diameter);
  const std::size_t coating = column(linelist::Column::Coating);
  const std::size_t thickness = column(linelist::Column::Thickness);
  const std::string diameters[] = {"57", "89", "108", "219", "abc"};
  const std::string coatings[] = {"", "银粉漆2遍", "红丹防锈漆2遍+调和漆2遍"};
  const std::string thicknesses[] = {"0", "40", "50"};
  // The same seed every run: a failure comes back as it was.
  unsigned seed = 12345;
  const auto next = [&](std::size_t below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::size_t>((seed >> 8) % below);
  };
  for (int step = 0; step < 400; ++step) {
    const std::size_t rows = document.RowCount();
    const std::size_t at = next(rows);
    std::string did;
    switch (next(step % 50 < 5 ? 7 : 6)) {
      case 0:
        document.SetField(at, diameter, diameters[next(5)]);
        did = "diameter";
        break;
      case 1:
        document.SetField(at, coating, coatings[next(3)]);
        did = "coating";
        break;
      case 2:
        document.SetField(at, thickness, thicknesses[next(3)]);
        did = "thickness";
        break;
      case 3:
        document.InsertRows(next(rows + 1), {document.LineAt(at), document.LineAt(next(rows))});
        did = "insert";
        break;
      case 4:
        if (rows > 6) document.RemoveRows(at, 1 + next(2));
        did = "remove";
        break;
      case 5:
        document.MoveRow(at, next(rows));
        did = "move";
        break;
      default:
        // Between the same two lines time and again, until no room is left.
        for (int i = 0; i < 40; ++i) document.InsertRows(1, {document.LineAt(next(rows))});
        did = "crowd";
        break;
    }
    SCOPED_TRACE("step " + std::to_string(step) + ": " + did);
    // A copy makes its bill anew, adding the lines in order: its rows in
    // the order their items were first added are the lines' order.
    const Document fresh(document);
    ASSERT_EQ(WithNorm(document.BillRows()), WithNorm(fresh.Bill().Rows()));
  }
}

TEST(Bill, ALineWithoutCoatingOrInsulationFeedsNothing) {
  const std::vector<std::string> header = {"kind", "diameter", "length", "thickness", "coating"};
  const linelist::Layout layout = linelist::LayoutOf(header);
  linelist::Bill bill;
  const std::vector<std::vector<std::string>> lines = {
      {"pipe", "108", "10", "0", ""},
      {"valve", "108", "", "0", "红丹防锈漆2遍"},  // a fitting's coating is its pipe's
      {"turnup", "219", "", "", "红丹防锈漆2遍"},  // ordinary painting of it too
      {"pipe", "x", "10", "50", "红丹防锈漆2遍"},  // not computed
  };
  for (const auto& fields : lines) bill.Add(layout, fields, linelist::Compute(layout, fields, '.'));
  EXPECT_TRUE(bill.Rows().empty());
}

// An item's features are given back as the lines gave them, whatever their
// text holds: a line end, a colon, a control character; and so does a copy
// of the bill once the bill it was copied from is gone.
TEST(Bill, FeaturesComeBackAsTyped) {
  const std::vector<std::string> header = {"kind", "diameter", "length", "thickness",
                                           "insulation_material"};
  const linelist::Layout layout = linelist::LayoutOf(header);
  linelist::Bill copied;
  const std::vector<std::vector<std::string>> lines = {
      {"pipe", "108", "10", "50", "岩棉\n2.绝热厚度：50mm"},
      {"pipe", "108", "10", "50", "岩棉"},
      {"pipe", "108", "10", "50",
       "a:\x1f"
       "9:b"},
  };
  {
    linelist::Bill bill;
    for (const auto& fields : lines) {
      bill.Add(layout, fields, linelist::Compute(layout, fields, '.'));
    }
    copied = bill;
  }
  const linelist::Bill bill(copied);
  copied = linelist::Bill();
  std::vector<std::vector<std::string>> features;
  for (const BillRow& row : bill.Rows()) features.push_back(row.features);
  const std::vector<std::vector<std::string>> expected = {
      {"1.绝热材料品种：岩棉\n2.绝热厚度：50mm", "2.绝热厚度：50mm", "3.管道外径：Φ108"},
      {"1.绝热材料品种：岩棉", "2.绝热厚度：50mm", "3.管道外径：Φ108"},
      {"1.绝热材料品种：a:\x1f"
       "9:b",
       "2.绝热厚度：50mm", "3.管道外径：Φ108"},
  };
  EXPECT_EQ(features, expected);
}

// Each layer of a pipe in layers is an insulation item of its own, described
// by the diameter it is laid on and its thickness (the worked 273 mm pipe:
// 19.50 m³ on Φ273, 26.84 m³ on Φ399); the protective layer goes once, on
// the outer surface. A duct is painted and insulated as a ventilation duct.
TEST(Bill, EachLayerAndEachDuctFeedsItsItems) {
  const std::vector<std::string> header = {
      "kind",       "diameter",    "length",  "thickness",
      "duct_width", "duct_height", "edition", "insulation_material",
      "jacket",     "coating"};
  const linelist::Layout layout = linelist::LayoutOf(header);
  linelist::Bill bill;
  const std::vector<std::vector<std::string>> lines = {
      {"pipe", "273", "300", "60+60", "", "", "2015", "岩棉管壳", "镀锌铁皮", ""},
      {"duct", "", "10", "30", "800", "500", "2015", "橡塑板", "", "红丹防锈漆2遍"},
  };
  for (const auto& fields : lines) bill.Add(layout, fields, linelist::Compute(layout, fields, '.'));
  EXPECT_EQ(Shown(bill.Rows()),
            (std::vector<std::string>{
                "031201002001 设备与矩形管道刷油 [m²] 26.00 (1) 1.油漆品种：红丹防锈漆 / "
                "2.涂刷遍数、漆膜厚度：红丹防锈漆2遍",
                "031208002001 其他管道绝热 [m³] 19.50 (1) 1.绝热材料品种：岩棉管壳 / "
                "2.绝热厚度：60mm / 3.管道外径：Φ273",
                "031208002002 其他管道绝热 [m³] 26.84 (1) 1.绝热材料品种：岩棉管壳 / "
                "2.绝热厚度：60mm / 3.管道外径：Φ399",
                "031208003001 通风管道绝热 [m³] 0.84 (1) 1.绝热材料品种：橡塑板 / 2.绝热厚度：30mm",
                "031208007001 防潮层、保护层 [m²] 494.80 (1) 1.材料：镀锌铁皮 / 2.对象：管道",
            }));
}

// The grand total's anti-corrosion area is what is painted; the fittings'
// own areas follow apart, so nobody prices them as paint twice.
TEST(Bill, GrandTotalsKeepTheFittingsAntiCorrosionApart) {
  const Document document = Document::Read(kProject, '.');
  linelist::EditionTotals totals;
  for (std::size_t row = 0; row < document.RowCount(); ++row) totals.Add(document.ResultsOf(row));
  std::vector<std::string> grand;
  for (const linelist::KindTotals& t : totals.Rows('.')) {
    if (t.kind != linelist::Kind::None) continue;
    grand.push_back(std::string(t.fittings ? "fittings " : "all ") + std::to_string(t.lines) + " " +
                    t.shown[0] + " " + t.shown[1] + " " + t.shown[2]);
  }
  EXPECT_EQ(grand, (std::vector<std::string>{
                       // 90.51 + 38.48 + 82.26; 145.94 + 43.74 + 94.93 + 0.76 + 0.46 + 1.02
                       "all 13 211.25 286.85 15.62",
                       // valves 0.43, flange 0.23, elbow 0.54, turn-up 0.17
                       "fittings 5 1.37  ",
                   }));
}

TEST(Work, CoatingSystemsReadAsPaintsWithTheirCoatsOrFilm) {
  const struct {
    const char* text;
    std::vector<std::string> parts;  // as written back; empty: refused
    const char* atFault = "";
  } cases[] = {
      {"红丹防锈漆2遍+调和漆2遍", {"红丹防锈漆2遍", "调和漆2遍"}},
      {"环氧富锌底漆80μm+聚氨酯面漆2遍", {"环氧富锌底漆80μm", "聚氨酯面漆2遍"}},
      {" 沥青漆 两遍 ＋ 银粉漆１遍 ", {"沥青漆2遍", "银粉漆1遍"}},
      {"环氧云铁中间漆1遍100um", {"环氧云铁中间漆1遍100μm"}},
      {"醇酸磁漆60µm", {"醇酸磁漆60μm"}},
      {"", {}},
      {"红丹防锈漆", {}, "红丹防锈漆"},
      {"红丹防锈漆2遍+", {}, "红丹防锈漆2遍+"},
      {"2遍", {}, "2遍"},
      {"调和漆0遍", {}, "调和漆0遍"},
      {"红丹防锈漆2遍+底漆.5μm", {}, "底漆.5μm"},
      // Parts as estimators also join them, and counts that are no whole number.
      {"红丹防锈漆2遍、调和漆2遍", {"红丹防锈漆2遍", "调和漆2遍"}},
      {"红丹防锈漆2遍，调和漆2遍", {"红丹防锈漆2遍", "调和漆2遍"}},
      {"环氧富锌底漆80微米", {"环氧富锌底漆80μm"}},
      {"红丹防锈漆2.5遍", {}, "红丹防锈漆2.5遍"},
      {"红丹防锈漆-2遍", {}, "红丹防锈漆-2遍"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      std::vector<std::string> parts;
      for (const linelist::CoatingPart& p : linelist::ReadCoating(c.text)) {
        parts.push_back(linelist::CoatingPartText(p));
      }
      EXPECT_EQ(parts, c.parts);
      EXPECT_STREQ(c.atFault, "");
    } catch (const linelist::FaultError& e) {
      EXPECT_EQ(e.fault().reason, linelist::Reason::NotCoating);
      EXPECT_EQ(e.fault().text, c.atFault);
    }
  }
}

TEST(Work, RustGradesAndTheOtherChoicesReadAsTheStandardsWriteThem) {
  EXPECT_EQ(linelist::RustGradeNamed("Sa2.5"), "Sa2½");
  EXPECT_EQ(linelist::RustGradeNamed(" sa 2½ "), "Sa2½");
  EXPECT_EQ(linelist::RustGradeNamed("SA2 1/2"), "Sa2½");
  EXPECT_EQ(linelist::RustGradeNamed("ｓｔ３"), "St3");
  EXPECT_EQ(linelist::RustGradeNamed(""), "");
  EXPECT_EQ(linelist::RustGradeNamed("Sa4"), std::nullopt);
  EXPECT_EQ(linelist::RustGradeNamed("St2.5"), std::nullopt);
  EXPECT_EQ(linelist::RustGradeNamed("Sa2½级"), "Sa2½");
  EXPECT_EQ(linelist::CoatingItemNamed("防腐蚀"), linelist::CoatingItem::AntiCorrosion);
  EXPECT_EQ(linelist::CoatingItemNamed(""), linelist::CoatingItem::Painting);
  EXPECT_EQ(linelist::CoatingItemNamed("油漆"), std::nullopt);
  EXPECT_EQ(linelist::BoqStandardNamed(""), linelist::BoqStandard::E2024);
  EXPECT_EQ(linelist::BoqStandardNamed("2013"), linelist::BoqStandard::E2013);
  EXPECT_EQ(linelist::BoqStandardNamed("2008"), std::nullopt);
  EXPECT_EQ(linelist::PipeCoatingUnitNamed("m²"), linelist::PipeCoatingUnit::SquareMetres);
  EXPECT_EQ(linelist::PipeCoatingUnitNamed("M"), linelist::PipeCoatingUnit::Metres);
}

TEST(Work, AColumnsOwnBadWorkIsItsLinesErrorInEitherLanguage) {
  const std::vector<std::string> header = {
      "kind",         "diameter", "length",           "thickness",
      "rust_removal", "coating",  "jacket_thickness", "刷油／防腐蚀"};
  const linelist::Layout layout = linelist::LayoutOf(header);
  const struct {
    std::vector<std::string> fields;
    const char* english;
    const char* chinese;
  } cases[] = {
      {{"pipe", "108", "10", "50", "", "红丹防锈漆二遍+调和漆", "", ""},
       "coating: '调和漆' is not a paint with its coats or film, like 红丹防锈漆2遍 or "
       "环氧富锌底漆80μm",
       "油漆做法：“调和漆”不是油漆品种加遍数或漆膜厚度（如 红丹防锈漆2遍、环氧富锌底漆80μm）"},
      {{"pipe", "108", "10", "50", "Sa2.6", "", "", ""},
       "rust_removal: 'Sa2.6' is not St2, St3, Sa1, Sa2, Sa2½ (Sa2.5) or Sa3",
       "除锈级别：“Sa2.6”不是除锈级别 St2、St3、Sa1、Sa2、Sa2½（Sa2.5）或 Sa3"},
      {{"vessel", "1000", "3000", "50", "", "", "-0.5", ""},
       "jacket_thickness: '-0.5' is not a number of 0 or more",
       "保护层厚度(mm)：“-0.5”不是 0 或更大的数"},
      {{"pipe", "108", "10", "50", "", "", "", "油漆"},
       "coating_item: '油漆' is not 刷油 (painting) or 防腐蚀 (anti-corrosion)",
       "刷油／防腐蚀：“油漆”不是 刷油 或 防腐蚀"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    const linelist::Results r = linelist::Compute(layout, c.fields, '.');
    ASSERT_TRUE(r.fault.has_value());
    EXPECT_EQ(linelist::ErrorText(r, linelist::Language::English), c.english);
    EXPECT_EQ(linelist::ErrorText(r, linelist::Language::Chinese), c.chinese);
  }
  // The work columns, by their captions and estimators' words.
  EXPECT_EQ(linelist::ColumnNamed("保温材料"), linelist::Column::InsulationMaterial);
  EXPECT_EQ(linelist::ColumnNamed("保护层厚度（mm）"), linelist::Column::JacketThickness);
  EXPECT_EQ(linelist::ColumnNamed("除锈等级"), linelist::Column::RustRemoval);
  EXPECT_EQ(linelist::ColumnNamed("油漆做法"), linelist::Column::Coating);
  EXPECT_EQ(linelist::PropertyNamed("默认油漆做法"), linelist::Property::DefaultCoating);
  EXPECT_EQ(linelist::PropertyNamed("boq_standard"), linelist::Property::BoqStandard);
}

TEST(Work, AListsBadDefaultStopsReadingAtItsFirstLine) {
  const std::array<std::string_view, linelist::kWorkProperties> texts = {
      "", "", "", "", "", "红丹防锈漆", "", "", ""};
  try {
    linelist::ReadWorkDefaults(texts, '.');
    ADD_FAILURE() << "read";
  } catch (const linelist::FaultError& e) {
    EXPECT_EQ(linelist::FaultText(e.fault(), linelist::Language::Chinese),
              "默认油漆做法：“红丹防锈漆”不是油漆品种加遍数或漆膜厚度（如 "
              "红丹防锈漆2遍、环氧富锌底漆80μm）");
  }
  const std::array<std::string_view, linelist::kWorkProperties> standard = {"", "", "",     "", "",
                                                                            "", "", "2019", ""};
  EXPECT_THROW(linelist::ReadWorkDefaults(standard, '.'), linelist::FaultError);
}

}  // namespace
