#include <QMessageBox>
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
  RecordingSink messages;
  tarvalin::SetMessageSink(&messages);
  int steps = 0;
  tarvalin::RunHandler([&] {
    ++steps;
    throw std::runtime_error("Invalid floating point operation");
    ++steps;
  });
  tarvalin::RunHandler([&] { ++steps; });
  tarvalin::SetMessageSink(nullptr);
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
  EXPECT_EQ(title, "windows_tests");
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

TEST(StockButtons, CloseClosesItsWindowAndCancelAnswersEsc) {
  QWidget window;
  int cancelled = 0;
  QPushButton* close = tarvalin::MakeCloseButton(&window, "Close", "x", {0, 0, 50, 20});
  QPushButton* cancel = tarvalin::MakeCancelButton(&window, "Cancel", "Cancel", {0, 30, 50, 20});
  QObject::connect(cancel, &QPushButton::clicked, &window, [&] { ++cancelled; });
  auto* edit = new QLineEdit(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_FALSE(close->icon().isNull());
  EXPECT_FALSE(cancel->icon().isNull());

  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(cancelled, 1);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(cancelled, 1);
}

}  // namespace
