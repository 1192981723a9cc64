#pragma once

#include <QString>
#include <exception>
#include <functional>

// How the windows tell the user something: notices, error boxes, and the
// one error path every handler runs through.
namespace tarvalin {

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
