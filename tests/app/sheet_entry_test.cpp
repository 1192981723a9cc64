#include <QKeySequence>
#include <QLabel>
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
        {"tracing", "双管"}}},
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

// A line is what the page shows or nothing: where none can say what the
// page did, the page asks first, and recomputes as answered.
TEST_F(SheetEntry, APageWidenedTwiceKeepsItsFirstWideningOrAddsNothing) {
  FillPipe("100", "10", "50");
  AddTracing("32", "15", "RadioButton1");
  AddTracing("32", "15", "RadioButton1");
  ASSERT_EQ(TextOf(form1(), "LabeledEdit1"), "194");
  messages.choice = 1;  // 取消
  Click(form1(), "BitBtn9");
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"choice: 管道直径经伴热管加宽了 2 次（100 → 147 → 194 mm），"
                                     "清单的一行只能记一次加宽。\n是否只记第一次加宽（147 mm）？"
                                     "页面将按此重新计算。"});
  EXPECT_EQ(TextOf(form1(), "LabeledEdit1"), "194");

  messages.choice = 0;  // 只记第一次加宽
  Click(form1(), "BitBtn9");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(TextOf(form1(), "LabeledEdit1"), "147");
  const linelist::PageLine& line = lines[0];
  EXPECT_EQ(line.Field("diameter"), "100");
  EXPECT_EQ(line.Field("tracing_diameter"), "32");
  EXPECT_EQ(line.Field("notes"), "");
  const linelist::Results r = Recomputed(line);
  EXPECT_EQ(r.anticorrosionArea, "3.14");
  EXPECT_EQ(r.insulationSurface, TextOf(form1(), "LabeledEdit5"));
  EXPECT_EQ(r.insulationVolume, TextOf(form1(), "LabeledEdit6"));
  EXPECT_EQ(r.insulationSurface, "8.17");
}

TEST_F(SheetEntry, NozzlesOfAnotherThicknessAreSaidAndAskedAbout) {
  auto* warning = form1()->findChild<QLabel*>("Label3");
  ASSERT_NE(warning, nullptr);
  // V-101's nozzles at 100 mm; V-102 typed over it at 80, nothing cleared.
  FillVessel("2400", "3000", "100", "2");
  AddNozzles({{"500", "200"}, {"100", "150"}});
  EXPECT_FALSE(warning->isVisible());
  Type(form1(), "LabeledEdit7", "2000");
  Type(form1(), "LabeledEdit8", "4000");
  Type(form1(), "LabeledEdit9", "80");
  EXPECT_TRUE(warning->isVisible());
  EXPECT_EQ(warning->text().toStdString(),
            "管口、人孔合计是按保温层厚度 100 算得的，与现厚度 80 不同。\n"
            "管口、人孔是在设备直径为 2400 时加入的，现直径为 2000。");
  Click(form1(), "BitBtn5");
  const std::string withOld[] = {TextOf(form1(), "LabeledEdit12"),
                                 TextOf(form1(), "LabeledEdit13")};

  messages.choice = 2;  // 取消
  Click(form1(), "BitBtn11");
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                "choice: 管口、人孔合计是按保温层厚度 100 算得的，现在的厚度是 "
                                "80。\n加入清单时如何处理这些管口？"});
  EXPECT_EQ(TextOf(form1(), "LabeledEdit12"), withOld[0]);

  const struct {
    const char* name;
    int choice;
    const char* nozzles;
    const char* edit1;
    const char* edit2;
  } answers[] = {
      {"recomputed at 80", 0, "500x200;100x150", "0.793", "0.054"},
      {"left out", 1, "", "0", "0"},
  };
  for (const auto& a : answers) {
    SCOPED_TRACE(a.name);
    lines.clear();
    FillVessel("2400", "3000", "100", "2");
    AddNozzles({{"500", "200"}, {"100", "150"}});
    Type(form1(), "LabeledEdit7", "2000");
    Type(form1(), "LabeledEdit8", "4000");
    Type(form1(), "LabeledEdit9", "80");
    messages.choice = a.choice;
    Click(form1(), "BitBtn11");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(TextOf(form1(), "Edit1"), a.edit1);
    EXPECT_EQ(TextOf(form1(), "Edit2"), a.edit2);
    EXPECT_FALSE(warning->isVisible());
    const linelist::PageLine& line = lines[0];
    EXPECT_EQ(line.Field("nozzles"), a.nozzles);
    EXPECT_EQ(line.Field("notes"), "");
    const linelist::Results r = Recomputed(line);
    EXPECT_EQ(r.anticorrosionArea, TextOf(form1(), "LabeledEdit11"));
    EXPECT_EQ(r.insulationSurface, TextOf(form1(), "LabeledEdit12"));
    EXPECT_EQ(r.insulationVolume, TextOf(form1(), "LabeledEdit13"));
    EXPECT_NE(r.insulationSurface, withOld[0]);
    TakeMessages();
  }

  // Added to a vessel of another diameter at the same thickness: the figures
  // hold, and the page asks whether they are this vessel's.
  lines.clear();
  FillVessel("1000", "3000", "50", "1");
  AddNozzles({{"500", "200"}});
  Type(form1(), "LabeledEdit7", "1200");
  messages.choice = 0;  // 仍计入这些管口
  Click(form1(), "BitBtn11");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"choice: 管口、人孔是在设备直径为 1000 时加入的，现在的直径是 "
                                     "1200，可能属于另一台设备。\n加入清单时如何处理这些管口？"});
  EXPECT_EQ(lines[0].Field("nozzles"), "500x200");
  EXPECT_EQ(Recomputed(lines[0]).insulationSurface, TextOf(form1(), "LabeledEdit12"));
  EXPECT_FALSE(warning->isVisible());
  // Asked once: the nozzles are this vessel's now.
  Click(form1(), "BitBtn11");
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_TRUE(TakeMessages().empty());
}

// Half a head: the page computes it, a list refuses it, and the line keeps
// what was typed and shown beside its error.
TEST_F(SheetEntry, ALineTheListRefusesKeepsThePagesFiguresInItsNotes) {
  FillVessel("1600", "4200", "60", "0.5");
  Click(form1(), "BitBtn11");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Field("heads"), "0.5");
  EXPECT_EQ(linelist::ErrorText(Recomputed(lines[0])),
            "heads: '0.5' is not a whole number of 0 or more");
  EXPECT_EQ(lines[0].Field("notes"),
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
