#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "support/ModalWatchdog.h"

// The one main of every window test: offscreen, in folders of its own, with
// a watchdog for modal dialogs.
namespace {

// How long a modal dialog may wait for an answer during a test before it
// counts as forgotten: far beyond any a test gives itself.
int PatienceMs() {
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue("TARVALIN_MODAL_PATIENCE_MS", &ok);
  return ok && ms > 0 ? ms : 10000;
}

QString Named(const QWidget* modal) {
  return QStringLiteral("%1 “%2”").arg(modal->metaObject()->className(), modal->windowTitle());
}

void CloseModal(QWidget* modal) {
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    // Ends its exec() too; a message box ignores a close without an escape button.
    dialog->done(QDialog::Rejected);
  } else {
    modal->close();
  }
  modal->hide();
}

// Looks for a modal dialog while a test runs and when it ends. During the
// test one waiting past the patience is closed and the test fails, so its
// exec() returns; one still open at the end fails it too. Left alone during
// the test: a dialog the test works through the seam, and a progress dialog,
// which the work it shows closes.
class ModalWatchdog : public testing::EmptyTestEventListener {
 public:
  ModalWatchdog() : patience_(PatienceMs()) {
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
  }

  void OnTestStart(const testing::TestInfo&) override {
    seen_ = nullptr;
    timer_.start();
  }

  void OnTestEnd(const testing::TestInfo&) override {
    timer_.stop();
    for (int i = 0; i < 10; ++i) {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) break;
      ADD_FAILURE() << "a modal " << Named(modal).toStdString() << " was left open";
      CloseModal(modal);
    }
  }

 private:
  void Look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->property(support::kWorkedByTest).toBool() ||
        qobject_cast<QProgressDialog*>(modal) != nullptr) {
      seen_ = nullptr;
      return;
    }
    if (modal != seen_) {
      seen_ = modal;
      since_.setRemainingTime(patience_);
      return;
    }
    if (!since_.hasExpired()) return;
    ADD_FAILURE() << "a modal " << Named(modal).toStdString() << " waited " << patience_
                  << " ms for an answer no test gave; closed";
    seen_ = nullptr;
    CloseModal(modal);
  }

  const int patience_;
  QTimer timer_;
  QPointer<QWidget> seen_;
  QDeadlineTimer since_;
};

}  // namespace

int main(int argc, char** argv) {
  // Also when CTest lists the tests at build time, where no display exists,
  // and under Wine, which passes no QT_ variable to a program.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings, recent files, recovery copies and the one calculator of a
  // session live in a folder of this run's own, or of the test process that
  // started this one.
  QTemporaryDir home;
  if (qEnvironmentVariableIsEmpty("TARVALIN_TEST_HOME")) {
    qputenv("TARVALIN_TEST_HOME", home.path().toLocal8Bit());
  }
  const QString dir = qEnvironmentVariable("TARVALIN_TEST_HOME");
  qputenv("XDG_DATA_HOME", (dir + "/data").toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (dir + "/config").toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
  // Where Windows has no XDG folders.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir + "/config");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  // Appended last, so told of a test's end before the printer reports it.
  testing::UnitTest::GetInstance()->listeners().Append(new ModalWatchdog);
  return RUN_ALL_TESTS();
}
