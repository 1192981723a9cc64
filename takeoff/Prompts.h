#pragma once

#include <QString>

class QWidget;

namespace tarvalin {

// The questions the sheet asks its user. Tests install their own answers, so
// that no modal box waits for a click.
class SheetPrompts {
 public:
  enum class Unsaved { Save, Discard, Cancel };

  virtual ~SheetPrompts() = default;
  virtual Unsaved AskUnsaved(QWidget* parent, const QString& name) = 0;
  virtual bool AskRestore(QWidget* parent, const QString& what) = 0;
  virtual void Refuse(QWidget* parent, const QString& message) = 0;
  // Empty when the user cancels.
  virtual QString AskOpenPath(QWidget* parent, const QString& folder) = 0;
  virtual QString AskSavePath(QWidget* parent, const QString& suggested) = 0;
};

// The message boxes and file dialogs.
SheetPrompts& DialogPrompts();

}  // namespace tarvalin
