#pragma once

#include <QString>
#include <functional>

#include "ui/Guard.h"
#include "ui/Questions.h"

// How the calculator's windows tell the user something: notices, error boxes,
// and the one error path every handler runs through.
namespace tarvalin {

void ShowNotice(const QString& text);

// The text an error box shows: "." is appended when the message's last
// character sorts after ".".
QString ErrorBoxText(const QString& message);

// Runs one handler the way the application's error handler would: an error
// ends the handler where it stands and is shown in an error box.
void RunHandler(const std::function<void()>& handler);

// For connect(): a slot that runs the handler through RunHandler.
template <typename Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)] { RunHandler(handler); };
}

}  // namespace tarvalin
