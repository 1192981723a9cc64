#include "calculator/Messages.h"

namespace tarvalin {

void ShowNotice(const QString& text) {
  Ask().Notice(text);
}

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QChar('.')) return message + '.';
  return message;
}

void RunHandler(const std::function<void()>& handler) {
  RunGuarded(handler, [](const QString& message) { Ask().Error(ErrorBoxText(message)); });
}

}  // namespace tarvalin
