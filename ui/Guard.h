#pragma once

#include <QString>
#include <exception>
#include <functional>

// The one place an exception stops on its way to Qt: Qt documents unwinding
// through its frames as undefined behaviour.
namespace tarvalin {

// What to tell the user of a failure, given the error's message.
using Tell = std::function<void(const QString& message)>;

// An error's message as the windows tell it: a full disk in so many words
// (磁盘空间不足) with the system's reason, whichever file it was writing.
QString FailureReason(const std::exception& error);

// Runs handler; an error ends it where it stands and its message
// (FailureReason) goes to tell. Returns whether the handler ran to its end.
bool RunGuarded(const std::function<void()>& handler, const Tell& tell);

// For connect(): a slot that runs the handler through RunGuarded.
template <typename Handler>
auto Guarded(Handler handler, Tell tell) {
  return [handler = std::move(handler), tell = std::move(tell)] { RunGuarded(handler, tell); };
}

}  // namespace tarvalin
