#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>

class QLabel;

// The small set of toolkit services the windows are written against: labelled
// edits, stock buttons, notices, the application's error handler, and the
// colours and fonts the windows share.
namespace tarvalin {

namespace colors {
inline const QColor kSkyBlue{166, 202, 240};
inline const QColor kMoneyGreen{192, 220, 192};
inline const QColor kRed{255, 0, 0};
inline const QColor kYellow{255, 255, 0};
inline const QColor kBlack{0, 0, 0};
inline const QColor kGray{128, 128, 128};
// The classic desktop background; Qt has no system colour for it.
inline const QColor kDesktop{58, 110, 165};
QColor ButtonFace();
QColor WindowBackground();
QColor TooltipBackground();
}  // namespace colors

// "MS Sans Serif" and the Kai face, with fallbacks that exist on Linux.
QFont SansSerifFont(int pixelHeight);
QFont KaiFont(int pixelHeight);

void SetBackground(QWidget* widget, const QColor& color);
void SetTextColor(QWidget* widget, const QColor& color);
QColor Background(const QWidget* widget);
QColor TextColor(const QWidget* widget);

// Field text at the seam between Qt and the quantity library.
std::string Text(const QLineEdit* edit);
void SetText(QLineEdit* edit, const std::string& text);

// A single-line edit with its caption 3 px above the box.
class LabeledEdit : public QLineEdit {
 public:
  LabeledEdit(QWidget* parent, const char* name, const QString& caption, QRect geometry);
  QLabel* EditLabel() const { return label_; }
  // Read-only output field on the given background, with the given text colour.
  void MakeOutput(const QColor& background, const QColor& text);

 private:
  QLabel* label_;
};

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry);
// Close kind: the standard close glyph; a press closes the window it sits in.
QPushButton* MakeCloseButton(QWidget* parent, const char* name, const QString& caption,
                             QRect geometry);
// Cancel kind: the standard cancel glyph; Esc in its window presses it.
QPushButton* MakeCancelButton(QWidget* parent, const char* name, const QString& caption,
                              QRect geometry);

// A window's object name, caption, font, and place and outer size in pixels.
void SetUpWindow(QWidget* window, const char* name, const QString& caption, const QFont& font,
                 QRect outer);

// Tab order as numbered: each widget after the one before it.
void ChainTabOrder(std::initializer_list<QWidget*> widgets);

// The caption of notices and error boxes: the executable's file name up to its
// first ".", first character kept and the rest lower-cased.
QString TitleFromExecutable(const QString& path);
QString ApplicationTitle();

// Where notices and errors go; tests install a recorder so no modal box waits.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void Notice(const QString& text) = 0;
  virtual void Error(const QString& text) = 0;
};
// nullptr restores the message boxes.
void SetMessageSink(MessageSink* sink);
void ShowNotice(const QString& text);

// The text an error box shows: "." is appended when the message's last
// character sorts after ".".
QString ErrorBoxText(const QString& message);

// Runs one handler the way the application's error handler would: an error
// ends the handler where it stands and is shown in an error box. Nothing may
// unwind through Qt's frames.
void RunHandler(const std::function<void()>& handler);

// For connect(): a slot that runs the handler through RunHandler.
template <typename Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)] { RunHandler(handler); };
}

}  // namespace tarvalin
