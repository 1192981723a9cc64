/*
 * Drives the heat tracing dialog (Form2) and the nozzle dialog (Form3) with clicks and typed text,
 * then compares what the fields of both windows show. Each fixture prepares the main window's
 * page, and a test then goes from OpenDialog through typing to a button. Form2 writes a widened
 * diameter back to the pipe page on Add, while Form3 adds up totals that reach the vessel page on
 * Exit or Esc. Form2 keeps its texts between openings and Form3 keeps its totals after a plain
 * close, so what one step leaves behind matters to the next. The last test builds its own
 * application to see the dialogs before their first use.
 */
#include "WindowTest.h"

namespace {

using tarvalin::Background;
using tarvalin::TextColor;

// The button that opens Form2 is on the pipe page, so SetUp has to show that page first. Form2
// leaves the main window enabled, so a test may type in both windows while the dialog is open.
class HeatTracing : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ShowPipePage();
  }
  // A failed ASSERT in a helper returns from the helper alone. The test body still runs on, so
  // failures after one from here may be mere consequences.
  void OpenDialog() {
    Click(form1(), "BitBtn4");
    ASSERT_TRUE(form2()->isVisible());
    // The transient parent ties the dialog to the main window for the window manager, which can
    // then keep it in front.
    ASSERT_EQ(form2()->windowHandle()->transientParent(), form1()->windowHandle());
  }
  void Choose(const char* radio) {
    auto* button = form2()->findChild<QRadioButton*>(radio);
    // QTest clicks a widget's centre by default, but a radio button reacts only over its indicator
    // and text. Eight pixels from the left edge hits the indicator however wide the button is.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    ASSERT_TRUE(button->isChecked());
  }
  QRadioButton* Radio(const char* name) { return form2()->findChild<QRadioButton*>(name); }
};

// RadioButton1 adds the tracer's diameter once and RadioButton2 one and a half times; the gap is
// added once in both. So 57 + 25 + 15 = 97, and 57 + 37.5 + 15 = 109.5. The last case keeps its
// decimals: 57.5 + 0.15 + 15 = 72.65.
TEST_F(HeatTracing, AddWidensThePipeDiameterAndMarksIt) {
  struct Case {
    const char* radio;
    const char *D, *d2, *gap, *widened;
  } cases[] = {
      {"RadioButton1", "57", "25", "15", "97"},
      {"RadioButton2", "57", "25", "15", "109.5"},
      {"RadioButton1", "57", "25", "0", "82"},
      {"RadioButton2", "57.5", "0.1", "15", "72.65"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.radio) + " " + c.D);
    Type(form1(), "LabeledEdit1", c.D);
    OpenDialog();
    Choose(c.radio);
    Type(form2(), "LabeledEdit7", c.d2);
    Type(form2(), "LabeledEdit8", c.gap);
    Click(form2(), "BitBtn1");
    EXPECT_EQ(TextOf(form1(), "LabeledEdit1"), c.widened);
    EXPECT_EQ(Background(Field(form1(), "LabeledEdit1")), QColor(166, 202, 240));
    // A successful Add hides the dialog, so the next case has to open it again.
    EXPECT_FALSE(form2()->isVisible());
  }
  EXPECT_TRUE(TakeMessages().empty());
}

// The second Add starts from the widened figure, not from the typed one: 57 + 40 = 97, then 97 +
// 40 = 137. Nothing is retyped in the dialog for it, which shows that hiding Form2 does not reset
// its fields.
TEST_F(HeatTracing, EachAddWidensAgainAndKeepsTheDialogsFields) {
  Type(form1(), "LabeledEdit1", "57");
  OpenDialog();
  EXPECT_TRUE(form1()->isEnabled());
  Type(form2(), "LabeledEdit7", "25");
  Click(form2(), "BitBtn1");
  OpenDialog();
  EXPECT_EQ(TextOf(form2(), "LabeledEdit7"), "25");
  EXPECT_EQ(TextOf(form2(), "LabeledEdit8"), "15");
  Click(form2(), "BitBtn1");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit1"), "137");
  // The pipe page then insulates the widened diameter but paints the pipe's
  // own: π × 10 × 0.057 = 1.7907, where 0.137 m would give 4.3.
  Type(form1(), "LabeledEdit2", "10");
  Type(form1(), "LabeledEdit3", "50");
  Click(form1(), "BitBtn1");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit4"), "1.79");
}

// 89 mm, one 25 mm tracer 15 mm off: insulated as 129 mm, painted as 89 mm
// (π × 60 × 0.089 = 16.776), until the diameter is typed over.
TEST_F(HeatTracing, ThePaintedAreaIsThePipesOwnWhileTheWideningIsShown) {
  Type(form1(), "LabeledEdit1", "89");
  Type(form1(), "LabeledEdit2", "60");
  Type(form1(), "LabeledEdit3", "40");
  OpenDialog();
  Type(form2(), "LabeledEdit7", "25");
  Type(form2(), "LabeledEdit8", "15");
  Click(form2(), "BitBtn1");
  Click(form1(), "BitBtn1");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit1"), "129");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit4"), "16.78");
  // π × 60 × (0.129 + 0.084 + 0.0082) = 41.6955
  EXPECT_EQ(TextOf(form1(), "LabeledEdit5"), "41.7");
  // π × 60 × (0.129 + 0.04 + 0.00132) × (0.04 + 0.00132) = 1.3266
  EXPECT_EQ(TextOf(form1(), "LabeledEdit6"), "1.33");
  // Typing the very figure already shown still counts as a new diameter: from here on 129 is the
  // pipe's own, and the painted area follows it.
  Type(form1(), "LabeledEdit1", "129");
  Click(form1(), "BitBtn1");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit4"), "24.32");  // π × 60 × 0.129
  EXPECT_TRUE(TakeMessages().empty());
}

// Clear has to take off the colour along with the text, or a diameter typed later would look
// widened. The second Add uses the 25 and 15 still standing in the dialog, hence 100 + 40 = 140.
TEST_F(HeatTracing, ClearRemovesTheMarkAndANewAddPutsItBack) {
  Type(form1(), "LabeledEdit1", "57");
  OpenDialog();
  Type(form2(), "LabeledEdit7", "25");
  Click(form2(), "BitBtn1");
  Click(form1(), "BitBtn2");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit1"), "");
  EXPECT_EQ(Background(Field(form1(), "LabeledEdit1")),
            QApplication::palette().color(QPalette::Base));
  Type(form1(), "LabeledEdit1", "100");
  OpenDialog();
  Click(form2(), "BitBtn1");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit1"), "140");
  EXPECT_EQ(Background(Field(form1(), "LabeledEdit1")), QColor(166, 202, 240));
}

// Either diameter left empty gives the same notice, and the dialog stays open for a correction.
// The second round therefore presses the opening button while Form2 is already visible.
TEST_F(HeatTracing, MissingDiametersGiveTheNoticeAndChangeNothing) {
  for (const char* missing : {"pipe", "tracing"}) {
    SCOPED_TRACE(missing);
    Type(form1(), "LabeledEdit1", std::string(missing) == "pipe" ? "" : "57");
    OpenDialog();
    Type(form2(), "LabeledEdit7", std::string(missing) == "pipe" ? "25" : "");
    Click(form2(), "BitBtn1");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"notice: 请先输入直径数值"});
    EXPECT_TRUE(form2()->isVisible());
    EXPECT_EQ(TextOf(form1(), "LabeledEdit1"), std::string(missing) == "pipe" ? "" : "57");
    EXPECT_EQ(Background(Field(form1(), "LabeledEdit1")),
              QApplication::palette().color(QPalette::Base));
  }
}

// An empty gap is a conversion error, unlike an empty diameter, which gets the notice. Every case
// types all three fields, because the dialog stays open and still holds the previous case's texts.
TEST_F(HeatTracing, ABadNumberKeepsTheDiameterAndTheDialogOpen) {
  struct Case {
    const char *D, *d2, *gap, *error;
  } cases[] = {
      {"57", "25", "", "error: '' is not a valid floating point value."},
      {"57", "2x5", "15", "error: '2x5' is not a valid floating point value."},
      {"5 7", "25", "15", "error: '5 7' is not a valid floating point value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Type(form1(), "LabeledEdit1", c.D);
    OpenDialog();
    Type(form2(), "LabeledEdit7", c.d2);
    Type(form2(), "LabeledEdit8", c.gap);
    Click(form2(), "BitBtn1");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.error});
    EXPECT_EQ(TextOf(form1(), "LabeledEdit1"), c.D);
    EXPECT_EQ(Background(Field(form1(), "LabeledEdit1")),
              QApplication::palette().color(QPalette::Base));
    EXPECT_TRUE(form2()->isVisible());
  }
}

// Both ways out leave the pipe diameter alone, yet the 25 typed before Cancel is still there at
// the end: cancelling does not undo what was typed in the dialog.
TEST_F(HeatTracing, CancelAndEscHideTheDialogAndChangeNothing) {
  Type(form1(), "LabeledEdit1", "57");
  OpenDialog();
  Type(form2(), "LabeledEdit7", "25");
  EXPECT_EQ(Button(form2(), "BitBtn2")->text(), "Cancel");
  Click(form2(), "BitBtn2");
  EXPECT_FALSE(form2()->isVisible());
  OpenDialog();
  QTest::keyClick(Field(form2(), "LabeledEdit7"), Qt::Key_Escape);
  EXPECT_FALSE(form2()->isVisible());
  EXPECT_EQ(TextOf(form1(), "LabeledEdit1"), "57");
  EXPECT_EQ(TextOf(form2(), "LabeledEdit7"), "25");
}

TEST_F(HeatTracing, TheCheckedArrangementIsHighlighted) {
  OpenDialog();
  // Yellow on the classic desktop blue; the dialog's own is the system's button face.
  auto highlighted = [](QRadioButton* b) {
    return Background(b) == QColor(58, 110, 165) && TextColor(b) == QColor(255, 255, 0);
  };
  auto plain = [](QRadioButton* b) {
    return Background(b) == QApplication::palette().color(QPalette::Button) &&
           TextColor(b) == QColor(0, 0, 0);
  };
  EXPECT_TRUE(Radio("RadioButton1")->isChecked());
  EXPECT_TRUE(highlighted(Radio("RadioButton1")));
  EXPECT_TRUE(plain(Radio("RadioButton2")));
  Choose("RadioButton2");
  EXPECT_FALSE(Radio("RadioButton1")->isChecked());
  EXPECT_TRUE(highlighted(Radio("RadioButton2")));
  EXPECT_TRUE(plain(Radio("RadioButton1")));
  // Going back to the first button shows that losing the check restores the plain colours, and
  // that the highlight can be put on a second time.
  Choose("RadioButton1");
  EXPECT_TRUE(highlighted(Radio("RadioButton1")));
  EXPECT_TRUE(plain(Radio("RadioButton2")));
}

// The vessel page is the one shown at start, so no page change is needed. The thickness of 50 set
// here enters every nozzle figure, and the diameter and length matter once the vessel itself is
// calculated.
class Nozzles : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Type(form1(), "LabeledEdit7", "1000");
    Type(form1(), "LabeledEdit8", "3000");
    Type(form1(), "LabeledEdit9", "50");
  }
  void OpenDialog() {
    Click(form1(), "BitBtn8");
    ASSERT_TRUE(form3()->isVisible());
    ASSERT_EQ(form3()->windowHandle()->transientParent(), form1()->windowHandle());
  }
  void Add(const char* d, const char* h) {
    Type(form3(), "LabeledEdit1", d);
    Type(form3(), "LabeledEdit2", h);
    Click(form3(), "BitBtn1");
  }
  std::string Count() { return form3()->findChild<QLabel*>("Label1")->text().toStdString(); }
};

// With 50 mm of insulation the first area is π × (0.5 + 0.105) × (0.2 + 0.0525) = 0.4799, and the
// volume is π × 0.55165 × 0.25165 × 0.05165 = 0.02253. Item figures keep their full digits; totals
// are rounded to two and three decimals.
TEST_F(Nozzles, AddShowsEachItemAndRunningTotals) {
  OpenDialog();
  EXPECT_EQ(Count(), "0");
  struct Case {
    const char *d, *h, *S, *V, *count, *area, *volume;
  } cases[] = {
      {"500", "200", "0.479917547744011", "0.0225258275923763", "1", "0.48", "0.023"},
      {"100", "150", "0.130415365032146", "0.00496204661143645", "2", "0.61", "0.028"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.d) + "x" + c.h);
    Add(c.d, c.h);
    EXPECT_EQ(TextOf(form3(), "LabeledEdit3"), c.S);
    EXPECT_EQ(TextOf(form3(), "LabeledEdit4"), c.V);
    EXPECT_EQ(Count(), c.count);
    EXPECT_EQ(TextOf(form3(), "LabeledEdit5"), c.area);
    // The second volume shows that an item is added to the total as already rounded: 0.023 +
    // 0.00496 = 0.02796 gives 0.028, whereas the unrounded sum 0.02749 would give 0.027.
    EXPECT_EQ(TextOf(form3(), "LabeledEdit6"), c.volume);
  }
  EXPECT_TRUE(TakeMessages().empty());
}

// Each item's figures on money green, the running totals on the desktop
// blue, both in black, and the count on the tooltip colour.
TEST_F(Nozzles, ItsFieldsHaveTheirColours) {
  OpenDialog();
  for (const char* name : {"LabeledEdit3", "LabeledEdit4"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Field(form3(), name)->isReadOnly());
    EXPECT_EQ(Background(Field(form3(), name)), QColor(192, 220, 192));
    EXPECT_EQ(TextColor(Field(form3(), name)), QColor(0, 0, 0));
  }
  for (const char* name : {"LabeledEdit5", "LabeledEdit6"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Field(form3(), name)->isReadOnly());
    EXPECT_EQ(Background(Field(form3(), name)), QColor(58, 110, 165));
    EXPECT_EQ(TextColor(Field(form3(), name)), QColor(0, 0, 0));
  }
  EXPECT_EQ(Background(form3()->findChild<QLabel*>("Label1")),
            QApplication::palette().color(QPalette::ToolTipBase));
}

// Form3 disables the main window while it is open, unlike Form2. Exit passes on the totals,
// empties the item fields and sets the totals back to 0, so the next batch starts afresh.
TEST_F(Nozzles, ExitHandsTheTotalsToTheVessel) {
  OpenDialog();
  EXPECT_FALSE(form1()->isEnabled());
  EXPECT_TRUE(form3()->isEnabled());
  Add("500", "200");
  Add("100", "150");
  Click(form3(), "BitBtn2");
  EXPECT_FALSE(form3()->isVisible());
  EXPECT_TRUE(form1()->isEnabled());
  EXPECT_EQ(TextOf(form1(), "Edit1"), "0.61");
  EXPECT_EQ(TextOf(form1(), "Edit2"), "0.028");
  for (const char* name : {"LabeledEdit1", "LabeledEdit2", "LabeledEdit3", "LabeledEdit4"}) {
    EXPECT_EQ(TextOf(form3(), name), "") << name;
  }
  EXPECT_EQ(TextOf(form3(), "LabeledEdit5"), "0");
  EXPECT_EQ(TextOf(form3(), "LabeledEdit6"), "0");

  // The nozzles join the insulated surface and the volume but not the bare surface: 12.03 + 0.61 =
  // 12.64 and 0.58 + 0.028 = 0.608, shown as 0.61, while 10.68 is the figure without nozzles.
  Click(form1(), "BitBtn5");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit11"), "10.68");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit12"), "12.64");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit13"), "0.61");

  // A second batch replaces the first in the vessel's boxes.
  OpenDialog();
  EXPECT_EQ(Count(), "0");
  Add("500", "200");
  // Esc works as Exit in this dialog and hands the totals over, whereas in the heat tracing dialog
  // it cancels.
  QTest::keyClick(Field(form3(), "LabeledEdit1"), Qt::Key_Escape);
  EXPECT_FALSE(form3()->isVisible());
  EXPECT_TRUE(form1()->isEnabled());
  EXPECT_EQ(TextOf(form1(), "Edit1"), "0.48");
  EXPECT_EQ(TextOf(form1(), "Edit2"), "0.023");
}

// Closing by the title bar neither passes on nor resets the totals. Opening again sets the count
// to 0 but goes on from the old total, so one counted item stands beside 0.48 + 0.13 = 0.61.
TEST_F(Nozzles, TheTitleBarKeepsTheTotalsWithoutHandingThemOver) {
  OpenDialog();
  Add("500", "200");
  form3()->close();
  EXPECT_TRUE(form1()->isEnabled());
  EXPECT_EQ(TextOf(form1(), "Edit1"), "0");
  OpenDialog();
  EXPECT_EQ(Count(), "0");
  Add("100", "150");
  EXPECT_EQ(Count(), "1");
  EXPECT_EQ(TextOf(form3(), "LabeledEdit5"), "0.61");
}

// A failed Add must leave both the count and the totals as they were. The good Add at the end
// proves it: 0.48 + 0.13 = 0.61, with nothing left in from the three failures.
TEST_F(Nozzles, AFailedAddIsNotCounted) {
  OpenDialog();
  Add("500", "200");
  Add("", "200");
  Add("5OO", "200");
  Add("1E12", "1E12");  // the total no longer fits the rounding
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{
                                "error: '' is not a valid floating point value.",
                                "error: '5OO' is not a valid floating point value.",
                                "error: Invalid floating point operation.",
                            }));
  EXPECT_EQ(Count(), "1");
  EXPECT_EQ(TextOf(form3(), "LabeledEdit5"), "0.48");
  EXPECT_EQ(TextOf(form3(), "LabeledEdit6"), "0.023");
  Add("100", "150");
  EXPECT_EQ(Count(), "2");
  EXPECT_EQ(TextOf(form3(), "LabeledEdit5"), "0.61");
}

// A thickness of 0 leaves π × 0.5 × 0.2 = 0.314159265358979 for the area and no volume.
TEST_F(Nozzles, WithNoInsulationOnlyTheBareOpeningCounts) {
  Type(form1(), "LabeledEdit9", "0");
  OpenDialog();
  Add("500", "200");
  EXPECT_EQ(TextOf(form3(), "LabeledEdit3"), "0.314159265358979");
  EXPECT_EQ(TextOf(form3(), "LabeledEdit4"), "0");
}

// The vessel page's Clear empties the thickness, so the '' in the message is that field on the
// main window; both fields typed in the dialog are valid.
TEST_F(Nozzles, AnEmptyVesselThicknessFailsTheAdd) {
  Click(form1(), "BitBtn6");
  OpenDialog();
  Add("500", "200");
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"error: '' is not a valid floating point value."});
  EXPECT_EQ(Count(), "0");
}

}  // namespace

namespace {

// Finds a window by object name, or gives nullptr. It only looks through the existing windows, so
// it can inspect a dialog without asking the application for it.
QWidget* TopLevel(const char* name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == name) return window;
  }
  return nullptr;
}

// The dialogs cost the start-up nothing but their windows; once used they are
// as the start-up would have left them.
TEST(DialogsAtStartUp, AreMadeOnFirstUseWithTheirStartingTexts) {
  // Declared before the application so that it is destroyed after it and can record messages for
  // the application's whole life.
  RecordingQuestions messages;
  const QFont applicationFont = QApplication::font();
  tarvalin::Application app;
  app.ShowMainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(app.Form1()));
  EXPECT_EQ(QApplication::font(), applicationFont);
  for (const char* name : {"Form2", "Form3"}) {
    SCOPED_TRACE(name);
    QWidget* dialog = TopLevel(name);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->findChildren<QWidget*>().isEmpty());
  }

  // Shown by its button: Form2 as created, with the gap's default.
  auto* pages = app.Form1()->findChild<QTabWidget*>("PageControl1");
  pages->setCurrentIndex(0);
  QTest::mouseClick(app.Form1()->findChild<QPushButton*>("BitBtn4"), Qt::LeftButton);
  QWidget* form2 = TopLevel("Form2");
  ASSERT_TRUE(form2->isVisible());
  EXPECT_EQ(form2->findChild<QLineEdit*>("LabeledEdit8")->text(), "15");
  EXPECT_EQ(form2->findChild<QLineEdit*>("LabeledEdit7")->geometry(), QRect(48, 120, 81, 24));

  // Form3 after the vessel page's reset, before and after being shown.
  EXPECT_TRUE(TopLevel("Form3")->findChildren<QWidget*>().isEmpty());
  // Showing the vessel page resets the nozzle totals, and that reset has to hold for a dialog
  // whose button was never pressed.
  pages->setCurrentIndex(1);
  tarvalin::TForm3* form3 = app.Form3();
  EXPECT_EQ(form3->LabeledEdit5->text(), "0");
  EXPECT_EQ(form3->LabeledEdit6->text(), "0");
  EXPECT_TRUE(messages.said.empty());
}

}  // namespace
