#include <functional>

#include "WindowTest.h"

// Results computed from inputs that have since changed stay on show, greyed,
// until the page's next Calculate or Clear.
namespace {

using tarvalin::TextColor;

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kGrey(128, 128, 128);

class StaleResults : public WindowTest {
 protected:
  struct Page {
    int index;
    const char* calculate;
    const char* clear;
    std::vector<const char*> results;
  };
  const Page pipe{0, "BitBtn1", "BitBtn2", {"LabeledEdit4", "LabeledEdit5", "LabeledEdit6"}};
  const Page vessel{1, "BitBtn5", "BitBtn6", {"LabeledEdit11", "LabeledEdit12", "LabeledEdit13"}};

  void Calculated(const Page& page) {
    ShowPage(page.index);
    const char* inputs[][4] = {{"LabeledEdit1", "LabeledEdit2", "LabeledEdit3", nullptr},
                               {"LabeledEdit7", "LabeledEdit8", "LabeledEdit9", "LabeledEdit10"}};
    const char* values[][4] = {{"100", "10", "50", nullptr}, {"1000", "3000", "50", "1"}};
    for (int i = 0; i < 4 && inputs[page.index][i] != nullptr; ++i) {
      Type(form1(), inputs[page.index][i], values[page.index][i]);
    }
    Click(form1(), page.calculate);
  }

  // The results' texts, and whether each shows in the given colour.
  std::vector<std::string> Texts(const Page& page) {
    std::vector<std::string> texts;
    for (const char* name : page.results) texts.push_back(TextOf(form1(), name));
    return texts;
  }
  void ExpectColour(const Page& page, const QColor& colour) {
    for (const char* name : page.results) {
      EXPECT_EQ(TextColor(Field(form1(), name)), colour) << name;
    }
  }
};

TEST_F(StaleResults, AnyChangeToWhatTheResultsCameFromGreysThemUntilCalculate) {
  struct Case {
    const char* name;
    bool onPipe;
    std::function<void()> change;
  } cases[] = {
      {"pipe diameter typed", true,
       [this] { QTest::keyClick(Field(form1(), "LabeledEdit1"), Qt::Key_5); }},
      {"pipe length erased", true,
       [this] { QTest::keyClick(Field(form1(), "LabeledEdit2"), Qt::Key_Backspace); }},
      {"pipe thickness typed", true, [this] { Type(form1(), "LabeledEdit3", "60"); }},
      {"diameter widened by the heat-tracing dialog", true,
       [this] {
         Click(form1(), "BitBtn4");
         Type(form2(), "LabeledEdit7", "32");
         Click(form2(), "BitBtn1");
       }},
      {"vessel diameter typed", false,
       [this] { QTest::keyClick(Field(form1(), "LabeledEdit7"), Qt::Key_0); }},
      {"shell length typed", false, [this] { Type(form1(), "LabeledEdit8", "2"); }},
      {"vessel thickness typed", false, [this] { Type(form1(), "LabeledEdit9", "80"); }},
      {"heads typed", false, [this] { Type(form1(), "LabeledEdit10", "2"); }},
      {"nozzle totals handed over", false,
       [this] {
         Click(form1(), "BitBtn8");
         Type(form3(), "LabeledEdit1", "500");
         Type(form3(), "LabeledEdit2", "200");
         Click(form3(), "BitBtn1");
         Click(form3(), "BitBtn2");
       }},
      {"thickness reset by showing the page again", false,
       [this] {
         ShowPipePage();
         ShowVesselPage();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Page& page = c.onPipe ? pipe : vessel;
    Calculated(page);
    ExpectColour(page, kRed);
    const std::vector<std::string> shown = Texts(page);
    c.change();
    ExpectColour(page, kGrey);
    EXPECT_EQ(Texts(page), shown);
    Click(form1(), page.calculate);
    ExpectColour(page, kRed);
  }
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(StaleResults, ClearEndsTheGreyAndUnchangedInputsKeepTheResultsCurrent) {
  for (const Page* page : {&pipe, &vessel}) {
    SCOPED_TRACE(page->index);
    Calculated(*page);
    Type(form1(), page->index == 0 ? "LabeledEdit2" : "LabeledEdit8", "20");
    Click(form1(), page->clear);
    ExpectColour(*page, kRed);
  }
  // The pipe page's thickness is already 0, so showing the page changes nothing.
  Calculated(pipe);
  Type(form1(), "LabeledEdit3", "0");
  Click(form1(), "BitBtn1");
  ShowVesselPage();
  ShowPipePage();
  ExpectColour(pipe, kRed);
  // Another page's inputs are not this page's.
  ShowVesselPage();
  Type(form1(), "LabeledEdit7", "900");
  ShowPipePage();
  ExpectColour(pipe, kRed);
}

TEST_F(StaleResults, TheNozzleDialogsItemFiguresGreyUntilTheNextAdd) {
  Type(form1(), "LabeledEdit9", "50");
  Click(form1(), "BitBtn8");
  Type(form3(), "LabeledEdit1", "500");
  Type(form3(), "LabeledEdit2", "200");
  Click(form3(), "BitBtn1");
  const char* item[] = {"LabeledEdit3", "LabeledEdit4"};
  const char* totals[] = {"LabeledEdit5", "LabeledEdit6"};
  for (const char* name : item) EXPECT_EQ(TextColor(Field(form3(), name)), kBlack) << name;
  QTest::keyClick(Field(form3(), "LabeledEdit2"), Qt::Key_0);
  for (const char* name : item) EXPECT_EQ(TextColor(Field(form3(), name)), kGrey) << name;
  EXPECT_EQ(TextOf(form3(), "LabeledEdit3"), "0.479917547744011");
  // The running totals hold what was added, which no typing changes.
  for (const char* name : totals) EXPECT_EQ(TextColor(Field(form3(), name)), kBlack) << name;
  Click(form3(), "BitBtn1");
  for (const char* name : item) EXPECT_EQ(TextColor(Field(form3(), name)), kBlack) << name;
  QTest::keyClick(Field(form3(), "LabeledEdit1"), Qt::Key_Backspace);
  Click(form3(), "BitBtn2");  // Exit empties the item's fields
  Click(form1(), "BitBtn8");
  for (const char* name : item) EXPECT_EQ(TextColor(Field(form3(), name)), kBlack) << name;
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
