#pragma once

#include <QString>
#include <QUndoStack>

namespace tarvalin {

// One undo step made of several commands, closed on every way out of the
// scope: a macro left open takes undo and autosave with it.
class UndoMacro {
 public:
  UndoMacro(QUndoStack* stack, const QString& text) : stack_(stack) { stack_->beginMacro(text); }
  ~UndoMacro() { stack_->endMacro(); }
  UndoMacro(const UndoMacro&) = delete;
  UndoMacro& operator=(const UndoMacro&) = delete;

 private:
  QUndoStack* stack_;
};

}  // namespace tarvalin
