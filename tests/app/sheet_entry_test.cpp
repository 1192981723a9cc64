#include <QKeySequence>
#include <functional>

#include "../calculator/WindowTest.h"
#include "linelist/lines/compute.h"

// "加入清单" on the real pages: the line it hands to the sheet recomputes to
// exactly what the page shows.
namespace {

class SheetEntry : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    app->Form1()->SetSheet([this](const linelist::PageLine& line) { lines.push_back(line); },
                           [this] { ++opened; });
  }

  // The line's results, computed as the sheet and tarvalin-batch compute them.
  static linelist::Results Recomputed(const linelist::PageLine& line) {
    std::vector<std::string> header, fields;
    for (const auto& [name, text] : line.fields) {
      header.push_back(name);
      fields.push_back(text);
    }
    return linelist::Compute(linelist::LayoutOf(header), fields, '.');
  }

 public:  // for the table's steps
  void AddTracing(const char* d2, const char* gap, const char* radio) {
    Click(form1(), "BitBtn4");
    auto* button = form2()->findChild<QRadioButton*>(radio);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    Type(form2(), "LabeledEdit7", d2);
    Type(form2(), "LabeledEdit8", gap);
    Click(form2(), "BitBtn1");
  }

  void AddNozzles(std::initializer_list<std::pair<const char*, const char*>> items) {
    Click(form1(), "BitBtn8");
    for (const auto& [d, h] : items) {
      Type(form3(), "LabeledEdit1", d);
      Type(form3(), "LabeledEdit2", h);
      Click(form3(), "BitBtn1");
    }
    Click(form3(), "BitBtn2");
  }

  void FillPipe(const char* D, const char* L, const char* T) {
    ShowPipePage();
    Type(form1(), "LabeledEdit1", D);
    Type(form1(), "LabeledEdit2", L);
    Type(form1(), "LabeledEdit3", T);
  }

  void FillVessel(const char* D, const char* L, const char* T, const char* N) {
    ShowVesselPage();
    Click(form1(), "BitBtn6");  // no nozzle totals left from before
    Type(form1(), "LabeledEdit7", D);
    Type(form1(), "LabeledEdit8", L);
    Type(form1(), "LabeledEdit9", T);
    Type(form1(), "LabeledEdit10", N);
  }

  std::vector<linelist::PageLine> lines;
  int opened = 0;
};

TEST_F(SheetEntry, ALineFromAPageRecomputesToThePagesTexts) {
  struct Case {
    const char* name;
    std::function<void(SheetEntry&)> fill;
    bool pipe;
    std::vector<std::pair<const char*, const char*>> expected;  // column, text
  } cases[] = {
      {"plain pipe",
       [](SheetEntry& t) { t.FillPipe("100", "10", "50"); },
       true,
       {{"kind", "管道"}, {"diameter", "100"}, {"length", "10"}, {"thickness", "50"}}},
      {"traced pipe",
       [](SheetEntry& t) {
         t.FillPipe("100", "10", "50");
         t.AddTracing("32", "10", "RadioButton2");
       },
       true,
       {{"diameter", "100"},
        {"tracing_diameter", "32"},
        {"tracing_gap", "10"},
        {"tracing", "wide"}}},
      {"pipe with no insulation",
       [](SheetEntry& t) { t.FillPipe("219", "25.5", "0"); },
       true,
       {{"thickness", "0"}}},
      {"vessel with nozzle items",
       [](SheetEntry& t) {
         t.FillVessel("1000", "3000", "50", "1");
         t.AddNozzles({{"500", "200"}, {"100", "150"}});
       },
       false,
       {{"kind", "设备"}, {"heads", "1"}, {"nozzles", "500x200;100x150"}}},
      {"vessel with no insulation",
       [](SheetEntry& t) {
         t.FillVessel("800", "2000", "0", "2");
         t.AddNozzles({{"450", "300"}});
       },
       false,
       {{"thickness", "0"}, {"nozzles", "450x300"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    c.fill(*this);
    Click(form1(), c.pipe ? "BitBtn9" : "BitBtn11");
    ASSERT_EQ(lines.size(), 1u);
    const linelist::PageLine& line = lines.front();
    for (const auto& [column, text] : c.expected) EXPECT_EQ(line.Field(column), text) << column;
    EXPECT_EQ(line.Field("notes"), "");

    const linelist::Results r = Recomputed(line);
    ASSERT_FALSE(r.fault);
    const char* shown[] = {c.pipe ? "LabeledEdit4" : "LabeledEdit11",
                           c.pipe ? "LabeledEdit5" : "LabeledEdit12",
                           c.pipe ? "LabeledEdit6" : "LabeledEdit13"};
    EXPECT_FALSE(TextOf(form1(), shown[0]).empty());
    EXPECT_EQ(r.anticorrosionArea, TextOf(form1(), shown[0]));
    EXPECT_EQ(r.insulationSurface, TextOf(form1(), shown[1]));
    EXPECT_EQ(r.insulationVolume, TextOf(form1(), shown[2]));
    if (c.pipe && !line.Field("tracing_diameter").empty()) {
      EXPECT_EQ(r.equivalentDiameter, TextOf(form1(), "LabeledEdit1"));
    }
    if (!c.pipe) {
      EXPECT_EQ(r.nozzleArea, TextOf(form1(), "Edit1"));
      EXPECT_EQ(r.nozzleVolume, TextOf(form1(), "Edit2"));
    }
  }
  EXPECT_EQ(opened, 5);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(SheetEntry, WhatNoLineCanRecomputeIsKeptAsShownAndNoted) {
  // Widened twice: the line takes the diameter the page shows.
  FillPipe("100", "10", "50");
  AddTracing("32", "15", "RadioButton1");
  AddTracing("32", "15", "RadioButton1");
  Click(form1(), "BitBtn9");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Field("diameter"), "194");
  EXPECT_EQ(lines[0].Field("tracing_diameter"), "");
  // The page paints the pipe's own 100 mm (π × 10 × 0.1), which the line
  // cannot say, so the note keeps what was shown.
  EXPECT_EQ(TextOf(form1(), "LabeledEdit4"), "3.14");
  const std::string widened = lines[0].Field("notes");
  EXPECT_EQ(widened.find("直径经伴热管加宽 2 次（100 → 147 → 194 mm），按页面直径计算；"
                         "页面显示：防腐面积 3.14 m²，绝热层外表面积 " +
                         TextOf(form1(), "LabeledEdit5")),
            0u)
      << widened;
  EXPECT_EQ(Recomputed(lines[0]).insulationSurface, TextOf(form1(), "LabeledEdit5"));

  // Nozzles added at one thickness, the vessel then calculated at another.
  FillVessel("1000", "3000", "50", "1");
  AddNozzles({{"500", "200"}});
  Type(form1(), "LabeledEdit9", "80");
  Click(form1(), "BitBtn11");
  ASSERT_EQ(lines.size(), 2u);
  const std::string notes = lines[1].Field("notes");
  EXPECT_NE(notes.find("页面管口、人孔合计 0.48 m² / 0.023 m³"), std::string::npos) << notes;
  EXPECT_NE(notes.find("页面显示：设备防腐面积 10.68 m²，设备绝热后表面积 " +
                       TextOf(form1(), "LabeledEdit12")),
            std::string::npos)
      << notes;

  // Half a head: the page computes it, a list refuses it, and the line keeps
  // what was typed and shown.
  FillVessel("1600", "4200", "60", "0.5");
  Click(form1(), "BitBtn11");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].Field("heads"), "0.5");
  EXPECT_EQ(linelist::ErrorText(Recomputed(lines[2])),
            "heads: '0.5' is not a whole number of 0 or more");
  EXPECT_EQ(lines[2].Field("notes"),
            "页面显示：设备防腐面积 22.72 m²，设备绝热后表面积 24.75 m²，设备绝热后体积 1.47 "
            "m³；本行按所列数值重算");
}

// Cleared, or typed over by hand, the diameter is a plain pipe's again, even
// when the typed text is the widened one.
TEST_F(SheetEntry, AClearedOrRetypedDiameterForgetsItsTracing) {
  for (const bool clear : {true, false}) {
    SCOPED_TRACE(clear ? "cleared" : "typed over");
    FillPipe("57", "10", "50");
    AddTracing("25", "15", "RadioButton1");
    ASSERT_EQ(TextOf(form1(), "LabeledEdit1"), "97");
    if (clear) Click(form1(), "BitBtn2");
    FillPipe("97", "10", "50");
    Click(form1(), "BitBtn9");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().Field("diameter"), "97");
    EXPECT_EQ(lines.back().Field("tracing_diameter"), "");
  }
}

TEST_F(SheetEntry, AnEmptyOrUnreadablePageAnswersAsCalculateAndAddsNothing) {
  FillPipe("100", "", "50");
  Click(form1(), "BitBtn9");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"notice: 请输入数值"});
  EXPECT_EQ(TextOf(form1(), "LabeledEdit1"), "");  // cleared, as Calculate clears

  FillVessel("1000", "3000", "5o", "1");
  Click(form1(), "BitBtn11");
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"error: '5o' is not a valid floating point value."});
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(opened, 0);
}

TEST_F(SheetEntry, TheListButtonAndCtrlLOpenTheSheet) {
  Click(form1(), "BitBtn12");
  QTest::keySequence(form1(), QKeySequence(Qt::CTRL | Qt::Key_L));
  ShowPipePage();
  Click(form1(), "BitBtn10");
  EXPECT_EQ(opened, 3);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
