#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <algorithm>
#include <functional>

#include "WindowTest.h"

// The windows tried as a new user would, with the habits other desktop
// programs have taught them.
namespace {

using DesktopConventions = WindowTest;

// The ways a text reaches a field from the clipboard or another program.
struct PasteRoute {
  const char* name;
  std::function<void(QLineEdit*, const QString&)> paste;
};

void PressToPaste(QLineEdit* field, const QString& text, const QKeySequence& keys) {
  QGuiApplication::clipboard()->setText(text);
  QTest::keySequence(field, keys);
}

const PasteRoute kPasteRoutes[] = {
    {"Ctrl+V", [](QLineEdit* f, const QString& t) { PressToPaste(f, t, QKeySequence::Paste); }},
    {"Shift+Insert",
     [](QLineEdit* f, const QString& t) { PressToPaste(f, t, QKeySequence("Shift+Insert")); }},
    {"context menu",
     [](QLineEdit* f, const QString& t) {
       QGuiApplication::clipboard()->setText(t);
       QContextMenuEvent click(QContextMenuEvent::Mouse, {5, 5}, f->mapToGlobal(QPoint(5, 5)));
       QApplication::sendEvent(f, &click);
       auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
       ASSERT_NE(menu, nullptr);
       const QList<QAction*> actions = menu->actions();
       auto paste = std::find_if(actions.begin(), actions.end(),
                                 [](QAction* a) { return a->text().startsWith("&Paste"); });
       ASSERT_NE(paste, actions.end());
       (*paste)->trigger();
       menu->close();
     }},
    {"drop",
     [](QLineEdit* f, const QString& t) {
       QMimeData data;
       data.setText(t);
       const QPoint end(f->width() - 2, f->height() / 2);
       QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
       QApplication::sendEvent(f, &enter);
       QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
       QApplication::sendEvent(f, &drop);
       EXPECT_TRUE(drop.isAccepted());
     }},
};

TEST_F(DesktopConventions, APastedSpreadsheetCellLosesItsLineBreakAndSpaces) {
  const char* clipboards[] = {"57\r\n", "57\n", "57\t", "  57 \r\n", "\t57\t\r\n"};
  ShowPipePage();
  for (const PasteRoute& route : kPasteRoutes) {
    for (const char* clipboard : clipboards) {
      SCOPED_TRACE(std::string(route.name) + " of " +
                   QString(clipboard).toUtf8().toPercentEncoding().toStdString());
      Type(form1(), "LabeledEdit1", "");
      route.paste(Field(form1(), "LabeledEdit1"), clipboard);
      EXPECT_EQ(TextOf(form1(), "LabeledEdit1"), "57");
    }
  }
  // Pasted after typed digits, and then calculated with.
  Type(form1(), "LabeledEdit2", "1");
  kPasteRoutes[0].paste(Field(form1(), "LabeledEdit2"), "00\r\n");
  Type(form1(), "LabeledEdit3", "40");
  Click(form1(), "BitBtn1");
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(TextOf(form1(), "LabeledEdit5"), "46.87");
}

TEST_F(DesktopConventions, PastingWorksInTheDialogsAndLeavesTypedSpaces) {
  Click(form1(), "BitBtn8");
  kPasteRoutes[0].paste(Field(form3(), "LabeledEdit1"), "500\r\n");
  EXPECT_EQ(TextOf(form3(), "LabeledEdit1"), "500");
  Click(form3(), "BitBtn2");
  ShowPipePage();
  Click(form1(), "BitBtn4");
  Type(form2(), "LabeledEdit7", "");
  kPasteRoutes[0].paste(Field(form2(), "LabeledEdit7"), "25\n");
  EXPECT_EQ(TextOf(form2(), "LabeledEdit7"), "25");
  // Typed text is the user's own: spaces stay, as the number rules expect.
  Type(form2(), "LabeledEdit8", " 15 ");
  EXPECT_EQ(TextOf(form2(), "LabeledEdit8"), " 15 ");
  // A paste never changes a read-only field.
  kPasteRoutes[0].paste(Field(form1(), "LabeledEdit4"), "1\r\n");
  EXPECT_EQ(TextOf(form1(), "LabeledEdit4"), "");
}

TEST_F(DesktopConventions, TheMainWindowStaysWhileTheNozzleDialogHoldsIt) {
  Click(form1(), "BitBtn8");
  ASSERT_FALSE(form1()->isEnabled());
  // The title bar's close and the window manager's reach the native window.
  QCloseEvent fromTitleBar;
  QApplication::sendEvent(form1()->windowHandle(), &fromTitleBar);
  EXPECT_FALSE(fromTitleBar.isAccepted());
  EXPECT_FALSE(form1()->windowHandle()->close());
  EXPECT_FALSE(form1()->close());
  EXPECT_TRUE(form1()->isVisible());
  EXPECT_TRUE(form3()->isVisible());
  // Once the dialog is closed, the window closes as before.
  Click(form3(), "BitBtn2");
  EXPECT_TRUE(form1()->close());
  EXPECT_FALSE(form1()->isVisible());
}

TEST_F(DesktopConventions, EnterPressesTheFocusedButton) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
    // Heat tracing: Tab from the last field comes round to 加入.
    ShowPipePage();
    Type(form1(), "LabeledEdit1", "57");
    Click(form1(), "BitBtn4");
    Type(form2(), "LabeledEdit7", "25");
    Field(form2(), "LabeledEdit8")->setFocus();
    QTest::keyClick(Field(form2(), "LabeledEdit8"), Qt::Key_Tab);
    ASSERT_EQ(form2()->focusWidget(), Button(form2(), "BitBtn1"));
    QTest::keyClick(form2()->focusWidget(), key);
    EXPECT_EQ(TextOf(form1(), "LabeledEdit1"), "97");
    EXPECT_FALSE(form2()->isVisible());

    // The pipe page's Calculate.
    Type(form1(), "LabeledEdit2", "10");
    Type(form1(), "LabeledEdit3", "50");
    Field(form1(), "LabeledEdit6")->setFocus();
    QTest::keyClick(Field(form1(), "LabeledEdit6"), Qt::Key_Tab);
    ASSERT_EQ(form1()->focusWidget(), Button(form1(), "BitBtn1"));
    QTest::keyClick(form1()->focusWidget(), key);
    EXPECT_EQ(TextOf(form1(), "LabeledEdit4"), "1.79");  // painted on 57 mm: π × 10 × 0.057

    // The nozzle dialog's Add, then its Exit.
    ShowVesselPage();
    Type(form1(), "LabeledEdit9", "50");
    Click(form1(), "BitBtn8");
    Type(form3(), "LabeledEdit1", "500");
    Type(form3(), "LabeledEdit2", "200");
    Button(form3(), "BitBtn1")->setFocus();
    QTest::keyClick(Button(form3(), "BitBtn1"), key);
    EXPECT_EQ(TextOf(form3(), "LabeledEdit5"), "0.48");
    Button(form3(), "BitBtn2")->setFocus();
    QTest::keyClick(Button(form3(), "BitBtn2"), key);
    EXPECT_FALSE(form3()->isVisible());
    EXPECT_EQ(TextOf(form1(), "Edit1"), "0.48");
  }
  EXPECT_TRUE(TakeMessages().empty());
  // Space still presses a button, and Enter in a field presses nothing.
  Type(form1(), "LabeledEdit7", "1000");
  QTest::keyClick(Field(form1(), "LabeledEdit7"), Qt::Key_Return);
  EXPECT_EQ(TextOf(form1(), "LabeledEdit11"), "");
  Type(form1(), "LabeledEdit8", "3000");
  Button(form1(), "BitBtn5")->setFocus();
  QTest::keyClick(Button(form1(), "BitBtn5"), Qt::Key_Space);
  EXPECT_EQ(TextOf(form1(), "LabeledEdit11"), "10.68");
}

// Tab visits a page's controls as numbered, then the page tabs, and comes
// round to the first control; the other page's controls are never reached.
TEST_F(DesktopConventions, TabGoesRoundEachPageInItsOrder) {
  const struct {
    int page;
    std::vector<std::string> order;
  } pages[] = {
      {0,
       {"LabeledEdit1", "LabeledEdit2", "LabeledEdit3", "LabeledEdit4", "LabeledEdit5",
        "LabeledEdit6", "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn10", "BitBtn9"}},
      {1,
       {"LabeledEdit7", "LabeledEdit8", "LabeledEdit9", "LabeledEdit10", "LabeledEdit11",
        "LabeledEdit12", "LabeledEdit13", "BitBtn5", "BitBtn6", "BitBtn7", "BitBtn8", "Edit1",
        "Edit2", "BitBtn12", "BitBtn11"}},
  };
  auto* tabs = form1()->findChild<QTabWidget*>("PageControl1")->tabBar();
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    ShowPage(p.page);
    form1()->findChild<QWidget*>(QString::fromStdString(p.order.front()))->setFocus();
    for (size_t i = 1; i <= p.order.size() + 1; ++i) {
      QTest::keyClick(form1()->focusWidget(), Qt::Key_Tab);
      if (i == p.order.size()) {
        EXPECT_EQ(form1()->focusWidget(), tabs);
      } else {
        EXPECT_EQ(form1()->focusWidget()->objectName().toStdString(),
                  p.order[i % (p.order.size() + 1)]);
      }
    }
  }
}

TEST_F(DesktopConventions, EveryWindowOpensInsideTheScreen) {
  for (QWidget* window : {form1(), form2(), form3()}) {
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));
  }
  // A window designed beyond the screen's corner is moved in, not shrunk.
  QWidget window;
  const QRect screen = window.screen()->availableGeometry();
  tarvalin::SetUpWindow(&window, "Far", "Far", tarvalin::SansSerifFont(11),
                        {screen.right() - 100, screen.bottom() - 50, 473, 466});
  EXPECT_EQ(window.size(), QSize(465, 433));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(screen.contains(window.frameGeometry()));
}

}  // namespace
