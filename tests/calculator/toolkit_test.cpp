#include <QMessageBox>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <stdexcept>

#include "WindowTest.h"

namespace {

using tarvalin::ErrorBoxText;
using tarvalin::TitleFromExecutable;

TEST(ApplicationTitle, FromTheExecutableName) {
  struct Case {
    const char* path;
    const char* title;
  } cases[] = {
      {"/usr/bin/tarvalin", "tarvalin"},
      {"C:/Tools/TARVALIN.EXE", "Tarvalin"},
      {"/opt/x/Tarvalin.v2.bin", "Tarvalin"},
      {"./pIPEcalc", "pipecalc"},
      {"/opt/.hidden", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(TitleFromExecutable(c.path).toStdString(), c.title);
  }
}

TEST(ErrorBox, AppendsAFullStopAfterLettersAndDigits) {
  struct Case {
    const char* message;
    const char* shown;
  } cases[] = {
      {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
      {"Floating point overflow", "Floating point overflow."},
      {"code 42", "code 42."},
      {"already.", "already."},
      {"(closed)", "(closed)"},
      {"x-", "x-"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorBoxText(c.message).toStdString(), c.shown);
  }
}

TEST(ErrorBox, AnErrorEndsTheHandlerAndTheProgramCarriesOn) {
  RecordingQuestions messages;
  int steps = 0;
  tarvalin::RunHandler([&] {
    ++steps;
    throw std::runtime_error("Invalid floating point operation");
    ++steps;
  });
  tarvalin::RunHandler([&] { ++steps; });
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(messages.said, std::vector<std::string>{"error: Invalid floating point operation."});
}

// The real boxes: modal, titled with the application title, one OK button.
TEST(MessageBoxes, NoticeAndErrorAreModalWithOneOkButton) {
  struct Seen {
    QString title, text, buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool modal = false;
  };
  auto pressOkWhenShown = [](Seen& seen) {
    QTimer::singleShot(0, [&seen] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen = {box->windowTitle(), box->text(), {}, box->icon(), box->isModal()};
      for (QAbstractButton* b : box->buttons()) seen.buttons += b->text() + ";";
      box->button(QMessageBox::Ok)->click();
    });
  };
  Seen notice, error;
  pressOkWhenShown(notice);
  tarvalin::ShowNotice(QStringLiteral("请输入数值"));
  pressOkWhenShown(error);
  tarvalin::RunHandler([] { throw std::runtime_error("Floating point overflow"); });

  const QString title = tarvalin::ApplicationTitle();
  EXPECT_EQ(title, "calculator_tests");
  EXPECT_EQ(notice.title, title);
  EXPECT_EQ(notice.text, QStringLiteral("请输入数值"));
  EXPECT_EQ(notice.icon, QMessageBox::NoIcon);
  EXPECT_EQ(notice.buttons, "OK;");
  EXPECT_TRUE(notice.modal);
  EXPECT_EQ(error.title, title);
  EXPECT_EQ(error.text, "Floating point overflow.");
  EXPECT_EQ(error.icon, QMessageBox::Critical);
  EXPECT_EQ(error.buttons, "OK;");
}

// A title bar as Qt models one: the icon on the left, three buttons on the
// right, the caption in bold between them.
int TitleRoom(const QMessageBox* box) {
  QStyleOptionTitleBar bar;
  bar.initFrom(box);
  bar.text = box->windowTitle();
  bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
  bar.rect = QRect(0, 0, box->width(), box->style()->pixelMetric(QStyle::PM_TitleBarHeight));
  return box->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel).width();
}

TEST(MessageBoxes, ShowTheirTitleAndTextWhole) {
  const QString texts[] = {QStringLiteral("请输入数值"), QStringLiteral("请先输入直径数值"),
                           "'0.000000000000000000000000000001E4932x' is not a valid floating "
                           "point value."};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen = true;
      QFont bold = box->font();
      bold.setBold(true);
      EXPECT_GE(TitleRoom(box), QFontMetrics(bold).horizontalAdvance(box->windowTitle()));
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      ASSERT_NE(label, nullptr);
      EXPECT_TRUE(box->rect().contains(label->geometry()));
      EXPECT_GE(label->width(), label->minimumSizeHint().width());
      EXPECT_GE(label->height(), label->heightForWidth(label->width()));
      box->button(QMessageBox::Ok)->click();
    });
    tarvalin::ShowNotice(text);
    EXPECT_TRUE(seen);
  }
}

TEST(Placement, AWindowIsMovedInsideTheScreenNeverShrunk) {
  struct Case {
    const char* name;
    QRect frame, available;
    QPoint at;
  } cases[] = {
      {"fits where designed", {205, 107, 473, 466}, {0, 0, 1024, 768}, {205, 107}},
      // A 1280 x 1024 screen at scale factor 2 offers 640 x 512.
      {"scale factor 2", {205, 107, 473, 466}, {0, 0, 640, 512}, {167, 46}},
      {"panel at the top", {205, 10, 473, 466}, {0, 32, 1024, 736}, {205, 32}},
      {"second screen to the right", {205, 107, 473, 466}, {1920, 0, 1280, 1024}, {1920, 107}},
      {"screen to the left", {-100, 700, 473, 466}, {-1280, 0, 1280, 1024}, {-473, 558}},
      {"larger than the screen", {205, 107, 473, 466}, {0, 24, 400, 300}, {0, 24}},
      {"exactly the screen", {0, 0, 640, 512}, {0, 0, 640, 512}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tarvalin::PlaceInside(c.frame, c.available), c.at);
  }
}

TEST(StockButtons, CloseClosesItsWindowAndCancelAnswersEsc) {
  QWidget window;
  int cancelled = 0;
  QPushButton* close = tarvalin::MakeCloseButton(&window, "Close", "x", {0, 0, 50, 20});
  QPushButton* cancel = tarvalin::MakeCancelButton(&window, "Cancel", "Cancel", {0, 30, 50, 20});
  QObject::connect(cancel, &QPushButton::clicked, &window, [&] { ++cancelled; });
  auto* edit = new QLineEdit(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (QPushButton* button : {close, cancel}) {
    EXPECT_FALSE(button->icon().pixmap(16).isNull());
    EXPECT_FALSE(button->icon().pixmap(32).isNull());
  }

  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(cancelled, 1);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(cancelled, 1);
}

}  // namespace
