#include "windows/Toolkit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QStyle>

namespace tarvalin {

namespace {
// What a sizeable window frame with its caption adds to the client area.
const QSize kFrame{8, 33};
}  // namespace

namespace colors {
QColor ButtonFace() {
  return QApplication::palette().color(QPalette::Button);
}
QColor WindowBackground() {
  return QApplication::palette().color(QPalette::Base);
}
QColor TooltipBackground() {
  return QApplication::palette().color(QPalette::ToolTipBase);
}
}  // namespace colors

QFont SansSerifFont(int pixelHeight) {
  QFont font;
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans", "AR PL UKai CN"});
  font.setPixelSize(pixelHeight);
  return font;
}

QFont KaiFont(int pixelHeight) {
  QFont font;
  // fontconfig knows no KaiTi alias, so the Linux Kai face is named as well.
  font.setFamilies({"楷体_GB2312", "KaiTi_GB2312", "KaiTi", "AR PL UKai CN", "AR PL UKai TW"});
  font.setPixelSize(pixelHeight);
  return font;
}

namespace {

// Esc anywhere in the window presses its cancel button, as a dialog's Esc
// would; key events that the focused control does not take reach the window.
class EscapePresses : public QObject {
 public:
  explicit EscapePresses(QPushButton* button) : QObject(button), button_(button) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && button_->isEnabled()) {
      button_->click();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPushButton* button_;
};

}  // namespace

void SetBackground(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(widget->backgroundRole(), color);
  widget->setPalette(palette);
  // Edits paint their own box; other controls fill their background only when asked.
  if (!qobject_cast<QLineEdit*>(widget)) widget->setAutoFillBackground(true);
}

void SetTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(widget->foregroundRole(), color);
  // Styles draw the captions of buttons and labels in the window text colour.
  palette.setColor(QPalette::WindowText, color);
  widget->setPalette(palette);
}

QColor Background(const QWidget* widget) {
  return widget->palette().color(widget->backgroundRole());
}
QColor TextColor(const QWidget* widget) {
  return widget->palette().color(widget->foregroundRole());
}

std::string Text(const QLineEdit* edit) {
  return edit->text().toStdString();
}
void SetText(QLineEdit* edit, const std::string& text) {
  edit->setText(QString::fromStdString(text));
  // Show a long number from its first digit, not scrolled to its end.
  edit->setCursorPosition(0);
}

LabeledEdit::LabeledEdit(QWidget* parent, const char* name, const QString& caption, QRect geometry)
    : QLineEdit(parent), label_(new QLabel(caption, parent)) {
  setObjectName(name);
  setGeometry(geometry);
  label_->setObjectName(QString::fromLatin1(name) + "Label");
  label_->setBuddy(this);
  label_->adjustSize();
  label_->move(geometry.x(), geometry.y() - label_->height() - 3);
}

void LabeledEdit::MakeOutput(const QColor& background, const QColor& text) {
  setReadOnly(true);
  SetBackground(this, background);
  SetTextColor(this, text);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  return button;
}

QPushButton* MakeCloseButton(QWidget* parent, const char* name, const QString& caption,
                             QRect geometry) {
  QPushButton* button = MakeButton(parent, name, caption, geometry);
  button->setIcon(button->style()->standardIcon(QStyle::SP_DialogCloseButton));
  QObject::connect(button, &QPushButton::clicked, button, [button] { button->window()->close(); });
  return button;
}

QPushButton* MakeCancelButton(QWidget* parent, const char* name, const QString& caption,
                              QRect geometry) {
  QPushButton* button = MakeButton(parent, name, caption, geometry);
  button->setIcon(button->style()->standardIcon(QStyle::SP_DialogCancelButton));
  button->window()->installEventFilter(new EscapePresses(button));
  return button;
}

void SetUpWindow(QWidget* window, const char* name, const QString& caption, const QFont& font,
                 QRect outer) {
  window->setObjectName(name);
  window->setWindowTitle(caption);
  window->setFont(font);
  // Qt places the frame but sizes the client area: take off a sizeable
  // frame's borders and caption.
  window->move(outer.topLeft());
  window->resize(outer.width() - kFrame.width(), outer.height() - kFrame.height());
}

void ChainTabOrder(std::initializer_list<QWidget*> widgets) {
  QWidget* previous = nullptr;
  for (QWidget* widget : widgets) {
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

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

class MessageBoxes : public MessageSink {
 public:
  void Notice(const QString& text) override { Show(QMessageBox::NoIcon, text); }
  void Error(const QString& text) override { Show(QMessageBox::Critical, text); }

 private:
  static void Show(QMessageBox::Icon icon, const QString& text) {
    // No parent: the box centres on the screen.
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText("OK");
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
