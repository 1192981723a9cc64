/*
 * Tests the main window's pipe and vessel pages by typing into fields, pressing buttons and
 * comparing the texts and messages that follow. Starting state, layout and colours come first,
 * then each page's calculation, its refusals, Clear, the resets on changing page, and Exit. A
 * recurring rule is that an empty required input brings a notice and clears the page, while an
 * unreadable or too large number brings an error and leaves everything standing. TakeMessages
 * empties the record as it reads it, so a loop can expect exactly one message per round. Several
 * tests calculate once beforehand, so that there are old results to keep or to clear.
 */
#include "WindowTest.h"

namespace {

using tarvalin::Background;
using tarvalin::TextColor;

using MainWindow = WindowTest;

// Form1 opens on its second page, and the zeros and the single head are what that page's reset
// puts there. The two dialogs must already answer with their defaults although neither is visible.
TEST_F(MainWindow, StartsOnTheVesselPageWithItsDefaults) {
  EXPECT_EQ(form1()->windowTitle(), "Tarvalin");
  auto* pages = form1()->findChild<QTabWidget*>("PageControl1");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheet2");
  EXPECT_EQ(pages->tabText(0), QStringLiteral("管道"));
  EXPECT_EQ(pages->tabText(1), QStringLiteral("设备"));
  EXPECT_EQ(TextOf(form1(), "LabeledEdit10"), "1");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit9"), "0");
  EXPECT_EQ(TextOf(form1(), "Edit1"), "0");
  EXPECT_EQ(TextOf(form1(), "Edit2"), "0");
  EXPECT_EQ(TextOf(form3(), "LabeledEdit5"), "0");
  EXPECT_EQ(TextOf(form3(), "LabeledEdit6"), "0");
  EXPECT_EQ(TextOf(form2(), "LabeledEdit8"), "15");
  EXPECT_FALSE(form2()->isVisible());
  EXPECT_FALSE(form3()->isVisible());
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(MainWindow, ControlsSitWhereDesignedWithTheirColours) {
  EXPECT_EQ(Field(form1(), "LabeledEdit1")->geometry(), QRect(72, 48, 121, 21));
  EXPECT_EQ(Field(form1(), "LabeledEdit13")->geometry(), QRect(232, 144, 121, 21));
  EXPECT_EQ(Field(form1(), "Edit2")->geometry(), QRect(368, 144, 49, 21));
  EXPECT_EQ(Button(form1(), "BitBtn8")->geometry(), QRect(328, 336, 81, 33));
  auto* caption = form1()->findChild<QLabel*>("LabeledEdit7Label");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), QStringLiteral("设备直径(mm)"));
  // QRect::bottom() is the last row inside the rectangle, so + 1 gives the edge. The 3 is the gap
  // between a caption and its field, whose top is at 48.
  EXPECT_EQ(caption->geometry().bottom() + 1 + 3, 48);
  for (const char* name : {"LabeledEdit4", "LabeledEdit5", "LabeledEdit6", "LabeledEdit11",
                           "LabeledEdit12", "LabeledEdit13"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Field(form1(), name)->isReadOnly());
    EXPECT_EQ(Background(Field(form1(), name)), QColor(192, 220, 192));  // money green
    EXPECT_EQ(TextColor(Field(form1(), name)), QColor(255, 0, 0));
  }
  for (const char* name : {"Edit1", "Edit2"}) {
    EXPECT_TRUE(Field(form1(), name)->isReadOnly());
    EXPECT_EQ(Background(Field(form1(), name)), QColor(166, 202, 240));  // sky blue
  }
  // Both footers have the same rectangle and text.
  for (const char* name : {"Label1", "Label2"}) {
    auto* footer = form1()->findChild<QLabel*>(name);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->geometry(), QRect(240, 384, 201, 16));
    EXPECT_EQ(Background(footer), QColor(166, 202, 240));
    EXPECT_EQ(TextColor(footer), QColor(255, 0, 0));
    // The compiler joins adjacent string literals, so TARVALIN_VERSION has to be defined as a
    // quoted string.
    EXPECT_EQ(footer->text(), "Tarvalin " TARVALIN_VERSION);
  }
  EXPECT_EQ(Background(form1()), QColor(128, 128, 128));
}

// The nozzle totals say what they are and that every Calculate adds them in,
// in small captions that overlap nothing on the page.
TEST_F(MainWindow, TheNozzleTotalsSayWhatTheyHold) {
  const struct {
    const char *box, *caption, *tip;
  } boxes[] = {
      {"Edit1", "管口人孔面积", "管口、人孔的面积合计：每次计算都会加入设备结果，直到按清除"},
      {"Edit2", "管口人孔体积", "管口、人孔的体积合计：每次计算都会加入设备结果，直到按清除"},
  };
  QWidget* page = form1()->findChild<QWidget*>("TabSheet2");
  for (const auto& c : boxes) {
    SCOPED_TRACE(c.box);
    QLineEdit* box = Field(form1(), c.box);
    auto* caption = page->findChild<QLabel*>(QString::fromLatin1(c.box) + "Label");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(box->toolTip(), QString::fromUtf8(c.tip));
    EXPECT_EQ(caption->toolTip(), QString::fromUtf8(c.tip));
    EXPECT_LT(caption->font().pixelSize(), Field(form1(), "LabeledEdit12")->font().pixelSize());
    const QRect at = caption->geometry();
    // Above its box, moved right only as far as a wider font makes room.
    EXPECT_GE(at.left(), box->geometry().left());
    // The caption may shift right, but its left edge has to stay in the left half of the box so
    // that it still reads as belonging to it.
    EXPECT_LT(at.left(), box->geometry().center().x());
    EXPECT_LT(at.bottom(), box->geometry().top());
    EXPECT_TRUE(page->rect().contains(at));
    // Geometry is relative to the parent, so only direct children of the page can be compared with
    // the caption. Deeper widgets use other coordinates, and hidden ones cover nothing.
    for (QWidget* other : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other != caption && other->isVisible()) {
        EXPECT_FALSE(at.intersects(other->geometry())) << other->objectName().toStdString();
      }
    }
  }
}

// Each field's caption is exactly as large as Qt would make it for its text,
// in every window.
TEST_F(MainWindow, CaptionsAreSizedToTheirText) {
  int captions = 0;
  for (QWidget* window : {form1(), form2(), form3()}) {
    for (const QLineEdit* field : window->findChildren<QLineEdit*>()) {
      const auto* edit = dynamic_cast<const tarvalin::LabeledEdit*>(field);
      // Plain line edits such as Edit1 have no caption of this kind and are passed over.
      if (edit == nullptr) continue;
      SCOPED_TRACE(edit->objectName().toStdString());
      const QLabel* caption = edit->EditLabel();
      EXPECT_EQ(caption->size(), caption->sizeHint());
      EXPECT_EQ(caption->geometry().bottom() + 1 + 3, edit->y());
      ++captions;
    }
  }
  // Fields in Form1, Form2 and Form3 in turn. Without the count the loop would also pass if it
  // found no captioned field at all.
  EXPECT_EQ(captions, 13 + 2 + 6);
}

// For 100 mm, 10 m and 50 mm the painted area is π × 10 × 0.1 = 3.14, the insulated surface π × 10
// × (0.1 + 0.105 + 0.0082) = 6.7 and the volume π × 10 × 0.15165 × 0.05165 = 0.25. Outer spaces
// are accepted, and a negative length gives negative results rather than an error.
TEST_F(MainWindow, PipeCalculateShowsRoundedResults) {
  struct Case {
    const char *D, *L, *T, *S1, *S2, *V;
  } cases[] = {
      {"100", "10", "50", "3.14", "6.7", "0.25"},
      {"57", "100", "40", "17.91", "46.87", "1.28"},
      {"219", "25.5", "60", "17.54", "28.3", "1.4"},
      {"  100  ", "10", "50", "3.14", "6.7", "0.25"},
      {"100", "-10", "50", "-3.14", "-6.7", "-0.25"},
      // No insulation shows no insulated surface, however the zero is written.
      {"100", "10", "0", "3.14", "0", "0"},
      {"100", "10", "0.0", "3.14", "0", "0"},
      {"100", "10", "00", "3.14", "0", "0"},
      {"100", "10", " 0", "3.14", "0", "0"},
      {"100", "10", "0.001", "3.14", "3.4", "0"},
  };
  // The zero thickness cases need a rule of their own: the surface formula has a fixed 0.0082 in
  // it and would give π × 10 × 0.1082 = 3.4. The 0.001 case shows just that figure, so the rule
  // applies to zero and not to thin insulation.
  ShowPipePage();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.D) + " " + c.L + " " + c.T);
    Type(form1(), "LabeledEdit1", c.D);
    Type(form1(), "LabeledEdit2", c.L);
    Type(form1(), "LabeledEdit3", c.T);
    Click(form1(), "BitBtn1");
    EXPECT_EQ(TextOf(form1(), "LabeledEdit4"), c.S1);
    EXPECT_EQ(TextOf(form1(), "LabeledEdit5"), c.S2);
    EXPECT_EQ(TextOf(form1(), "LabeledEdit6"), c.V);
  }
  EXPECT_TRUE(TakeMessages().empty());
}

// The reset happens each time the page is shown, not just the first time, so a typed thickness is
// lost by a visit to the other page.
TEST_F(MainWindow, PipeShowResetsTheThickness) {
  ShowPipePage();
  EXPECT_EQ(TextOf(form1(), "LabeledEdit3"), "0");
  Type(form1(), "LabeledEdit3", "50");
  ShowVesselPage();
  ShowPipePage();
  EXPECT_EQ(TextOf(form1(), "LabeledEdit3"), "0");
}

TEST_F(MainWindow, AnEmptyInputGivesTheNoticeAndClearsThePage) {
  for (const char* empty : {"LabeledEdit1", "LabeledEdit2", "LabeledEdit3"}) {
    SCOPED_TRACE(empty);
    ShowPipePage();
    Type(form1(), "LabeledEdit1", "100");
    Type(form1(), "LabeledEdit2", "10");
    Type(form1(), "LabeledEdit3", "50");
    // This first calculation fills the result fields, so that the checks below can tell clearing
    // from never having been filled.
    Click(form1(), "BitBtn1");
    Type(form1(), empty, "");
    // One empty input is enough to wipe the page, including the two inputs that were filled in
    // properly.
    Click(form1(), "BitBtn1");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"notice: 请输入数值"});
    for (const char* name : {"LabeledEdit1", "LabeledEdit2", "LabeledEdit3", "LabeledEdit4",
                             "LabeledEdit5", "LabeledEdit6"}) {
      EXPECT_EQ(TextOf(form1(), name), "") << name;
    }
  }
}

// A decimal comma, letters and an inner space are refused with the text quoted. The last two cases
// are well-formed numbers, so they get the arithmetic messages instead.
TEST_F(MainWindow, ABadNumberIsReportedAndLeavesTheResults) {
  ShowPipePage();
  Type(form1(), "LabeledEdit1", "100");
  Type(form1(), "LabeledEdit2", "10");
  Type(form1(), "LabeledEdit3", "50");
  Click(form1(), "BitBtn1");
  struct Case {
    const char *field, *text, *error;
  } cases[] = {
      {"LabeledEdit1", "1,5", "error: '1,5' is not a valid floating point value."},
      {"LabeledEdit2", "abc", "error: 'abc' is not a valid floating point value."},
      {"LabeledEdit3", "5 0", "error: '5 0' is not a valid floating point value."},
      {"LabeledEdit1", "1E19", "error: Invalid floating point operation."},
      {"LabeledEdit2", "1E4932", "error: Floating point overflow."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // All three inputs are set to good values first, because the previous case's bad text is still
    // in its field.
    Type(form1(), "LabeledEdit1", "100");
    Type(form1(), "LabeledEdit2", "10");
    Type(form1(), "LabeledEdit3", "50");
    Type(form1(), c.field, c.text);
    Click(form1(), "BitBtn1");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.error});
    // These are the results of the calculation before the loop. A failure must not replace some of
    // them and leave others, so all three are checked.
    EXPECT_EQ(TextOf(form1(), "LabeledEdit4"), "3.14");
    EXPECT_EQ(TextOf(form1(), "LabeledEdit5"), "6.7");
    EXPECT_EQ(TextOf(form1(), "LabeledEdit6"), "0.25");
    EXPECT_EQ(TextOf(form1(), c.field), c.text);
  }
  // The program carries on.
  Type(form1(), "LabeledEdit1", "57");
  Type(form1(), "LabeledEdit2", "100");
  Type(form1(), "LabeledEdit3", "40");
  Click(form1(), "BitBtn1");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit5"), "46.87");
}

// In the first case the shell is π × 1 × 3 = 9.42 and one head adds π × 0.5² × 1.6 = 1.26,
// together 10.68. N multiplies the head's share alone. As on the pipe page, a thickness of zero
// shows no insulated surface and no volume, however it is written.
TEST_F(MainWindow, VesselCalculateShowsRoundedResults) {
  struct Case {
    const char *D, *L, *T, *N, *S1, *S2, *V;
  } cases[] = {
      {"1000", "3000", "50", "1", "10.68", "12.03", "0.58"},
      {"2000", "5000", "80", "2", "41.47", "46", "3.6"},
      {"1600", "4200", "0", "2", "27.55", "0", "0"},
      {"1600", "4200", "0.00", "2", "27.55", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.D) + " " + c.L + " " + c.T + " " + c.N);
    Type(form1(), "LabeledEdit7", c.D);
    Type(form1(), "LabeledEdit8", c.L);
    Type(form1(), "LabeledEdit9", c.T);
    Type(form1(), "LabeledEdit10", c.N);
    Click(form1(), "BitBtn5");
    EXPECT_EQ(TextOf(form1(), "LabeledEdit11"), c.S1);
    EXPECT_EQ(TextOf(form1(), "LabeledEdit12"), c.S2);
    EXPECT_EQ(TextOf(form1(), "LabeledEdit13"), c.V);
  }
  EXPECT_TRUE(TakeMessages().empty());
}

// The notice empties the inputs and results but spares the head count and the nozzle totals, as
// the page's Clear does. The thickness goes blank too, not back to its starting 0.
TEST_F(MainWindow, VesselNoticeLeavesHeadsAndNozzleBoxes) {
  Type(form1(), "LabeledEdit7", "1000");
  Type(form1(), "LabeledEdit8", "");
  Type(form1(), "LabeledEdit10", "2");
  Click(form1(), "BitBtn5");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"notice: 请输入数值"});
  for (const char* name : {"LabeledEdit7", "LabeledEdit8", "LabeledEdit9", "LabeledEdit11",
                           "LabeledEdit12", "LabeledEdit13"}) {
    EXPECT_EQ(TextOf(form1(), name), "") << name;
  }
  EXPECT_EQ(TextOf(form1(), "LabeledEdit10"), "2");
  EXPECT_EQ(TextOf(form1(), "Edit1"), "0");
}

// The head count is not among the fields that bring the notice: left empty, it fails as a number
// and nothing is cleared. The results therefore still belong to the 1000 mm vessel although 2000
// now stands in the diameter.
TEST_F(MainWindow, AnEmptyHeadCountIsAConversionError) {
  Type(form1(), "LabeledEdit7", "1000");
  Type(form1(), "LabeledEdit8", "3000");
  Type(form1(), "LabeledEdit9", "50");
  Click(form1(), "BitBtn5");
  Type(form1(), "LabeledEdit10", "");
  Type(form1(), "LabeledEdit7", "2000");
  Click(form1(), "BitBtn5");
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"error: '' is not a valid floating point value."});
  EXPECT_EQ(TextOf(form1(), "LabeledEdit11"), "10.68");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit12"), "12.03");
}

// Clear keeps the head count of 3, so the test has to type 1 again before it can expect 12.03. The
// nozzle boxes read 0 rather than blank, and the calculation afterwards runs with them without an
// error.
TEST_F(MainWindow, VesselClearKeepsCalculateWorking) {
  Type(form1(), "LabeledEdit7", "1000");
  Type(form1(), "LabeledEdit8", "3000");
  Type(form1(), "LabeledEdit9", "50");
  Type(form1(), "LabeledEdit10", "3");
  Click(form1(), "BitBtn5");
  Click(form1(), "BitBtn6");
  for (const char* name : {"LabeledEdit7", "LabeledEdit8", "LabeledEdit9", "LabeledEdit11",
                           "LabeledEdit12", "LabeledEdit13"}) {
    EXPECT_EQ(TextOf(form1(), name), "") << name;
  }
  EXPECT_EQ(TextOf(form1(), "LabeledEdit10"), "3");
  EXPECT_EQ(TextOf(form1(), "Edit1"), "0");
  EXPECT_EQ(TextOf(form1(), "Edit2"), "0");
  Type(form1(), "LabeledEdit7", "1000");
  Type(form1(), "LabeledEdit8", "3000");
  Type(form1(), "LabeledEdit9", "50");
  Type(form1(), "LabeledEdit10", "1");
  Click(form1(), "BitBtn5");
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(TextOf(form1(), "LabeledEdit12"), "12.03");
}

// The totals are first left standing in the hidden dialog, to show that it is the return to the
// vessel page that clears them. The head count goes back to 1 here, while Clear would keep it.
TEST_F(MainWindow, VesselShowResetsHeadsThicknessAndNozzleTotals) {
  Type(form1(), "LabeledEdit9", "50");
  Type(form1(), "LabeledEdit10", "2");
  Click(form1(), "BitBtn8");
  Type(form3(), "LabeledEdit1", "500");
  Type(form3(), "LabeledEdit2", "200");
  Click(form3(), "BitBtn1");
  form3()->close();  // the title bar: totals stay in the dialog
  EXPECT_EQ(TextOf(form3(), "LabeledEdit5"), "0.48");
  ShowPipePage();
  ShowVesselPage();
  EXPECT_EQ(TextOf(form1(), "LabeledEdit9"), "0");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit10"), "1");
  EXPECT_EQ(TextOf(form3(), "LabeledEdit5"), "0");
  EXPECT_EQ(TextOf(form3(), "LabeledEdit6"), "0");
}

TEST_F(MainWindow, ExitClosesTheWindow) {
  for (const char* exit : {"BitBtn7", "BitBtn3"}) {
    SCOPED_TRACE(exit);
    // The round before closed the window, so it has to be shown again.
    form1()->show();
    // BitBtn3 is on the pipe page and BitBtn7 on the vessel page, which is already in front in the
    // first round.
    if (std::string(exit) == "BitBtn3") ShowPipePage();
    Click(form1(), exit);
    EXPECT_FALSE(form1()->isVisible());
  }
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
