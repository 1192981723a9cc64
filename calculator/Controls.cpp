#include "calculator/Controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <vector>

#include "calculator/Toolkit.h"

namespace tarvalin {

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

// The stock glyphs as Qt draws them itself. Asking the style instead first
// looks them up in the desktop's icon theme, which parses the theme's index
// and costs the start-up more than the rest of the main window's buttons.
QIcon StockGlyph(QWidget* button, const char* name, QStyle::StandardPixmap fallback) {
  const QString path =
      QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-%1-%2.png");
  QIcon glyph;
  for (const int size : {16, 32}) {
    const QPixmap pixmap = ResourcePng(path.arg(QLatin1String(name), QString::number(size)));
    if (pixmap.isNull()) return button->style()->standardIcon(fallback);
    glyph.addPixmap(pixmap);
  }
  return glyph;
}

// The size adjustSize() gives a caption of one plain line without a frame,
// margin or indent, from one measurement: QLabel's size hint lays the text out
// three times over.
QSize OneLineSize(const QLabel* label) {
  return label->fontMetrics()
      .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, label->text())
      .size();
}

// A spreadsheet cell arrives as "57\r\n", or "57\t" with its neighbours.
QString Pasted(const QString& text) {
  return text.trimmed();
}

}  // namespace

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
  label_->resize(OneLineSize(label_));
  label_->move(geometry.x(), geometry.y() - label_->height() - 3);
}

void LabeledEdit::MakeOutput(const QColor& background, const QColor& text) {
  setReadOnly(true);
  SetBackground(this, background);
  SetTextColor(this, text);
  outputColor_ = text;
}

void LabeledEdit::SetStale(bool stale) {
  SetTextColor(this, stale ? colors::kGray : outputColor_);
}

// QLineEdit pastes from these four places; each is taken over here so that
// every paste goes through PasteTrimmed.
void LabeledEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
    // As QLineEdit does: on X11, Ctrl+Shift+Insert pastes the selection.
    const bool selection = QGuiApplication::platformName() == "xcb" &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           event->key() == Qt::Key_Insert;
    PasteTrimmed(selection ? QClipboard::Selection : QClipboard::Clipboard);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void LabeledEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && !isReadOnly() &&
      QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    PasteTrimmed(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void LabeledEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    // QLineEdit connects its menu's Paste by name.
    if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste()))) {
      connect(action, &QAction::triggered, this, [this] { PasteTrimmed(QClipboard::Clipboard); });
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void LabeledEdit::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  QMimeData trimmed;
  trimmed.setText(Pasted(event->mimeData()->text()));
  QDropEvent drop(event->position(), event->possibleActions(), &trimmed, event->buttons(),
                  event->modifiers(), event->type());
  drop.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&drop);
  event->setDropAction(drop.dropAction());
  event->setAccepted(drop.isAccepted());
}

void LabeledEdit::PasteTrimmed(QClipboard::Mode mode) {
  const QString text = Pasted(QGuiApplication::clipboard()->text(mode));
  if (!text.isEmpty() || hasSelectedText()) insert(text);
}

void StaleOnChange(std::initializer_list<QLineEdit*> inputs,
                   std::initializer_list<LabeledEdit*> results) {
  const std::vector<LabeledEdit*> outputs(results);
  for (QLineEdit* input : inputs) {
    QObject::connect(input, &QLineEdit::textChanged, outputs.front(), [outputs] {
      // An empty result has nothing to mislead with.
      for (LabeledEdit* output : outputs) output->SetStale(!output->text().isEmpty());
    });
  }
}

void SetStale(std::initializer_list<LabeledEdit*> results, bool stale) {
  for (LabeledEdit* result : results) result->SetStale(stale);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  // Outside a QDialog Qt leaves Enter to the window; these forms' users
  // expect it to press the focused button, which then shows as the default.
  button->setAutoDefault(true);
  return button;
}

QPushButton* MakeCloseButton(QWidget* parent, const char* name, const QString& caption,
                             QRect geometry) {
  QPushButton* button = MakeButton(parent, name, caption, geometry);
  button->setIcon(StockGlyph(button, "close", QStyle::SP_DialogCloseButton));
  QObject::connect(button, &QPushButton::clicked, button, [button] { button->window()->close(); });
  return button;
}

QPushButton* MakeCancelButton(QWidget* parent, const char* name, const QString& caption,
                              QRect geometry) {
  QPushButton* button = MakeButton(parent, name, caption, geometry);
  button->setIcon(StockGlyph(button, "cancel", QStyle::SP_DialogCancelButton));
  button->window()->installEventFilter(new EscapePresses(button));
  return button;
}

}  // namespace tarvalin
