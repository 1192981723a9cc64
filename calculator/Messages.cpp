#include "calculator/Messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

namespace tarvalin {

QString TitleFromExecutable(const QString& path) {
  QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.indexOf('.');
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
  static const QString title = TitleFromExecutable(QCoreApplication::applicationFilePath());
  return title;
}

namespace {

// Qt sizes a message box to its text and a plain-font title; a short notice
// then leaves the window manager too little title bar for the caption. Room
// for the caption in bold beside the window icon and three title-bar buttons,
// each taken as two lines of the title font square.
int TitleBarWidth(const QMessageBox& box) {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int button = 2 * metrics.height();
  return metrics.horizontalAdvance(box.windowTitle()) + 4 * button + metrics.height();
}

class MessageBoxes : public MessageSink {
 public:
  void Notice(const QString& text) override { Show(QMessageBox::NoIcon, text); }
  void Error(const QString& text) override { Show(QMessageBox::Critical, text); }

 private:
  static void Show(QMessageBox::Icon icon, const QString& text) {
    // No parent: the box centres on the screen.
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText("OK");
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
      grid->addItem(new QSpacerItem(TitleBarWidth(box), 0, QSizePolicy::Minimum), grid->rowCount(),
                    0, 1, grid->columnCount());
    }
    box.exec();
  }
};

MessageSink* installedSink = nullptr;

MessageSink& Sink() {
  static MessageBoxes boxes;
  return installedSink != nullptr ? *installedSink : boxes;
}

}  // namespace

void SetMessageSink(MessageSink* sink) {
  installedSink = sink;
}

void ShowNotice(const QString& text) {
  Sink().Notice(text);
}

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QChar('.')) return message + '.';
  return message;
}

void RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    Sink().Error(ErrorBoxText(QString::fromUtf8(error.what())));
  }
}

}  // namespace tarvalin
