/*
 * Starts a fresh application for each test and drives its windows with simulated mouse and key
 * events. Widgets are looked up by object name under one of the three forms, so a test passes the
 * form and the name together. Recorded messages pile up in the fixture until a test takes them.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "calculator/Toolkit.h"
#include "calculator/Unit1c.h"
#include "calculator/Unit2d.h"
#include "calculator/Unit3d.h"
#include "tests/support/RecordingQuestions.h"

// The real start-up, offscreen, driven through the windows' public surface.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<tarvalin::Application>();
    app->ShowMainWindow();
    // A fatal failure here makes gtest skip the test body; TearDown still runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1()));
  }
  void TearDown() override { app.reset(); }

  QWidget* form1() const { return app->Form1(); }
  QWidget* form2() const { return app->Form2(); }
  QWidget* form3() const { return app->Form3(); }

  static QLineEdit* Field(QWidget* window, const char* name) {
    auto* field = window->findChild<QLineEdit*>(name);
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void.
    EXPECT_NE(field, nullptr) << name;
    return field;
  }
  static QPushButton* Button(QWidget* window, const char* name) {
    auto* button = window->findChild<QPushButton*>(name);
    EXPECT_NE(button, nullptr) << name;
    return button;
  }
  static std::string TextOf(QWidget* window, const char* name) {
    return Field(window, name)->text().toStdString();
  }

  // Replaces a field's text as a user would: select all, then type.
  static void Type(QWidget* window, const char* name, const std::string& text) {
    QLineEdit* field = Field(window, name);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Deleting separately means that typing "" leaves the field empty, since keyClicks then sends
    // no key at all.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, QString::fromStdString(text));
  }

  static void Click(QWidget* window, const char* name) {
    QPushButton* button = Button(window, name);
    // A button on a tab page that is not current is not visible, so ShowPage has to come first.
    ASSERT_TRUE(button->isVisible()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  void ShowPage(int index) {
    auto* pages = form1()->findChild<QTabWidget*>("PageControl1");
    QTabBar* bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(pages->currentIndex(), index);
  }
  void ShowPipePage() { ShowPage(0); }
  void ShowVesselPage() { ShowPage(1); }

  // Empties the record as it reads, so a second call returns just what was said since the first.
  std::vector<std::string> TakeMessages() { return std::exchange(messages.said, {}); }

  // Exists before SetUp builds the application and outlives its reset in TearDown.
  RecordingQuestions messages;
  std::unique_ptr<tarvalin::Application> app;
};
